/*
 * Holds the progress and outcome of one operation. Succeed and Fail record the outcome and hand
 * over to Complete, which runs the callbacks, resumes awaiters and then, with auto-release on,
 * calls Release. Release can also come first; Succeed and Fail then do nothing.
 */
#include "engine/scene/content/ContentOperationState.h"

#include "engine/core/Debug.h"

namespace engine::detail {

namespace {
const ContentResult& EmptyResult() {
  // Result returns a reference, so the empty value has to outlive the call.
  static const ContentResult empty;
  return empty;
}
}  // namespace

ContentOperationState::ContentOperationState(std::string name) : name_(std::move(name)) {}

ContentOperationState::~ContentOperationState() {
  // An operation dropped unfinished (the engine ended) still lets its
  // awaiters go on, as if it had been released.
  completion_.TrySetResult();
}

const ContentResult& ContentOperationState::Result() const { return released_ ? EmptyResult() : result_; }

void ContentOperationState::SetPercent(float percent) {
  if (done_) return;
  percent_ = std::max(percent_, std::clamp(percent, 0.0f, 1.0f));
}

void ContentOperationState::SetDownload(std::int64_t downloaded, std::int64_t total) {
  if (done_) return;
  download_.TotalBytes = std::max<std::int64_t>(0, total);
  auto value = std::max(download_.DownloadedBytes, downloaded);
  // The cap is the larger of the total and the count so far, so a shrinking total can't pull the
  // count back: with 80 counted, SetDownload(90, 50) leaves 80.
  if (download_.TotalBytes > 0) value = std::min(value, std::max(download_.TotalBytes, download_.DownloadedBytes));
  download_.DownloadedBytes = value;
}

void ContentOperationState::Succeed(ContentResult result) {
  if (done_ || released_) return;
  status_ = AsyncOperationStatus::Succeeded;
  result_ = std::move(result);
  download_.DownloadedBytes = download_.TotalBytes;
  Complete();
}

void ContentOperationState::Fail(std::exception_ptr error, ContentResult partial) {
  if (done_ || released_) return;
  status_ = AsyncOperationStatus::Failed;
  error_ = std::move(error);
  result_ = std::move(partial);
  Complete();
}

void ContentOperationState::Complete() {
  done_ = true;
  percent_ = 1.0f;
  download_.IsDone = true;
  // The list is moved out first because a callback may call Release, which clears callbacks_ and
  // would break the loop.
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& callback : callbacks) {
    try {
      callback();
    } catch (...) {
      // A throwing callback is logged here, so the remaining ones still run and awaiters still
      // resume.
      Debug::LogException(std::current_exception());
    }
  }
  completion_.TrySetResult();
  if (autoRelease_) Release();
}

void ContentOperationState::OnCompleted(std::function<void()> callback) {
  if (!callback) return;
  if (done_ || released_) {
    callback();
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void ContentOperationState::Release() {
  if (released_) return;
  // Set before the action runs, so a nested Release returns at once and the action can't run
  // twice.
  released_ = true;
  result_ = std::monostate{};
  callbacks_.clear();
  auto action = std::move(onRelease_);
  onRelease_ = nullptr;
  if (action) action();
  completion_.TrySetResult();
}

}  // namespace engine::detail
