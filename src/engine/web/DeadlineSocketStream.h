#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace engine::detail {

// A connection's socket for httplib's request processing, with deadlines
// instead of per-call time-outs: what it reads must arrive by one point in
// time (however slowly it trickles in), and what it writes must go out
// within a span from its first byte. Restart sets both again, for the next
// request on a kept-alive connection (bytes already read stay buffered).
class DeadlineSocketStream : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;

  DeadlineSocketStream(socket_t sock, Clock::time_point readDeadline, std::chrono::milliseconds writeTime);

  void Restart(Clock::time_point readDeadline);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, std::size_t size) override;
  ssize_t write(const char* ptr, std::size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return sock_; }

 private:
  Clock::time_point WriteDeadline() const;
  // Whether the socket is ready (or failed, which the next call reports)
  // before the deadline.
  bool Wait(short events, Clock::time_point deadline) const;

  socket_t sock_;
  Clock::time_point readDeadline_;
  std::chrono::milliseconds writeTime_;
  mutable std::optional<Clock::time_point> writeDeadline_;
  char buffer_[4096];
  std::size_t offset_ = 0;
  std::size_t filled_ = 0;
};

}  // namespace engine::detail
