#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Runtime.h"

namespace engine {

// State of an engine service that belongs to the current runtime (what is
// held, playing, queued or attached). It is created on first use under a
// runtime and owned by a frame hook of that runtime, so it goes when the
// runtime goes (after its scene), and a new runtime starts with a fresh value:
// a test that ends its runtime and starts another finds nothing left over.
// The update, when given, runs in the hook's phase every frame. Without a
// runtime, Get() answers a process-wide fallback value.
template <class T>
class RuntimeLocal {
 public:
  using MemberUpdate = void (T::*)();
  using FreeUpdate = void (*)(T&);

  static T& Get(FramePhase phase = FramePhase::EndOfFrame, MemberUpdate update = nullptr) {
    return GetImpl(phase, [update](T& state) {
      if (update) (state.*update)();
    });
  }
  static T& Get(FramePhase phase, FreeUpdate update) {
    return GetImpl(phase, [update](T& state) {
      if (update) update(state);
    });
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

  template <class Update>
  static T& GetImpl(FramePhase phase, Update update) {
    if (!Runtime::HasCurrent()) {
      static T fallback{};
      return fallback;
    }
    Slot& slot = TheSlot();
    Runtime& runtime = Runtime::Current();
    if (auto state = slot.state.lock(); state && slot.generation == runtime.Generation()) return *state;
    auto state = std::make_shared<T>();
    slot.state = state;
    slot.generation = runtime.Generation();
    runtime.AddFrameHook(phase, [state, update] { update(*state); });
    return *state;
  }
};

}  // namespace engine
