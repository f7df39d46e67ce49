/*
 * Drives one blocking TCP connection by hand: requests go out as raw bytes, and answers are cut
 * out of a buffer that outlives each call. Everything received for an answer passes through Fill
 * into that buffer, so bytes that arrive beyond one answer are kept for the next Read or ReadOnce.
 * A negative descriptor means no connection, and sending and receiving then fail at once.
 */
#include "sample_backend/support/RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace velmora::testing {

std::string RawReply::Header(std::string_view name) const {
  auto found = headers.find(std::string(name));
  return found == headers.end() ? std::string() : found->second;
}

RawHttp::RawHttp(int port, const std::string& from, const std::string& to)
    : host_(to + ":" + std::to_string(port)) {
  // SOCK_CLOEXEC keeps the descriptor from passing to programs the test process starts.
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, to.c_str(), &address.sin_addr);
  // Binding before connecting fixes the address the server sees as the client. The local port
  // stays 0, so the system picks a free one.
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RawHttp::~RawHttp() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawHttp::Send(std::string_view bytes) {
  while (fd_ >= 0 && !bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // would end the test process. One send may take only part of the bytes, hence the loop.
    auto sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return fd_ >= 0;
}

bool RawHttp::Fill(int waitMilliseconds) {
  if (fd_ < 0) return false;
  pollfd entry{fd_, POLLIN, 0};
  if (::poll(&entry, 1, waitMilliseconds) <= 0) return false;
  char chunk[65536];
  auto received = ::recv(fd_, chunk, sizeof chunk, 0);
  if (received <= 0) return false;
  buffer_.append(chunk, static_cast<std::size_t>(received));
  return true;
}

std::string RawHttp::ReadOnce(int waitMilliseconds) {
  if (buffer_.empty()) Fill(waitMilliseconds);
  // Bytes left over from an earlier read are handed out without touching the socket. The result is
  // empty when nothing came within the wait.
  return std::exchange(buffer_, {});
}

RawReply RawHttp::Read(int waitMilliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
  auto left = [&] {
    // Clamped at 0 because poll takes a negative timeout as a wait without end.
    return static_cast<int>(std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count()));
  };
  RawReply reply;
  std::size_t headEnd = std::string::npos;
  while ((headEnd = buffer_.find("\r\n\r\n")) == std::string::npos) {
    if (!Fill(left())) return reply;
  }
  auto head = buffer_.substr(0, headEnd);
  // The 4 is the blank line's CR LF CR LF; what follows is the body or the next answer.
  buffer_.erase(0, headEnd + 4);
  auto lineEnd = head.find("\r\n");
  auto statusLine = head.substr(0, lineEnd);
  auto space = statusLine.find(' ');
  if (space == std::string::npos) return reply;
  int status = std::atoi(statusLine.c_str() + space + 1);
  // `at` stands on the CR LF before each header line. With "HTTP/1.1 200 OK" it starts at 15, so
  // the first header is read from 17.
  for (std::size_t at = lineEnd; at != std::string::npos && at < head.size();) {
    auto next = head.find("\r\n", at + 2);
    auto line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
    auto colon = line.find(':');
    if (colon != std::string::npos) {
      auto value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      reply.headers.emplace(line.substr(0, colon), value);
    }
    at = next;
  }
  // An interim answer is skipped.
  if (status == 100) return Read(left());
  auto length = reply.headers.find("Content-Length");
  if (length != reply.headers.end()) {
    auto bytes = static_cast<std::size_t>(std::stoull(length->second));
    while (buffer_.size() < bytes) {
      if (!Fill(left())) return reply;
    }
    reply.body = buffer_.substr(0, bytes);
    buffer_.erase(0, bytes);
  }
  // Set last, so an answer whose body was cut short still reports 0, though its headers are filled
  // in.
  reply.status = status;
  return reply;
}

bool RawHttp::EndsWithin(int waitMilliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
  while (fd_ >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd entry{fd_, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[65536];
    auto received = ::recv(fd_, chunk, sizeof chunk, 0);
    // A reset counts as an end just like an orderly close; an interrupted read only goes round
    // again under the same deadline.
    if (received == 0 || (received < 0 && errno != EINTR && errno != EAGAIN)) return true;
  }
  return true;
}

RawReply RawHttp::Request(const std::string& method, const std::string& target, const std::string& body,
                          const Headers& headers) {
  if (!Send(Build(method, target, body, headers))) return {};
  return Read();
}

std::string RawHttp::Head(std::string_view requestLine) const {
  return std::string(requestLine) + "\r\nHost: " + host_ + "\r\n";
}

std::string RawHttp::Build(const std::string& method, const std::string& target, const std::string& body,
                           const Headers& headers) const {
  std::string bytes = Head(method + " " + target + " HTTP/1.1");
  // These methods state a length even for an empty body, as "Content-Length: 0".
  if (!body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
    bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  for (const auto& [name, value] : headers) bytes += name + ": " + value + "\r\n";
  return bytes + "\r\n" + body;
}

}  // namespace velmora::testing
