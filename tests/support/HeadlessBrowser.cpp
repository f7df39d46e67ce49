/*
 * Starts chromium as a child process, finds its DevTools port and page, and drives that page over
 * a hand-written WebSocket client. The public calls end in Call, which sends one JSON command with
 * SendText and reads messages with ReceiveText until the answer with its id arrives. Everything
 * shares one blocking conversation on socket_, so calls must not overlap. Deadlines are in real
 * time, not the engine's simulated clock.
 */
#include "support/HeadlessBrowser.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include <httplib.h>

#include "engine/core/Crypto.h"
#include "engine/core/Files.h"

extern char** environ;

namespace velmora::testing {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::filesystem::path HeadlessBrowser::Program() {
  // The first path that exists and may be executed wins.
  for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (::access(candidate, X_OK) == 0) return candidate;
  }
  return {};
}

HeadlessBrowser::HeadlessBrowser() : profile_("velmora-browser") {
  const auto program = Program();
  if (program.empty()) throw std::runtime_error("chromium is not installed");
  const auto userData = profile_ / "profile";
  std::vector<std::string> arguments = {program.string(),
                                        "--headless",
                                        "--disable-gpu",
                                        "--no-first-run",
                                        "--disable-background-networking",
                                        "--disable-component-update",
                                        "--disable-sync",
                                        "--user-data-dir=" + userData.string(),
                                        "--remote-debugging-address=127.0.0.1",
                                        "--remote-debugging-port=0"};
  // Its sandbox refuses to run as root; nobody else runs it without one.
  if (::geteuid() == 0) arguments.push_back("--no-sandbox");
  arguments.push_back("about:blank");
  // argv points into the strings of `arguments`, so that vector must not change from here until
  // the spawn. The closing null marks the end of the list.
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const auto log = (profile_ / "browser.log").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in this order: standard output must be the log before standard
  // error is duplicated from it, so both end up in browser.log.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own process group, so that stopping it stops its helpers too.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 gives the child a group whose id is its own process id, which is what lets the
  // destructor signal the whole group as -pid_.
  posix_spawnattr_setpgroup(&attributes, 0);
  // posix_spawn returns the error number itself instead of setting errno.
  const int error = posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) throw std::runtime_error(std::string("chromium did not start: ") + std::strerror(error));

  // The browser names its DevTools port in its profile.
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  // Port 0 on the command line lets the browser choose. The first line of the file is the port, so
  // "41233\n/devtools/..." gives 41233; while the file is absent or still empty, port stays 0 and
  // the loop looks again.
  int port = 0;
  while (Clock::now() < deadline && port == 0) {
    if (auto text = engine::files::ReadAllText(userData / "DevToolsActivePort")) {
      port = std::atoi(text->substr(0, text->find('\n')).c_str());
    }
    if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (port == 0) throw std::runtime_error("chromium opened no DevTools port; see " + log);
  httplib::Client devtools("127.0.0.1", port);
  std::string pagePath;
  // The same 20 s deadline goes on: time spent waiting for the port is not given back here.
  while (Clock::now() < deadline && pagePath.empty()) {
    if (auto list = devtools.Get("/json/list"); list && list->status == 200) {
      for (const auto& target : engine::json::Parse(list->body)) {
        // The list can also hold targets such as workers; the first page found is the one driven.
        if (target.value("type", "") != "page") continue;
        const auto address = target.value("webSocketDebuggerUrl", "");
        const auto slash = address.find('/', std::string("ws://").size());
        if (slash != std::string::npos) pagePath = address.substr(slash);
        break;
      }
    }
    if (pagePath.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (pagePath.empty()) throw std::runtime_error("chromium showed no page to drive");
  Connect(port, pagePath);
}

HeadlessBrowser::~HeadlessBrowser() {
  if (socket_ >= 0) ::close(socket_);
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGTERM);
  // The group gets 5 s to end on SIGTERM and is then killed. waitpid also reaps the child, which
  // would otherwise stay behind as a zombie.
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      ::kill(-pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void HeadlessBrowser::Connect(int port, const std::string& path) {
  // SOCK_CLOEXEC keeps programs started later from inheriting this connection.
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot reach chromium's DevTools port");
  }
  const auto key = engine::crypto::Base64Encode(engine::crypto::RandomBytes(16));
  const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
                              "\r\nSec-WebSocket-Version: 13\r\n\r\n";
  if (::send(socket_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
    throw std::runtime_error("the DevTools handshake could not be sent");
  }
  std::string answer;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  char c = 0;
  // Reading one byte at a time stops exactly behind the blank line. A larger read could swallow
  // the start of the first frame, and there is no buffer to hand it on to ReceiveText.
  while (answer.find("\r\n\r\n") == std::string::npos) {
    if (!ReadExactly(&c, 1, deadline)) throw std::runtime_error("no DevTools handshake answer");
    answer.push_back(c);
  }
  // Status 101 is the server's agreement to switch to WebSocket; after it, only frames travel on
  // the socket.
  if (answer.find(" 101 ") == std::string::npos) throw std::runtime_error("DevTools refused: " + answer);
}

// Fills the whole buffer or returns false, which means the deadline passed, the peer closed or the
// read failed.
bool HeadlessBrowser::ReadExactly(char* buffer, std::size_t count, Clock::time_point deadline) {
  std::size_t done = 0;
  while (done < count) {
    // The time left is worked out anew on each turn, so data that trickles in cannot stretch the
    // deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd ready{socket_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check instead of failing at once.
    if (::poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
    const auto got = ::recv(socket_, buffer + done, count - done, 0);
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

void HeadlessBrowser::SendText(const std::string& text) {
  // One masked text frame, as a client must send it.
  std::string frame;
  // 0x80 marks the final frame of a message and 0x01 its type, text.
  frame.push_back(static_cast<char>(0x81));
  // The length takes one of three forms, with 0x80 set in its first byte to announce the mask. A
  // text of 300 bytes is sent as 0xFE (0x80 | 126), then 0x01 0x2C, high byte first.
  if (text.size() < 126) {
    frame.push_back(static_cast<char>(0x80 | text.size()));
  } else if (text.size() <= 0xFFFF) {
    frame.push_back(static_cast<char>(0x80 | 126));
    frame.push_back(static_cast<char>((text.size() >> 8) & 0xFF));
    frame.push_back(static_cast<char>(text.size() & 0xFF));
  } else {
    frame.push_back(static_cast<char>(0x80 | 127));
    for (int shift = 56; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((text.size() >> shift) & 0xFF));
  }
  const auto mask = engine::crypto::RandomBytes(4);
  for (auto byte : mask) frame.push_back(static_cast<char>(byte));
  // The mask repeats every four bytes: byte 5 is combined with mask[1].
  for (std::size_t i = 0; i < text.size(); ++i) frame.push_back(static_cast<char>(text[i] ^ mask[i % 4]));
  // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE would end the
  // test program. A partial send counts as failure too.
  if (::send(socket_, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) {
    throw std::runtime_error("DevTools went away");
  }
}

// Joins the fragments of one message and returns it at the frame that carries the final bit. No
// value means the browser closed the connection or ReadExactly gave up.
std::optional<std::string> HeadlessBrowser::ReceiveText(Clock::time_point deadline) {
  std::string message;
  for (;;) {
    unsigned char head[2];
    if (!ReadExactly(reinterpret_cast<char*>(head), 2, deadline)) return std::nullopt;
    // Lengths up to 125 stand in these seven bits; 126 and 127 announce 2 or 8 further bytes.
    // Server frames carry no mask, so the payload follows directly.
    std::uint64_t length = head[1] & 0x7F;
    if (length >= 126) {
      unsigned char extended[8];
      const std::size_t bytes = length == 126 ? 2 : 8;
      if (!ReadExactly(reinterpret_cast<char*>(extended), bytes, deadline)) return std::nullopt;
      length = 0;
      for (std::size_t i = 0; i < bytes; ++i) length = (length << 8) | extended[i];
    }
    std::string payload(length, '\0');
    if (length > 0 && !ReadExactly(payload.data(), length, deadline)) return std::nullopt;
    const int opcode = head[0] & 0x0F;
    if (opcode == 0x8) return std::nullopt;           // closed
    // Control frames may arrive between the fragments of a message, so `message` is kept. Their
    // payload has been read by now, which leaves the socket at the next frame's head.
    if (opcode == 0x9 || opcode == 0xA) continue;      // ping, pong
    message += payload;
    if (head[0] & 0x80) return message;
  }
}

engine::json::Json HeadlessBrowser::Call(const std::string& method, engine::json::Json params,
                                         std::chrono::milliseconds limit) {
  // A fresh id for each call lets the loop below pass over events and also late answers to calls
  // that had already run out of time.
  const int id = nextId_++;
  SendText(engine::json::Dump(engine::json::Json{{"id", id}, {"method", method}, {"params", std::move(params)}}));
  const auto deadline = Clock::now() + limit;
  while (auto text = ReceiveText(deadline)) {
    auto message = engine::json::Parse(*text);
    if (!message.contains("id") || message["id"] != id) continue;  // an event
    if (message.contains("error")) throw std::runtime_error(method + " failed: " + engine::json::Dump(message["error"]));
    return message["result"];
  }
  throw std::runtime_error(method + " got no answer");
}

bool HeadlessBrowser::OpenUrl(const std::string& url) {
  // Counted before the call, so an address the browser fails to open counts as well. The call does
  // not wait for the page to load; use WaitFor for that.
  ++opened_;
  Call("Page.navigate", {{"url", url}}, std::chrono::seconds(10));
  return true;
}

engine::json::Json HeadlessBrowser::Evaluate(const std::string& expression, std::chrono::milliseconds limit) {
  auto result = Call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}}, limit);
  // A script that throws still gets a normal protocol answer, with the exception inside the
  // result, so the error check in Call does not catch it.
  if (result.contains("exceptionDetails")) {
    throw std::runtime_error("the page's script failed: " + engine::json::Dump(result["exceptionDetails"]));
  }
  // An undefined result has no "value" member and comes back as JSON null.
  return result["result"].value("value", engine::json::Json());
}

// Boolean() applies JavaScript truthiness, so a non-empty string or a found element counts as
// true. A script error is treated like a page that is not ready: the loop tries again and finally
// returns false.
bool HeadlessBrowser::WaitFor(const std::string& expression, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    try {
      // A page being replaced may never answer: each look waits briefly.
      if (Evaluate("Boolean(" + expression + ")", std::chrono::milliseconds(500)) == true) return true;
    } catch (const std::runtime_error&) {
      // A page that is being replaced answers nothing for a moment.
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string HeadlessBrowser::Location() { return Evaluate("location.href").get<std::string>(); }

std::string HeadlessBrowser::PageText() {
  // The body can be missing while a page loads; the empty string keeps get<std::string>() from
  // meeting a null.
  return Evaluate("document.body ? document.body.innerText : ''").get<std::string>();
}

}  // namespace velmora::testing
