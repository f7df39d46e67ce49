/*
 * Turns SDL's queued events into engine input events for one window. PollEvents drains the queue,
 * and each event goes first to the observer, if set, and then through Translate, which appends to
 * the caller's list, calls the window or the text handler, or asks the application to quit. The
 * finger map is the state kept between polls: it gives each touch a small number that stays the
 * same until the finger lifts.
 */
#include "engine/desktop/SdlInputBackend.h"

#include <set>

#include "engine/core/Application.h"
#include "engine/desktop/SdlKeys.h"
#include "engine/desktop/SdlLibrary.h"
#include "engine/desktop/SdlWindow.h"

namespace engine {

SdlInputBackend::SdlInputBackend(std::shared_ptr<SdlWindow> window) : window_(std::move(window)) {}

void SdlInputBackend::PollEvents(std::vector<InputEvent>& events) {
  SDL_Event event;
  while (Sdl().PollEvent(&event)) {
    if (observer_) observer_(event);
    Translate(event, events);
  }
}

Vector2 SdlInputBackend::ScreenPoint(int x, int y) const {
  return window_->ToScreen(static_cast<float>(x), static_cast<float>(y));
}

// Looks up the finger's number or assigns the lowest free one: with 0 and 2 held, a new finger
// gets 1. A motion or release for an unknown finger also gets a number, so the caller needs no
// check.
int SdlInputBackend::FingerId(SDL_FingerID finger, bool releasing) {
  auto found = fingers_.find(finger);
  int id = 0;
  if (found != fingers_.end()) {
    id = found->second;
  } else {
    // The lowest number no finger holds.
    std::set<int> taken;
    for (const auto& entry : fingers_) taken.insert(entry.second);
    while (taken.count(id)) ++id;
    fingers_[finger] = id;
  }
  // Erased only after id is read, so the end event still carries the touch's number while the next
  // finger can reuse it.
  if (releasing) fingers_.erase(finger);
  return id;
}

void SdlInputBackend::Translate(const SDL_Event& event, std::vector<InputEvent>& events) {
  Uint32 ours = window_->Id();
  switch (event.type) {
    case SDL_QUIT: Application::Quit(); break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != ours) break;
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        Application::Quit();
      } else {
        window_->HandleWindowEvent(event.window);
      }
      break;
    case SDL_MOUSEMOTION:
      events.push_back(InputEvent::PointerMoved(ScreenPoint(event.motion.x, event.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = sdl_keys::MouseButtonFromSdl(event.button.button);
      if (button < 0) break;
      // The press happens where the button event says, even when no motion
      // reported the pointer there first.
      events.push_back(InputEvent::PointerMoved(ScreenPoint(event.button.x, event.button.y)));
      events.push_back(InputEvent::MouseButtonChanged(button, event.type == SDL_MOUSEBUTTONDOWN));
      break;
    }
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports both axes negated, so a preciseY of -1 becomes 1 here.
      float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      events.push_back(InputEvent::Scrolled({event.wheel.preciseX * sign, event.wheel.preciseY * sign}));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat) break;
      KeyCode key = sdl_keys::FromSdl(event.key.keysym);
      if (key != KeyCode::None) events.push_back(InputEvent::KeyChanged(key, event.type == SDL_KEYDOWN));
      break;
    }
    case SDL_TEXTINPUT:
      if (textHandler_) textHandler_(event.text.text);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      float width = static_cast<float>(window_->DrawableWidth());
      float height = static_cast<float>(window_->DrawableHeight());
      // Finger coordinates run from 0 to 1 with y downwards, so they are scaled by the drawable
      // size and y is turned over: y 0.25 in a height of 800 gives 600.
      Vector2 position{event.tfinger.x * width, (1.0f - event.tfinger.y) * height};
      auto kind = event.type == SDL_FINGERDOWN   ? InputEvent::Kind::TouchBegin
                  : event.type == SDL_FINGERUP   ? InputEvent::Kind::TouchEnd
                                                 : InputEvent::Kind::TouchMove;
      events.push_back(InputEvent::TouchChanged(kind, FingerId(event.tfinger.fingerId, event.type == SDL_FINGERUP),
                                                position));
      break;
    }
    default: break;
  }
}

}  // namespace engine
