#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/StyleValues.h"

namespace engine::ui {
class FocusInEvent;
class FocusOutEvent;
class ScheduledItem;
class TextField;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// Keeps an element above the on-screen keyboard while one of the watched
// text fields has the focus: it lifts the element just far enough for the
// focused field (plus the offsets) or, in whole-panel mode, by the keyboard's
// share of the root's height (plus the offsets). The lift is a translation
// (move mode 1) or the element's bottom margin (move mode 0). It checks on
// focus changes and every 50 ms while attached; detaching restores the
// element.
//
//   avoider_ = std::make_unique<KeyboardAvoider>(root, panel, 32.0f, 0.0f, 0, fields);
//   avoider_->SetWholePanelLift(true);
//   avoider_->AddKeyboardShown([this](bool shown) { SetTitleVisible(!shown); });
//   avoider_->AttachKeyboardAvoider();
class KeyboardAvoider {
 public:
  static constexpr long CheckIntervalMs = 50;
  // The keyboard's height as a share of the screen when the platform reports
  // no area.
  static constexpr float EstimatedKeyboardShare = 0.42f;

  KeyboardAvoider(std::shared_ptr<engine::ui::VisualElement> root, std::shared_ptr<engine::ui::VisualElement> lifted,
                  float extraOffset, float secondOffset, int moveMode = 0,
                  std::vector<std::shared_ptr<engine::ui::TextField>> fields = {});
  ~KeyboardAvoider();
  KeyboardAvoider(const KeyboardAvoider&) = delete;
  KeyboardAvoider& operator=(const KeyboardAvoider&) = delete;

  void SetWholePanelLift(bool on) { wholePanel_ = on; }
  void SetEstimateKeyboardHeight(bool on) { estimate_ = on; }

  void AttachKeyboardAvoider();
  void DetachKeyboardAvoider();
  engine::EventToken AddKeyboardShown(std::function<void(bool)> handler) { return shown_.Add(std::move(handler)); }
  void RemoveKeyboardShown(engine::EventToken token) { shown_.Remove(token); }

  // Runs the check now (the schedule does it every 50 ms).
  void Check();
  float CurrentLift() const { return lift_; }
  bool KeyboardShown() const { return keyboardShown_; }

 private:
  void OnFocusIn(engine::ui::FocusInEvent& event);
  void OnFocusOut(engine::ui::FocusOutEvent& event);
  float KeyboardHeightPixels() const;
  // The element's bottom edge in the root's coordinates (translations included).
  float BottomInRoot(const engine::ui::VisualElement& element) const;
  float WantedLift(float keyboardPixels) const;
  void ApplyLift(float lift);

  std::shared_ptr<engine::ui::VisualElement> root_;
  std::shared_ptr<engine::ui::VisualElement> lifted_;
  float extraOffset_;
  float secondOffset_;
  int moveMode_;
  std::vector<std::shared_ptr<engine::ui::TextField>> fields_;
  bool wholePanel_ = false;
  bool estimate_ = true;
  bool attached_ = false;
  bool keyboardShown_ = false;
  float lift_ = 0.0f;
  engine::ui::TextField* focused_ = nullptr;
  std::shared_ptr<engine::ui::ScheduledItem> check_;
  engine::ui::StyleTranslate savedTranslate_;
  engine::ui::StyleLength savedMargin_;
  engine::Event<bool> shown_;
};

}  // namespace velmora
