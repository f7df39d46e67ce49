#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/content/ResourceLocation.h"

namespace engine {

// How a content operation ended; None while it runs and once it was released.
enum class AsyncOperationStatus { None, Succeeded, Failed };

// Bytes of a download operation: only what was not yet in the cache when it
// started counts.
struct DownloadStatus {
  std::int64_t TotalBytes = 0;
  std::int64_t DownloadedBytes = 0;
  bool IsDone = false;

  // 0..1; 1 once done, also when there was nothing to download.
  float Percent() const {
    if (TotalBytes > 0) return std::clamp(static_cast<float>(static_cast<double>(DownloadedBytes) / TotalBytes), 0.0f, 1.0f);
    return IsDone ? 1.0f : 0.0f;
  }
};

namespace detail {

// What a content operation produces; the handle's type picks its part.
using ContentResult = std::variant<std::monostate, std::shared_ptr<Object>, std::vector<std::shared_ptr<Object>>,
                                   std::vector<ResourceLocation>, std::int64_t, std::vector<std::string>>;

// The shared state behind every copy of one operation's handle. The content
// system writes it on the main thread; handles read it.
class ContentOperationState {
 public:
  explicit ContentOperationState(std::string name);
  ContentOperationState(const ContentOperationState&) = delete;
  ContentOperationState& operator=(const ContentOperationState&) = delete;
  ~ContentOperationState();

  const std::string& Name() const { return name_; }
  bool IsReleased() const { return released_; }
  bool IsDone() const { return done_; }
  AsyncOperationStatus Status() const { return released_ ? AsyncOperationStatus::None : status_; }
  std::exception_ptr Error() const { return released_ ? nullptr : error_; }
  const ContentResult& Result() const;
  float PercentComplete() const { return released_ ? 0.0f : percent_; }
  DownloadStatus Download() const { return released_ ? DownloadStatus{} : download_; }

  // --- written by the content system ---
  // Progress never goes back.
  void SetPercent(float percent);
  void SetDownload(std::int64_t downloaded, std::int64_t total);
  // Releases the operation by itself once it has completed.
  void SetAutoRelease(bool autoRelease) { autoRelease_ = autoRelease; }
  // Called once when the operation is released (frees what it holds).
  void SetReleaseAction(std::function<void()> action) { onRelease_ = std::move(action); }
  // Complete the operation: completion callbacks run, then awaiters resume.
  // A released operation stays released.
  void Succeed(ContentResult result);
  void Fail(std::exception_ptr error, ContentResult partial = {});

  // --- handle side ---
  void OnCompleted(std::function<void()> callback);
  // Completes (normally) when the operation completes or is released.
  Task<void> Completion() const { return completion_.GetTask(); }
  // Idempotent.
  void Release();

 private:
  void Complete();

  std::string name_;
  AsyncOperationStatus status_ = AsyncOperationStatus::None;
  bool done_ = false;
  bool released_ = false;
  bool autoRelease_ = false;
  std::exception_ptr error_;
  ContentResult result_;
  float percent_ = 0.0f;
  DownloadStatus download_;
  std::vector<std::function<void()>> callbacks_;
  std::function<void()> onRelease_;
  TaskCompletionSource<void> completion_;
};

}  // namespace detail
}  // namespace engine
