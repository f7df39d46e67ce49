// The sample backend's request handling through its HTTP server, with the
// access tokens it checks: each input is what a client sends on one
// connection (one request, or several kept alive and pipelined), sent to a
// fresh backend on loopback whole, then once more on a new connection in
// small pieces.
//
// "@@HOST" in the input becomes the server's own address and port (so that
// the Host check lets a request reach the routes), and a line part
// "@@TOKEN <header JSON>\t<claims JSON>" (up to the end of its line) becomes
// a token of those parts signed with the backend's own key, so that the
// token check reads header and claims an attacker cannot sign.
// A route that fails (the backend's 500 for an exception) is a fault.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "sample_backend/server/BackendServer.h"
#include "support/TempDir.h"

namespace {

using namespace velmora;
using namespace velmora::sample_backend;
namespace crypto = engine::crypto;

constexpr std::string_view kHostMarker = "@@HOST";
constexpr std::string_view kTokenMarker = "@@TOKEN ";
// Only a bound for a server that never answers; nothing is timed.
constexpr int kReadWaitMilliseconds = 5000;

struct Backend {
  Backend() : folder("velmora-fuzz-backend") {
    key = crypto::RandomBytes(32);
    if (!engine::files::WriteAtomically(folder / "token-key.hex", crypto::ToHex(key))) __builtin_trap();
  }
  velmora::testing::TempDir folder;
  crypto::Bytes key;
};

Backend& Shared() {
  static Backend backend;
  return backend;
}

std::string SignedToken(std::string_view header, std::string_view claims, const crypto::Bytes& key) {
  const auto signingInput = crypto::Base64UrlEncode(header) + "." + crypto::Base64UrlEncode(claims);
  return signingInput + "." + crypto::Base64UrlEncode(crypto::HmacSha256(key, crypto::AsBytes(signingInput)));
}

// The input with its markers replaced.
std::string Expand(std::string_view input, int port, const crypto::Bytes& key) {
  std::string out;
  out.reserve(input.size());
  const auto host = "127.0.0.1:" + std::to_string(port);
  while (!input.empty()) {
    if (input.starts_with(kHostMarker)) {
      out += host;
      input.remove_prefix(kHostMarker.size());
    } else if (input.starts_with(kTokenMarker)) {
      input.remove_prefix(kTokenMarker.size());
      const auto end = std::min(input.find_first_of("\r\n"), input.size());
      const auto parts = input.substr(0, end);
      const auto tab = parts.find('\t');
      out += tab == std::string_view::npos ? std::string(parts)
                                           : SignedToken(parts.substr(0, tab), parts.substr(tab + 1), key);
      input.remove_prefix(end);
    } else {
      out += input.front();
      input.remove_prefix(1);
    }
  }
  return out;
}

// Sends the bytes in pieces of `piece` bytes (all at once for 0), ends the
// sending side and reads until the server closes the connection.
void Converse(int port, std::string_view bytes, const std::uint8_t* sizes, std::size_t sizeCount) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  int yes = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    for (std::size_t i = 0; !bytes.empty(); ++i) {
      const std::size_t piece = sizeCount == 0 ? bytes.size() : 1 + sizes[i % sizeCount] % 8;
      const auto sent = ::send(fd, bytes.data(), std::min(piece, bytes.size()), MSG_NOSIGNAL);
      if (sent <= 0) break;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    ::shutdown(fd, SHUT_WR);
    char buffer[65536];
    pollfd entry{fd, POLLIN, 0};
    while (::poll(&entry, 1, kReadWaitMilliseconds) > 0 && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
  }
  ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& shared = Shared();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(shared.folder.Path(), ignored)) {
    if (entry.path().filename() != "token-key.hex") std::filesystem::remove_all(entry.path(), ignored);
  }
  BackendOptions options;
  options.dataDir = shared.folder.Path();
  options.pbkdf2Iterations = 1;
  options.speechProgram = "/nonexistent/speech-program";
  options.threads = 1;
  options.hashThreads = 1;
  options.speechThreads = 1;
  options.maxBodyBytes = 64 * 1024;
  options.headerMilliseconds = 2000;
  options.bodyMilliseconds = 2000;
  options.idleMilliseconds = 1000;
  std::atomic<bool> failed{false};
  {
    BackendServer server(
        options, [&](std::string_view line) { failed = failed || line.starts_with("Error in "); },
        [] { return std::int64_t{1'700'000'000}; });
    const int port = server.Bind();
    std::thread serving([&] { server.Run(); });
    const auto bytes = Expand(std::string_view(reinterpret_cast<const char*>(data), size), port, shared.key);
    Converse(port, bytes, nullptr, 0);
    Converse(port, bytes, data, size);
    server.Stop();
    serving.join();
  }
  if (failed) __builtin_trap();
  return 0;
}
