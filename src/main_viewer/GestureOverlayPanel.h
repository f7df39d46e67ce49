#pragma once

#include <memory>
#include <string_view>

namespace engine::ui {
class Button;
class Label;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// The gesture tutorial's card over the viewer: a step with its counter,
// title, text and progress bar, then the completion with its done button.
class GestureOverlayPanel {
 public:
  struct Elements {
    std::shared_ptr<engine::ui::VisualElement> overlay, step, fill;
    std::shared_ptr<engine::ui::Label> counter, title, text, percent;
    std::shared_ptr<engine::ui::Button> close, done;
  };

  void Attach(Elements elements) { e_ = std::move(elements); }

  void Open(std::string_view closeText);
  void ShowStep(std::string_view counter, std::string_view title, std::string_view text);
  void ShowComplete(std::string_view title, std::string_view text, std::string_view doneText);
  void SetProgress(float fraction);
  void Close();

 private:
  Elements e_;
};

}  // namespace velmora
