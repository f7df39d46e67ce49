#pragma once

#include <memory>
#include <utility>

namespace velmora {

class ILoadingOverlay;

// One holder of the loading overlay. Disposing it (or letting it go out of
// scope) releases the hold, once.
//
//   auto busy = overlay_->Acquire("loading.content");
//   co_await LoadAsync();
//   busy.Dispose();   // or at the end of the scope
class LoadingOverlayToken {
 public:
  LoadingOverlayToken() = default;
  explicit LoadingOverlayToken(std::weak_ptr<ILoadingOverlay> overlay) : overlay_(std::move(overlay)), held_(true) {}
  LoadingOverlayToken(const LoadingOverlayToken&) = delete;
  LoadingOverlayToken& operator=(const LoadingOverlayToken&) = delete;
  LoadingOverlayToken(LoadingOverlayToken&& other) noexcept
      : overlay_(std::move(other.overlay_)), held_(std::exchange(other.held_, false)) {}
  LoadingOverlayToken& operator=(LoadingOverlayToken&& other) noexcept {
    if (this != &other) {
      Dispose();
      overlay_ = std::move(other.overlay_);
      held_ = std::exchange(other.held_, false);
    }
    return *this;
  }
  ~LoadingOverlayToken() { Dispose(); }

  void Dispose();
  bool IsHeld() const { return held_; }

 private:
  std::weak_ptr<ILoadingOverlay> overlay_;
  bool held_ = false;
};

}  // namespace velmora
