/*
 * Keeps one bool per engine runtime, which reading through IsViewerReturn also clears.
 */
#include "home/ViewerReturnFlag.h"

#include "engine/core/RuntimeLocal.h"

namespace velmora {

namespace {

struct ViewerReturnState {
  bool value = false;
};

ViewerReturnState& State() { return engine::RuntimeLocal<ViewerReturnState>::Get(); }

}  // namespace

bool ViewerReturnFlag::Value() { return State().value; }

void ViewerReturnFlag::Set(bool value) { State().value = value; }

bool ViewerReturnFlag::IsViewerReturn() {
  // Copied before the clear; a second call without a new Set returns false.
  const bool value = State().value;
  State().value = false;
  return value;
}

}  // namespace velmora
