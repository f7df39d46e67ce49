/*
 * Keeps one process-wide screen record that the setters write and the getters read, with no
 * locking and no notice to readers of a change.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {

namespace {

struct ScreenState {
  int width = 1280;
  int height = 800;
  float dpi = 96.0f;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  bool fullScreen = false;
};

// Built on the first call, so code running during static initialisation can use it too.
ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }
ScreenOrientation Screen::Orientation() { return State().orientation; }
bool Screen::FullScreen() { return State().fullScreen; }

// Each side is at least 1: SetSize(0, 600) stores 1 x 600.
void Screen::SetSize(int width, int height) {
  State().width = std::max(1, width);
  State().height = std::max(1, height);
}
void Screen::SetDpi(float dpi) { State().dpi = dpi; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }
void Screen::SetFullScreen(bool fullScreen) { State().fullScreen = fullScreen; }
void Screen::Reset() { State() = ScreenState{}; }

}  // namespace engine
