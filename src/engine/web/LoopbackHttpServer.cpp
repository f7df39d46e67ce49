#include "engine/web/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::detail {

namespace {

using Clock = std::chrono::steady_clock;

// A redirect carries its code in the address; nothing needs a body.
constexpr std::size_t kMaxBody = 8 * 1024;

// A fixed number of threads and a bounded list of connections waiting for
// them: a full list holds up the accepting thread until a thread is free.
class BoundedTaskQueue : public httplib::TaskQueue {
 public:
  BoundedTaskQueue(std::size_t threads, std::size_t capacity) : capacity_(std::max<std::size_t>(1, capacity)) {
    for (std::size_t i = 0; i < std::max<std::size_t>(1, threads); ++i) threads_.emplace_back([this] { Work(); });
  }

  void enqueue(std::function<void()> job) override {
    {
      std::unique_lock lock(mutex_);
      room_.wait(lock, [&] { return jobs_.size() < capacity_; });
      jobs_.push_back(std::move(job));
    }
    work_.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      shutdown_ = true;
    }
    work_.notify_all();
    for (auto& thread : threads_) thread.join();
  }

 private:
  void Work() {
    while (true) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        work_.wait(lock, [&] { return !jobs_.empty() || shutdown_; });
        // Queued connections are still served (and so closed) after shutdown.
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      room_.notify_one();
      job();
    }
  }

  const std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable room_;
  std::deque<std::function<void()>> jobs_;
  bool shutdown_ = false;
  std::vector<std::thread> threads_;
};

// A connection's socket with deadlines: the request must be read by one
// time, and the answer written within a time from its first byte.
class DeadlineStream : public httplib::Stream {
 public:
  DeadlineStream(socket_t sock, Clock::time_point readDeadline, std::chrono::milliseconds writeTime)
      : sock_(sock), readDeadline_(readDeadline), writeTime_(writeTime) {}

  bool is_readable() const override { return offset_ < filled_ || Wait(POLLIN, readDeadline_); }
  bool is_writable() const override { return Wait(POLLOUT, WriteDeadline()); }

  ssize_t read(char* ptr, std::size_t size) override {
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

  ssize_t write(const char* ptr, std::size_t size) override {
    if (!Wait(POLLOUT, WriteDeadline())) return -1;
    return ::send(sock_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(::getpeername, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(::getsockname, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  Clock::time_point WriteDeadline() const {
    if (!writeDeadline_) writeDeadline_ = Clock::now() + writeTime_;
    return *writeDeadline_;
  }

  // Whether the socket is ready (or failed, which the next call reports)
  // before the deadline.
  bool Wait(short events, Clock::time_point deadline) const {
    while (true) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd entry{sock_, events, 0};
      const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, 1000)));
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
    }
  }

  void Address(int (*query)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip.clear();
    port = 0;
    if (query(sock_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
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

  socket_t sock_;
  Clock::time_point readDeadline_;
  std::chrono::milliseconds writeTime_;
  mutable std::optional<Clock::time_point> writeDeadline_;
  char buffer_[4096];
  std::size_t offset_ = 0;
  std::size_t filled_ = 0;
};

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::size_t threads, std::size_t waiting,
                                       std::chrono::milliseconds requestTime, std::chrono::milliseconds writeTime)
    : requestTime_(requestTime), writeTime_(writeTime) {
  new_task_queue = [threads, waiting] { return new BoundedTaskQueue(threads, waiting); };
  set_keep_alive_max_count(1);
  set_payload_max_length(kMaxBody);
}

bool LoopbackHttpServer::process_and_close_socket(socket_t sock) {
  bool served = false;
  {
    DeadlineStream stream(sock, Clock::now() + requestTime_, writeTime_);
    bool closed = false;
    served = process_request(stream, true, closed, nullptr);
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return served;
}

}  // namespace engine::detail
