#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::detail {

// A browser request between the listener's thread, which waits for the
// answer, and the main thread, which gives it.
struct LoopbackExchange {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> query;

  std::mutex mutex;
  std::condition_variable changed;
  std::optional<std::string> page;  // the answer, once given
  int status = 200;
  bool abandoned = false;  // nobody will answer: the listener stops

  // Sets the answer once; false when there was one already.
  bool Answer(std::string html, int answerStatus) {
    {
      std::lock_guard lock(mutex);
      if (page || abandoned) return false;
      page = std::move(html);
      status = answerStatus;
    }
    changed.notify_all();
    return true;
  }
  // Whether it was answered or abandoned.
  bool IsSettled() {
    std::lock_guard lock(mutex);
    return page.has_value() || abandoned;
  }
  // Waits until it is settled, at most `limit`; false when it is not.
  template <class Duration>
  bool WaitSettled(Duration limit) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [&] { return page.has_value() || abandoned; });
  }
  void Abandon() {
    {
      std::lock_guard lock(mutex);
      abandoned = true;
    }
    changed.notify_all();
  }
};

}  // namespace engine::detail
