#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Runtime.h"

namespace engine::ui::detail {

// State that lives exactly as long as the current engine runtime: created on
// first use, owned by a frame hook of that runtime (so it goes when the
// runtime goes, after its scene), and replaced when a new runtime starts.
// `update`, when given, runs in the hook's phase every frame.
template <class T>
class RuntimeLocal {
 public:
  static T& Get(FramePhase phase = FramePhase::EndOfFrame, void (T::*update)() = nullptr) {
    Slot& slot = TheSlot();
    Runtime& runtime = Runtime::Current();
    if (auto state = slot.state.lock(); state && slot.generation == runtime.Generation()) return *state;
    auto state = std::make_shared<T>();
    slot.state = state;
    slot.generation = runtime.Generation();
    runtime.AddFrameHook(phase, [state, update] {
      if (update) ((*state).*update)();
    });
    return *state;
  }
  // The state of the current runtime if it exists (never creates one).
  static T* Find() {
    if (!Runtime::HasCurrent()) return nullptr;
    Slot& slot = TheSlot();
    auto state = slot.state.lock();
    return state && slot.generation == Runtime::Current().Generation() ? state.get() : nullptr;
  }

 private:
  struct Slot {
    std::weak_ptr<T> state;
    std::uint64_t generation = 0;
  };
  static Slot& TheSlot() {
    static Slot slot;
    return slot;
  }
};

}  // namespace engine::ui::detail
