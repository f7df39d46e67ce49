#include "engine/web/DeadlineSocketStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine::detail {

namespace {

void Address(socket_t sock, int (*query)(int, sockaddr*, socklen_t*), std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  ip.clear();
  port = 0;
  if (query(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

}  // namespace

DeadlineSocketStream::DeadlineSocketStream(socket_t sock, Clock::time_point readDeadline,
                                           std::chrono::milliseconds writeTime)
    : sock_(sock), readDeadline_(readDeadline), writeTime_(writeTime) {}

void DeadlineSocketStream::Restart(Clock::time_point readDeadline) {
  readDeadline_ = readDeadline;
  writeDeadline_.reset();
}

bool DeadlineSocketStream::is_readable() const { return offset_ < filled_ || Wait(POLLIN, readDeadline_); }

bool DeadlineSocketStream::is_writable() const { return Wait(POLLOUT, WriteDeadline()); }

ssize_t DeadlineSocketStream::read(char* ptr, std::size_t size) {
  if (offset_ == filled_) {
    if (!Wait(POLLIN, readDeadline_)) return -1;
    ssize_t received = ::recv(sock_, buffer_, sizeof buffer_, 0);
    if (received <= 0) return received;
    offset_ = 0;
    filled_ = static_cast<std::size_t>(received);
  }
  const std::size_t count = std::min(size, filled_ - offset_);
  std::memcpy(ptr, buffer_ + offset_, count);
  offset_ += count;
  return static_cast<ssize_t>(count);
}

ssize_t DeadlineSocketStream::write(const char* ptr, std::size_t size) {
  if (!Wait(POLLOUT, WriteDeadline())) return -1;
  return ::send(sock_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
}

void DeadlineSocketStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  Address(sock_, ::getpeername, ip, port);
}

void DeadlineSocketStream::get_local_ip_and_port(std::string& ip, int& port) const {
  Address(sock_, ::getsockname, ip, port);
}

DeadlineSocketStream::Clock::time_point DeadlineSocketStream::WriteDeadline() const {
  if (!writeDeadline_) writeDeadline_ = Clock::now() + writeTime_;
  return *writeDeadline_;
}

bool DeadlineSocketStream::Wait(short events, Clock::time_point deadline) const {
  while (true) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd entry{sock_, events, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

}  // namespace engine::detail
