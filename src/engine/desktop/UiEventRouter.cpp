/*
 * Translates SDL events into calls on the UI panels and remembers what must last between events.
 * Handle converts positions to engine screen coordinates and passes mouse and touch to Pointer and
 * keys to Key, while wheel and text go straight to a panel. Pointer keeps each pointer's last
 * position and the panel it pressed, so later events give movement deltas and releases find their
 * way back. Key sets the shortcut flag that the following text event reads, so events must be
 * handled in the order SDL delivers them.
 */
#include "engine/desktop/UiEventRouter.h"

#include "engine/desktop/SdlKeys.h"
#include "engine/desktop/SdlLibrary.h"
#include "engine/desktop/SdlWindow.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PanelRegistry.h"

namespace engine {

namespace {

unsigned Modifiers(Uint16 mod) {
  unsigned out = ui::ModifierNone;
  // Each KMOD mask covers the left and the right key.
  if (mod & KMOD_SHIFT) out |= ui::ModifierShift;
  if (mod & KMOD_CTRL) out |= ui::ModifierControl;
  if (mod & KMOD_ALT) out |= ui::ModifierAlt;
  if (mod & KMOD_GUI) out |= ui::ModifierCommand;
  return out;
}

}  // namespace

ui::Panel* UiEventRouter::PanelUnder(Vector2 screen) {
  ui::Panel* panel = nullptr;
  return ui::PanelRegistry::PickTopmost(screen, &panel) ? panel : nullptr;
}

ui::Panel* UiEventRouter::FocusedPanel() {
  auto panels = ui::PanelRegistry::Panels();
  // Runs from the back of the list, where the topmost panel is, so the topmost one with a focus
  // wins.
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    if ((*it)->FocusedElement()) return *it;
  }
  return nullptr;
}

void UiEventRouter::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      Pointer(0, window_->ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)), -1, false,
              false, false);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      int button = sdl_keys::MouseButtonFromSdl(event.button.button);
      if (button < 0) break;
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      Pointer(0, window_->ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), button,
              down, !down, false);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // The wheel acts at the mouse's last known position, or at the origin if the mouse has not
      // moved or clicked yet.
      Vector2 at = last_.count(0) ? last_[0] : Vector2{};
      if (auto* panel = PanelUnder(at)) {
        float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        // SDL's y > 0 turns the wheel away from the user: the view moves up.
        panel->ProcessWheel(panel->ScreenToPanel(at), {event.wheel.preciseX * sign, -event.wheel.preciseY * sign},
                            Modifiers(static_cast<Uint16>(Sdl().GetModState())));
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      auto found = fingers_.find(event.tfinger.fingerId);
      // A new finger takes the lowest free number from 1 up. Two fingers get 1 and 2; once the
      // first lifts, 1 can be used again.
      int id = 1;
      if (found != fingers_.end()) {
        id = found->second;
      } else {
        while (pressed_.count(id) || last_.count(id)) ++id;
        fingers_[event.tfinger.fingerId] = id;
      }
      float width = static_cast<float>(window_->DrawableWidth()), height = static_cast<float>(window_->DrawableHeight());
      // SDL gives touch positions as fractions from the top-left. With a height of 800, y 0.25
      // becomes 0.75 * 800 = 600 from the bottom.
      Vector2 screen{event.tfinger.x * width, (1.0f - event.tfinger.y) * height};
      bool down = event.type == SDL_FINGERDOWN, up = event.type == SDL_FINGERUP;
      // A touch acts as button 0 when it lands or lifts and has no button, -1, while it moves.
      Pointer(id, screen, down || up ? 0 : -1, down, up, true);
      if (up) {
        fingers_.erase(event.tfinger.fingerId);
        // Erased after Pointer, which stores the position again; a leftover entry would keep the
        // number taken.
        last_.erase(id);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: Key(event.key); break;
    case SDL_TEXTINPUT:
      // The text a shortcut's key brings (Ctrl+V gives "м" on a Cyrillic layout) is not typed.
      if (shortcutDown_) {
        // Only one text event is dropped for each shortcut key press.
        shortcutDown_ = false;
        break;
      }
      if (auto* panel = FocusedPanel()) panel->ProcessTextInput(event.text.text);
      break;
    default: break;
  }
}

void UiEventRouter::Pointer(int pointerId, Vector2 screen, int button, bool down, bool up, bool touch) {
  // A pointer seen for the first time has no earlier position, so its delta is zero.
  Vector2 previous = last_.count(pointerId) ? last_[pointerId] : screen;
  last_[pointerId] = screen;
  if (!touch && button >= 0) {
    // One bit for each mouse button: left and middle held together give 1 + 4 = 5. Touches leave
    // the mask alone and report their own state below.
    if (down) buttons_ |= 1u << button;
    if (up) buttons_ &= ~(1u << button);
  }
  auto data = [&](ui::Panel& panel) {
    ui::PointerData pointer;
    pointer.pointerId = pointerId;
    pointer.position = panel.ScreenToPanel(screen);
    // Both points go through the panel's conversion, so the delta is in that panel's units.
    Vector2 from = panel.ScreenToPanel(previous);
    pointer.deltaPosition = {pointer.position.x - from.x, pointer.position.y - from.y};
    pointer.button = button;
    pointer.pressedButtons = touch ? (up ? 0u : 1u) : buttons_;
    pointer.modifiers = Modifiers(static_cast<Uint16>(Sdl().GetModState()));
    // The mouse and touch number 1 both count as primary.
    pointer.isPrimary = pointerId <= 1;
    pointer.isTouch = touch;
    return pointer;
  };
  if (down) {
    ui::Panel* target = PanelUnder(screen);
    // A press outside a panel's elements takes its keyboard focus away.
    for (auto* panel : ui::PanelRegistry::Panels()) {
      if (panel != target && panel->FocusedElement()) panel->SetFocusedElement(nullptr);
    }
    if (target) {
      // Keeps the address of the settings, not the panel; the release looks the panel up by it and
      // copes with finding none.
      pressed_[pointerId] = &target->Settings();
      target->ProcessPointerDown(data(*target));
    }
    return;
  }
  if (up) {
    ui::Panel* target = nullptr;
    auto found = pressed_.find(pointerId);
    if (found != pressed_.end()) {
      target = ui::PanelRegistry::FindPanel(found->second);
      pressed_.erase(found);
    }
    // Without a recorded press or its panel, the release goes to whatever lies under the pointer.
    if (!target) target = PanelUnder(screen);
    if (target) target->ProcessPointerUp(data(*target));
    return;
  }
  for (auto* panel : ui::PanelRegistry::Panels()) panel->ProcessPointerMove(data(*panel));
}

// The shortcut flag is updated before any early return, so keys without an engine code or a
// focused panel still decide whether their text is dropped. Releases leave it unchanged.
void UiEventRouter::Key(const SDL_KeyboardEvent& key) {
  if (key.type == SDL_KEYDOWN) {
    // Control or Command without Alt makes a shortcut (Control with Alt can be AltGr typing).
    shortcutDown_ = (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0 && (key.keysym.mod & KMOD_ALT) == 0;
  }
  KeyCode code = sdl_keys::FromSdl(key.keysym);
  if (code == KeyCode::None) return;
  // A held Return presses (submits) once; other keys repeat (Backspace, the arrows).
  bool enter = code == KeyCode::Return || code == KeyCode::KeypadEnter;
  if (key.repeat && enter) return;
  ui::Panel* panel = FocusedPanel();
  if (!panel && code == KeyCode::Tab) {
    auto panels = ui::PanelRegistry::Panels();
    // With no focus anywhere, Tab still reaches a panel, which lets keyboard navigation begin;
    // other keys are dropped.
    if (!panels.empty()) panel = panels.back();
  }
  if (!panel) return;
  unsigned modifiers = Modifiers(key.keysym.mod);
  // Typed characters arrive as text input events; keys carry none.
  if (key.type == SDL_KEYDOWN) {
    panel->ProcessKeyDown(code, 0, modifiers);
  } else {
    panel->ProcessKeyUp(code, 0, modifiers);
  }
}

}  // namespace engine
