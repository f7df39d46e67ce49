#pragma once

#include "engine/core/Event.h"

namespace velmora {

// One application-wide flag: a full-screen guided overlay (the gesture
// tutorial, the tutorial flow, the quiz) owns the main viewer while it is
// true. Changed is raised only when the value changes, after it was stored,
// so a handler that reads Value sees the new value. The flag belongs to the
// running engine (a new runtime starts with false and no handlers); Set is
// for the main thread, adding and removing handlers is safe from any thread.
class OverlayModeFlag {
 public:
  static bool Value();
  static void Set(bool value);
  static engine::Event<bool>& Changed();
};

}  // namespace velmora
