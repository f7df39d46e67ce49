/*
 * Runs downloads with a limit on how many are active, and lets callers that want the same key
 * share one job. Fetch only queues; Poll collects finished requests and starts queued ones, so it
 * has to be called repeatedly for anything to move. A job stays in the key map while queued or
 * running and is forgotten once it ends, after which the same key starts a new download.
 */
#include "engine/scene/content/ContentDownloadQueue.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/web/DownloadHandlerFile.h"

namespace engine {

void ContentDownloadQueue::SetLimit(int limit) {
  limit_ = std::max(1, limit);
  // A raised limit takes effect at once; a lowered one stops nothing, but no job starts until
  // enough have ended.
  Poll();
}

std::shared_ptr<ContentDownloadQueue::Job> ContentDownloadQueue::Fetch(std::shared_ptr<Job> job) {
  auto existing = byKey_.find(job->key);
  if (existing != byKey_.end()) {
    // The caller must go on with the returned job: the one passed in is dropped here, along with
    // its callbacks.
    ++existing->second->waiters;
    return existing->second;
  }
  job->state = State::Queued;
  job->waiters = 1;
  byKey_[job->key] = job;
  queued_.push_back(job);
  return job;
}

void ContentDownloadQueue::Leave(const std::shared_ptr<Job>& job) {
  if (!job || job->waiters == 0) return;
  // With two waiters the first to leave changes only the count; the second cancels the download,
  // unless it has finished.
  if (--job->waiters > 0 || job->IsFinished()) return;
  Fail(*job, "The download was cancelled");
  Forget(job);
}

void ContentDownloadQueue::Fail(Job& job, std::string error) {
  // The request is stopped and released before discard runs, so the clean-up does not compete with
  // the transfer.
  if (job.request) job.request->Abort();
  job.request.reset();
  job.state = State::Failed;
  job.error = std::move(error);
  if (job.discard) job.discard();
}

void ContentDownloadQueue::Forget(const std::shared_ptr<Job>& job) {
  auto it = byKey_.find(job->key);
  // The key may already belong to a newer job, fetched after AbortAll emptied the map; that one
  // must stay.
  if (it != byKey_.end() && it->second == job) byKey_.erase(it);
  queued_.erase(std::remove(queued_.begin(), queued_.end(), job), queued_.end());
  running_.erase(std::remove(running_.begin(), running_.end(), job), running_.end());
}

void ContentDownloadQueue::Start(const std::shared_ptr<Job>& job) {
  job->state = State::Running;
  job->request = std::make_unique<WebRequest>(job->url);
  if (!job->file.empty()) job->request->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(job->file));
  job->request->SetTimeoutSeconds(job->timeoutSeconds);
  // The request's task always completes normally; the outcome is read from
  // the request when it is done.
  job->request->SendAsync();
  running_.push_back(job);
}

void ContentDownloadQueue::Finish(const std::shared_ptr<Job>& job) {
  auto& request = *job->request;
  job->downloadedBytes = static_cast<std::int64_t>(request.DownloadedBytes());
  if (request.Result() != WebRequestResult::Success) {
    Fail(*job, job->url + ": " + request.Error());
    return;
  }
  // The text is copied out before the reset, which ends the life of `request`.
  if (job->file.empty()) job->text = request.Text();
  job->request.reset();
  job->state = State::Succeeded;
  // The callback sees the job as succeeded and can still turn it into a failure by returning
  // false. This path does not call discard.
  if (job->finish && !job->finish(*job)) {
    job->state = State::Failed;
    if (job->error.empty()) job->error = "The download of " + job->url + " could not be used";
  }
}

void ContentDownloadQueue::Poll() {
  // Works on a copy because Forget erases from running_. A callback can also end other jobs
  // meanwhile, which leaves them without a request, hence the check below.
  auto running = running_;
  for (auto& job : running) {
    if (!job->request) continue;
    job->downloadedBytes = static_cast<std::int64_t>(job->request->DownloadedBytes());
    if (!job->request->IsDone()) continue;
    Finish(job);
    Forget(job);
  }
  // Slots freed above are refilled in the same call, oldest job first: at limit 2, one finished
  // download lets one queued job start.
  while (!queued_.empty() && static_cast<int>(running_.size()) < limit_) {
    auto job = queued_.front();
    queued_.pop_front();
    Start(job);
  }
}

void ContentDownloadQueue::AbortAll(const std::string& reason) {
  std::vector<std::shared_ptr<Job>> jobs(queued_.begin(), queued_.end());
  jobs.insert(jobs.end(), running_.begin(), running_.end());
  // The lists are emptied before any discard callback runs, so a job fetched from such a callback
  // is kept.
  queued_.clear();
  running_.clear();
  byKey_.clear();
  for (auto& job : jobs) Fail(*job, reason);
}

}  // namespace engine
