#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "engine/core/Runtime.h"

namespace engine {

// State of an engine service that belongs to the current runtime (what is
// held, playing or queued): each runtime starts with a fresh value, so that a
// test that ends its runtime and starts another finds nothing left over. When
// a frame hook is given, it is added to each runtime the first time the value
// is used under it. Without a runtime the value is used as it is.
template <class T>
class RuntimeLocal {
 public:
  RuntimeLocal() = default;
  RuntimeLocal(FramePhase phase, std::function<void()> hook) : phase_(phase), hook_(std::move(hook)) {}

  T& Get() {
    if (Runtime::HasCurrent()) {
      auto& runtime = Runtime::Current();
      if (generation_ != runtime.Generation()) {
        value_ = T{};
        generation_ = runtime.Generation();
        if (phase_ && hook_) runtime.AddFrameHook(*phase_, hook_);
      }
    }
    return value_;
  }

 private:
  T value_{};
  std::uint64_t generation_ = 0;
  std::optional<FramePhase> phase_;
  std::function<void()> hook_;
};

}  // namespace engine
