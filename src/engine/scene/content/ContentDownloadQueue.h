#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/web/WebRequest.h"

namespace engine {

// The content system's web requests: package and catalogue downloads, at
// most Limit() of them running at once, the rest waiting in order. Several
// operations that need one file share one download. A download nobody waits
// for any more stops. Polled once per frame on the main thread.
class ContentDownloadQueue {
 public:
  enum class State { Queued, Running, Succeeded, Failed };

  struct Job {
    // Downloads with the same key are one download.
    std::string key;
    std::string url;
    // Where the body goes (through a temporary file); empty: kept in memory.
    std::filesystem::path file;
    int timeoutSeconds = 0;
    // The size the catalogue announces (0: unknown), for progress.
    std::int64_t expectedBytes = 0;
    // Runs after a successful transfer; false (with `error` set) fails it.
    std::function<bool(Job&)> finish;
    // Runs when the transfer failed or was stopped (clears what it left).
    std::function<void()> discard;

    State state = State::Queued;
    std::string error;
    std::int64_t downloadedBytes = 0;
    // The body, when it is kept in memory.
    std::string text;

    bool IsFinished() const { return state == State::Succeeded || state == State::Failed; }

   private:
    friend class ContentDownloadQueue;
    int waiters = 0;
    std::unique_ptr<WebRequest> request;
  };

  static constexpr int kDefaultLimit = 64;

  void SetLimit(int limit);
  int Limit() const { return limit_; }

  // The unfinished download of job.key when there is one, else `job` queued;
  // either way the caller waits for it until it calls Leave.
  std::shared_ptr<Job> Fetch(std::shared_ptr<Job> job);
  void Leave(const std::shared_ptr<Job>& job);

  // Finishes downloads that ended and starts waiting ones.
  void Poll();
  // Ends every download as failed with `reason`.
  void AbortAll(const std::string& reason);

  std::size_t RunningCount() const { return running_.size(); }
  std::size_t QueuedCount() const { return queued_.size(); }

 private:
  void Start(const std::shared_ptr<Job>& job);
  void Finish(const std::shared_ptr<Job>& job);
  void Forget(const std::shared_ptr<Job>& job);
  static void Fail(Job& job, std::string error);

  int limit_ = kDefaultLimit;
  std::deque<std::shared_ptr<Job>> queued_;
  std::vector<std::shared_ptr<Job>> running_;
  std::unordered_map<std::string, std::shared_ptr<Job>> byKey_;
};

}  // namespace engine
