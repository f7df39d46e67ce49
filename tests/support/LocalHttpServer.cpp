/*
 * Serves scripted HTTP answers on a loopback port and logs what it receives. The library's worker
 * threads hand each request to Serve, which logs it, picks a handler through FindHandler and turns
 * the ScriptedReply into a response, possibly delayed, in pieces or cut short. The routes, the log
 * and the stop flag are shared between these threads and the test under mutex_. Stop ends waits
 * and connections before it joins the listening thread.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <stdexcept>

#include "engine/web/DeadlineSocketStream.h"
#include "engine/web/LiveConnections.h"
#include "engine/web/Url.h"

namespace velmora::testing {

namespace {

constexpr const char* kHost = "127.0.0.1";
// Time a request has to arrive in full, and an answer to go out.
constexpr auto kRequestTime = std::chrono::seconds(10);
constexpr auto kAnswerTime = std::chrono::seconds(60);

}  // namespace

// The server keeps connections alive, as servers do (an idle one is closed
// after the keep-alive time), counts the connections it accepts, and ends
// every one of them when it stops: no thread waits out an idle connection.
class LocalHttpServer::KeepAliveServer : public httplib::Server {
 public:
  KeepAliveServer() {
    set_keep_alive_timeout(kKeepAliveSeconds);
    set_keep_alive_max_count(std::numeric_limits<int>::max());
  }

  // Shutting the connections down wakes worker threads that are blocked on them, so they can
  // finish while the server stops.
  void StopNow() {
    connections_.ShutdownAll(SHUT_RDWR);
    stop();
  }
  std::size_t Accepted() const { return connections_.Accepted(); }

 private:
  bool process_and_close_socket(socket_t sock) override {
    using Clock = engine::detail::DeadlineSocketStream::Clock;
    // Closes the socket when it goes.
    engine::detail::LiveConnections::Serving serving(connections_, sock);
    if (!serving) return false;
    // An answer's header and body go out as they are written: on a kept-alive
    // connection, holding the body back until the header is acknowledged
    // would cost each request the client's delayed acknowledgement.
    int yes = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    // The stream starts with a request deadline, but each turn of the loop sets its own before
    // reading.
    engine::detail::DeadlineSocketStream stream(sock, Clock::now() + kRequestTime, kAnswerTime);
    bool served = false;
    while (true) {
      // An idle connection waits for its next request this long.
      stream.Restart(Clock::now() + std::chrono::seconds(kKeepAliveSeconds));
      if (!stream.is_readable()) break;
      // The clock starts again once the next request begins to arrive, so idle time is not taken
      // from the time it has to arrive in full.
      stream.Restart(Clock::now() + kRequestTime);
      bool closed = false;
      // The false tells the library that the connection may stay open; `closed` reports back
      // whether this exchange ended it.
      served = process_request(stream, false, closed, nullptr);
      if (!served || closed) break;
    }
    return served;
  }

  engine::detail::LiveConnections connections_;
};

// A missing header and an empty one both give an empty string.
std::string ReceivedRequest::Header(std::string_view name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

// With duplicate keys the first value wins. A key that is present without a value gives an empty
// string, unlike a missing key, which gives no value.
std::optional<std::string> ReceivedRequest::QueryValue(std::string_view name) const {
  for (const auto& [key, value] : query) {
    if (key == name) return value;
  }
  return std::nullopt;
}

// The pointer leads into `parts`, so it is valid only while this request lives and its parts are
// unchanged.
const ReceivedRequest::Part* ReceivedRequest::FindPart(std::string_view name) const {
  for (const auto& part : parts) {
    if (part.name == name) return &part;
  }
  return nullptr;
}

ScriptedReply ScriptedReply::Text(std::string body, int status) {
  ScriptedReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

ScriptedReply ScriptedReply::Json(std::string body, int status) {
  ScriptedReply reply = Text(std::move(body), status);
  reply.contentType = "application/json";
  return reply;
}

ScriptedReply ScriptedReply::Status(int status, std::string body) { return Text(std::move(body), status); }

ScriptedReply ScriptedReply::Redirect(std::string location, int status) {
  ScriptedReply reply = Text("Moved", status);
  reply.headers.emplace_back("Location", std::move(location));
  return reply;
}

ScriptedReply ScriptedReply::Bytes(std::size_t size) {
  ScriptedReply reply = Text(LocalHttpServer::PatternBytes(size));
  reply.contentType = "application/octet-stream";
  return reply;
}

// This and the modifiers below return the reply they were called on, so they chain. On a
// temporary, copy the result: a reference to it would dangle after the statement.
ScriptedReply& ScriptedReply::WithHeader(std::string name, std::string value) {
  headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

ScriptedReply& ScriptedReply::WithDelay(std::chrono::milliseconds wait) {
  delay = wait;
  return *this;
}

// Counts body bytes only; Serve caps the number at the body's size.
ScriptedReply& ScriptedReply::DropAfter(std::size_t bytes) {
  dropAfterBytes = bytes;
  return *this;
}

ScriptedReply& ScriptedReply::Streamed(std::size_t pieceBytes, std::chrono::milliseconds pause) {
  chunkBytes = pieceBytes;
  chunkPause = pause;
  return *this;
}

ScriptedReply& ScriptedReply::WithoutLength() {
  announceLength = false;
  return *this;
}

LocalHttpServer::LocalHttpServer() : server_(std::make_unique<KeepAliveServer>()) {
  // The server keeps the options callback beyond this constructor, so the two share ownership of
  // the descriptor. The constructor needs it to call listen a second time, which changes the
  // backlog of the bound socket.
  auto listenSocket = std::make_shared<std::atomic<int>>(-1);
  server_->set_socket_options([listenSocket](int socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    *listenSocket = socket;
  });
  // Each open connection occupies one thread, even while idle, so 32 are served at once and
  // further ones wait. The library takes ownership of the pool.
  server_->new_task_queue = [] { return new httplib::ThreadPool(32); };
  httplib::Server::Handler serve = [this](const httplib::Request& request, httplib::Response& response) {
    Serve(request, response);
  };
  // The library also sends HEAD requests to the Get handlers, so HEAD needs no registration of its
  // own.
  server_->Get(".*", serve);
  server_->Post(".*", serve);
  server_->Put(".*", serve);
  server_->Patch(".*", serve);
  server_->Delete(".*", serve);
  server_->Options(".*", serve);
  port_ = server_->bind_to_any_port(kHost);
  if (port_ <= 0) throw std::runtime_error("The local test server cannot bind a port.");
  // The library listens with a tiny backlog; a burst of connections (a
  // test sending hundreds of requests at once) must not be dropped.
  if (*listenSocket >= 0) ::listen(*listenSocket, 1024);
  // The socket is already bound and listening here, so port_ is known and early connections queue
  // until the loop accepts them.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

LocalHttpServer::~LocalHttpServer() { Stop(); }

// Only the first call does the work; later ones return at once, so the destructor may follow an
// explicit Stop.
void LocalHttpServer::Stop() {
  {
    // The flag changes under the mutex so that Pause cannot miss it between its check and its
    // wait. The lock must be gone before the join: request threads take the same mutex to finish.
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  stopped_.notify_all();
  server_->StopNow();
  if (thread_.joinable()) thread_.join();
}

std::size_t LocalHttpServer::ConnectionCount() const { return server_->Accepted(); }

std::string LocalHttpServer::BaseUrl() const { return std::string("http://") + kHost + ":" + std::to_string(port_); }

std::string LocalHttpServer::Url(std::string_view pathAndQuery) const { return BaseUrl() + std::string(pathAndQuery); }

void LocalHttpServer::On(std::string method, std::string path, ScriptedReply reply) {
  // The handler returns a copy, so one scripted reply answers any number of requests.
  On(std::move(method), std::move(path), [reply = std::move(reply)](const ReceivedRequest&) { return reply; });
}

void LocalHttpServer::On(std::string method, std::string path, Handler handler) {
  std::lock_guard lock(mutex_);
  routes_.push_back(Route{std::move(method), std::move(path), std::move(handler)});
}

// The last reply repeats: with two replies, the first request gets replies[0], and the second,
// third and later ones get replies[1].
void LocalHttpServer::OnSequence(std::string method, std::string path, std::vector<ScriptedReply> replies) {
  if (replies.empty()) throw std::invalid_argument("OnSequence needs at least one reply.");
  // The counter is shared by the copies of the handler that FindHandler gives out, and atomic
  // because requests run on several threads.
  auto next = std::make_shared<std::atomic<std::size_t>>(0);
  On(std::move(method), std::move(path), [replies = std::move(replies), next](const ReceivedRequest&) {
    std::size_t index = next->fetch_add(1);
    return replies[std::min(index, replies.size() - 1)];
  });
}

// Returns a copy of the handler, so it runs without the lock and may itself call On or Requests.
LocalHttpServer::Handler LocalHttpServer::FindHandler(const std::string& method, const std::string& path) const {
  std::lock_guard lock(mutex_);
  const std::string& routeMethod = method == "HEAD" ? std::string("GET") : method;
  // The newest route is tried first, so a later On for the same path replaces an earlier one.
  for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
    if (it->method != "*" && it->method != routeMethod) continue;
    const std::string& pattern = it->path;
    bool matches = !pattern.empty() && pattern.back() == '*'
                       ? path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0
                       : path == pattern;
    if (matches) return it->handler;
  }
  return nullptr;
}

// Returns true when the full wait has passed and false as soon as the server stops, so a long
// scripted delay does not hold up Stop.
bool LocalHttpServer::Pause(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  return !stopped_.wait_for(lock, wait, [this] { return stopping_; });
}

void LocalHttpServer::Serve(const httplib::Request& request, httplib::Response& response) {
  ReceivedRequest received;
  received.method = request.method;
  received.path = request.path;
  received.target = request.target;
  auto queryStart = request.target.find('?');
  if (queryStart != std::string::npos) {
    received.query = engine::url::ParseQuery(std::string_view(request.target).substr(queryStart + 1));
  }
  for (const auto& [name, value] : request.headers) {
    auto [it, inserted] = received.headers.try_emplace(name, value);
    // Repeated headers become one value: "a" and then "b" are stored as "a, b".
    if (!inserted) it->second += ", " + value;
  }
  received.body = request.body;
  for (const auto& [name, file] : request.files) {
    received.parts.push_back(ReceivedRequest::Part{file.name, file.filename, file.content_type, file.content});
  }
  {
    // Logged before the handler and the delay, so a test can see a request whose answer is still
    // held back.
    std::lock_guard lock(mutex_);
    log_.push_back(received);
  }

  auto handler = FindHandler(request.method, request.path);
  ScriptedReply reply = handler ? handler(received) : ScriptedReply::Status(404, "Not Found");
  if (reply.delay.count() > 0 && !Pause(reply.delay)) {
    response.status = 503;
    return;
  }
  response.status = reply.status;
  for (const auto& [name, value] : reply.headers) response.set_header(name, value);
  // Without a body only the status and headers go out, and contentType is not used.
  if (reply.body.empty() && !reply.dropAfterBytes) return;

  // Bodies always go out through a content provider: the library would
  // otherwise compress them (at a high cost per answer), and the provider
  // is what lets an answer be streamed or cut off.
  auto body = std::make_shared<const std::string>(std::move(reply.body));
  const bool drops = reply.dropAfterBytes.has_value();
  const std::size_t limit = std::min(reply.dropAfterBytes.value_or(body->size()), body->size());
  const std::size_t piece = reply.chunkBytes > 0 ? reply.chunkBytes : body->size();
  const auto pause = reply.chunkPause;
  // The library calls this after Serve has returned, possibly many times, so it holds its own
  // copies and shares the body. `offset` is how much of the body has been sent so far.
  auto provide = [this, body, limit, drops, piece, pause](std::size_t offset, std::size_t length,
                                                          httplib::DataSink& sink) {
    // With a body of 100 bytes, DropAfter(40) and pieces of 30, the calls write 30 bytes, then 10;
    // at offset 40 false makes the library break the connection off.
    if (drops && offset >= limit) return false;
    std::size_t end = drops ? limit : body->size();
    std::size_t count = std::min({length, piece, end - offset});
    if (!sink.write(body->data() + offset, count)) return false;
    if (pause.count() > 0 && !Pause(pause)) return false;
    return true;
  };
  if (reply.announceLength) {
    // The full size is announced even when the answer will be cut, so the client can tell that
    // bytes are missing.
    response.set_content_provider(body->size(), reply.contentType, std::move(provide));
    return;
  }
  response.set_chunked_content_provider(
      reply.contentType, [body, limit, drops, provide](std::size_t offset, httplib::DataSink& sink) {
        const std::size_t end = drops ? limit : body->size();
        if (offset < end) return provide(offset, end - offset, sink);
        // Ending without sink.done() leaves out the closing chunk, the one sign by which a client
        // knows that a body without a length is complete.
        if (drops) return false;
        sink.done();
        return true;
      });
}

// Hands out a copy, which stays valid while other threads go on adding to the log.
std::vector<ReceivedRequest> LocalHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::vector<ReceivedRequest> LocalHttpServer::RequestsTo(std::string_view path) const {
  std::lock_guard lock(mutex_);
  std::vector<ReceivedRequest> matching;
  for (const auto& request : log_) {
    if (request.path == path) matching.push_back(request);
  }
  return matching;
}

std::size_t LocalHttpServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return log_.size();
}

ReceivedRequest LocalHttpServer::LastRequest() const {
  std::lock_guard lock(mutex_);
  if (log_.empty()) {
    // Records a failure without ending the test; the caller goes on with an empty request.
    ADD_FAILURE() << "The local test server received no request.";
    return {};
  }
  return log_.back();
}

void LocalHttpServer::ClearLog() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

// Binding to port 0 lets the system choose a free port, which getsockname reads back. The socket
// never listens and is closed again, so connections to the port are refused unless something else
// takes it. Returns 0 when binding fails.
int LocalHttpServer::UnusedPort() {
  int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = 0;
  inet_pton(AF_INET, kHost, &address.sin_addr);
  socklen_t length = sizeof(address);
  int port = 0;
  if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(socket);
  return port;
}

std::string LocalHttpServer::RefusedUrl(std::string_view path) {
  return std::string("http://") + kHost + ":" + std::to_string(UnusedPort()) + std::string(path);
}

std::string LocalHttpServer::PatternBytes(std::size_t size) {
  std::string bytes(size, '\0');
  // The values start 7, 38, 69 and repeat only after 251 bytes, since 31 and 251 share no factor.
  // Pieces that are lost or swapped at power-of-two block sizes therefore show up in a comparison.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + 7) % 251);
  return bytes;
}

}  // namespace velmora::testing
