#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
class Button;
class Label;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// The self-update screen: a title, a short text, a progress bar, an error
// line and two buttons (update, later). It raises the two clicks and is
// filled through SetProgress and ShowError.
class SelfUpdateView : public ScreenView {
 public:
  static constexpr std::string_view kUpdateButton = "update-button";
  static constexpr std::string_view kLaterButton = "update-later-button";
  static constexpr std::string_view kProgressFill = "update-progress-fill";
  static constexpr std::string_view kErrorLabel = "update-error";
  static constexpr std::string_view kTitleLabel = "update-title";
  static constexpr std::string_view kTextLabel = "update-text";
  static constexpr std::string_view kErrorVisibleClass = "update-error--visible";

  engine::Event<> UpdateClicked;
  engine::Event<> LaterClicked;

  void OnEnable() override;
  void OnDisable() override;
  void LocalizeViewRoot() override;

  // Clamped to 0..1; the fill's width is that share of the bar.
  void SetProgress(float progress);
  void ShowError(std::string_view text);

  float Progress() const { return progress_; }

 private:
  void LookupElements();

  std::shared_ptr<engine::ui::Button> update_;
  std::shared_ptr<engine::ui::Button> later_;
  std::shared_ptr<engine::ui::VisualElement> fill_;
  std::shared_ptr<engine::ui::Label> error_;
  engine::EventToken updateToken_{};
  engine::EventToken laterToken_{};
  float progress_ = 0.0f;
};

}  // namespace velmora
