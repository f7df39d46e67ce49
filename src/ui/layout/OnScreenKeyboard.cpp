/*
 * Holds the reported on-screen keyboard state in one runtime-local record, so SetState and both
 * getters work on the same values within an engine runtime.
 */
#include "ui/layout/OnScreenKeyboard.h"

#include "engine/core/RuntimeLocal.h"

namespace velmora {

namespace {
struct KeyboardState {
  bool visible = false;
  float areaHeight = 0.0f;
};
KeyboardState& State() { return engine::RuntimeLocal<KeyboardState>::Get(); }
}  // namespace

bool OnScreenKeyboard::IsVisible() { return State().visible; }

float OnScreenKeyboard::AreaHeight() { return State().areaHeight; }

void OnScreenKeyboard::SetState(bool visible, float areaHeightPixels) {
  State().visible = visible;
  // Zero, negative and NaN heights are all stored as 0.
  State().areaHeight = areaHeightPixels > 0.0f ? areaHeightPixels : 0.0f;
}

}  // namespace velmora
