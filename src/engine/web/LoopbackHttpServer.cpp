#include "engine/web/LoopbackHttpServer.h"

#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/web/DeadlineSocketStream.h"

namespace engine::detail {

namespace {

using Clock = DeadlineSocketStream::Clock;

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

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::size_t threads, std::size_t waiting,
                                       std::chrono::milliseconds requestTime, std::chrono::milliseconds writeTime)
    : requestTime_(requestTime), writeTime_(writeTime) {
  new_task_queue = [threads, waiting] { return new BoundedTaskQueue(threads, waiting); };
  set_keep_alive_max_count(1);
  set_payload_max_length(kMaxBody);
}

void LoopbackHttpServer::StopNow() {
  // A page already given still goes out (it fits the socket's buffer, so
  // writing it waits for nobody); nothing else is waited for.
  connections_.ShutdownAll(SHUT_RD);
  stop();
}

bool LoopbackHttpServer::process_and_close_socket(socket_t sock) {
  // Closes the socket when it goes.
  LiveConnections::Serving serving(connections_, sock);
  if (!serving) return false;
  DeadlineSocketStream stream(sock, Clock::now() + requestTime_, writeTime_);
  bool closed = false;
  return process_request(stream, true, closed, nullptr);
}

}  // namespace engine::detail
