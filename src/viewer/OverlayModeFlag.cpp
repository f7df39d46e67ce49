/*
 * Keeps the flag and its event together in one runtime-local state, which Value, Set and Changed
 * all reach through State.
 */
#include "viewer/OverlayModeFlag.h"

#include "engine/core/RuntimeLocal.h"

namespace velmora {

namespace {

struct OverlayModeState {
  bool value = false;
  engine::Event<bool> changed;
};

OverlayModeState& State() { return engine::RuntimeLocal<OverlayModeState>::Get(); }

}  // namespace

bool OverlayModeFlag::Value() { return State().value; }

void OverlayModeFlag::Set(bool value) {
  auto& state = State();
  // Two calls of Set(true) in a row raise the event once.
  if (state.value == value) return;
  state.value = value;
  state.changed.Invoke(value);
}

engine::Event<bool>& OverlayModeFlag::Changed() { return State().changed; }

}  // namespace velmora
