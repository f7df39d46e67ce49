#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "ui/overlay/LoadingOverlayToken.h"

namespace velmora {

// The loading overlay many independent operations can hold at once: it shows
// the busy panel when the first holder arrives and hides it when the last one
// has left, but never before it has been up for 3 seconds.
class ILoadingOverlay {
 public:
  virtual ~ILoadingOverlay() = default;
  // One more holder; the token releases it.
  virtual LoadingOverlayToken Acquire(std::string_view text) = 0;
  // One more holder without a token; Release ends it.
  virtual void Show(std::string_view text) = 0;
  // One holder fewer (never below none).
  virtual void Release() = 0;
  // Whether the busy panel is up, and its changes (what the busy panel
  // covers can wait for it: a first-start tour). An overlay that shows
  // nothing is never up.
  virtual bool IsVisible() const { return false; }
  virtual engine::Event<bool>* VisibilityChanged() { return nullptr; }
};

inline void LoadingOverlayToken::Dispose() {
  if (!held_) return;
  held_ = false;
  if (auto overlay = overlay_.lock()) overlay->Release();
}

}  // namespace velmora
