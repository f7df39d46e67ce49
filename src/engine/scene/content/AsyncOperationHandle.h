#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/content/ContentOperationState.h"
#include "engine/scene/content/ResourceLocation.h"

namespace engine {

namespace detail {

// Reads a handle's result type out of an operation's result.
template <class T>
struct ContentResultOf {
  static T From(const ContentResult& result) {
    auto* value = std::get_if<T>(&result);
    return value ? *value : T{};
  }
};

template <std::derived_from<Object> T>
struct ContentResultOf<std::shared_ptr<T>> {
  static std::shared_ptr<T> From(const ContentResult& result) {
    auto* asset = std::get_if<std::shared_ptr<Object>>(&result);
    return asset ? std::dynamic_pointer_cast<T>(*asset) : nullptr;
  }
};

template <std::derived_from<Object> T>
struct ContentResultOf<std::vector<std::shared_ptr<T>>> {
  static std::vector<std::shared_ptr<T>> From(const ContentResult& result) {
    std::vector<std::shared_ptr<T>> typed;
    if (auto* assets = std::get_if<std::vector<std::shared_ptr<Object>>>(&result)) {
      typed.reserve(assets->size());
      for (const auto& asset : *assets) typed.push_back(std::dynamic_pointer_cast<T>(asset));
    }
    return typed;
  }
};

}  // namespace detail

// The caller's side of one content operation (a load, a download, a
// catalogue check). Copies share the operation. The operation runs on the
// main thread, advanced once per frame, and never completes inside the call
// that starts it.
//
//   auto handle = engine::ContentSystem::LoadAssetAsync<engine::AudioClip>(address);
//   co_await handle.Task();                         // completes normally, failed or not
//   if (handle.Status() == engine::AsyncOperationStatus::Succeeded) Play(handle.Result());
//   else if (engine::InvalidKeyException::IsInvalidKey(handle.OperationException())) ...;
//   ...
//   handle.Release();                               // when the asset is no longer needed
//
// Release ends the operation for every copy: IsValid turns false, Result is
// empty, and an asset whose last operation is released is destroyed. A
// running operation that is released stops (its downloads end unless another
// operation waits for them) and its awaiters resume. Releasing twice does
// nothing.
template <class TResult = void>
class AsyncOperationHandle {
 public:
  AsyncOperationHandle() = default;
  explicit AsyncOperationHandle(std::shared_ptr<detail::ContentOperationState> state) : state_(std::move(state)) {}

  // False for a default handle and once the operation was released.
  bool IsValid() const { return state_ && !state_->IsReleased(); }
  bool IsDone() const { return state_ && state_->IsDone(); }
  AsyncOperationStatus Status() const { return state_ ? state_->Status() : AsyncOperationStatus::None; }
  // The error of a failed operation (InvalidKeyException, ContentException).
  std::exception_ptr OperationException() const { return state_ ? state_->Error() : nullptr; }
  // 0..1, never going back; 1 once done.
  float PercentComplete() const { return state_ ? state_->PercentComplete() : 0.0f; }
  DownloadStatus GetDownloadStatus() const { return state_ ? state_->Download() : DownloadStatus{}; }
  std::string DebugName() const { return state_ ? state_->Name() : std::string(); }

  // The result: empty until it succeeded, and after release. A failed load
  // of several assets that keeps what loaded has them here (null for the
  // ones that failed).
  template <class R = TResult>
    requires(!std::is_void_v<R>)
  R Result() const {
    return state_ ? detail::ContentResultOf<R>::From(state_->Result()) : R{};
  }

  // Completes with the result when the operation completes or is released;
  // it never faults (read Status and OperationException afterwards).
  engine::Task<TResult> Task() const {
    if (!state_) return FromException<TResult>(std::make_exception_ptr(EmptyTaskError()));
    return AwaitResult(*this);
  }

  // Runs once the operation has completed (at once when it has).
  void OnCompleted(std::function<void(const AsyncOperationHandle&)> callback) const {
    if (!state_ || !callback) return;
    state_->OnCompleted([handle = *this, callback = std::move(callback)] { callback(handle); });
  }

  void Release() const {
    if (state_) state_->Release();
  }

  // The same operation without its result type.
  AsyncOperationHandle<void> Untyped() const { return AsyncOperationHandle<void>(state_); }
  const std::shared_ptr<detail::ContentOperationState>& State() const { return state_; }

 private:
  static engine::Task<TResult> AwaitResult(AsyncOperationHandle handle) {
    co_await handle.state_->Completion();
    if constexpr (!std::is_void_v<TResult>) co_return handle.Result();
  }

  std::shared_ptr<detail::ContentOperationState> state_;
};

}  // namespace engine
