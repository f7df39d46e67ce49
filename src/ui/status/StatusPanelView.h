#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "ui/localization/BuiltInText.h"
#include "ui/screens/ScreenView.h"
#include "ui/status/IStatusPanel.h"
#include "ui/status/StatusPanelMode.h"

namespace engine::ui {
class Button;
class Label;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// The status panel: a notice with an icon, a title, a text and a button that
// closes it, and a second button when the notice offers an action. Texts the
// caller gives stay as given; the mode's own texts follow the language (they
// are resolved again on every language change). Each mode has its own icon
// glyph and class (success, information, error, no connection); the error
// mode also puts the error class on the card.
class StatusPanelView : public ScreenView {
 public:
  static constexpr std::string_view TitleLabelName = "status-title";
  static constexpr std::string_view TextLabelName = "status-text";
  static constexpr std::string_view ButtonName = "status-button";
  static constexpr std::string_view ActionButtonName = "status-action";
  static constexpr std::string_view IconGlyphName = "status-icon-glyph";
  static constexpr std::string_view CardClass = "status-panel__card";
  static constexpr std::string_view IconClass = "status-panel__icon";
  static constexpr std::string_view CardErrorClass = "status-panel__card--error";
  static constexpr std::string_view IconErrorClass = "status-panel__icon--error";
  static constexpr std::string_view IconSuccessClass = "status-panel__icon--success";
  static constexpr std::string_view IconNoConnectionClass = "status-panel__icon--no-connection";
  // The glyph in the icon for a mode.
  static std::string_view IconGlyphFor(StatusPanelMode mode);

  static const BuiltInText& DefaultTitleFor(StatusPanelMode mode);
  static const BuiltInText& DefaultTextFor(StatusPanelMode mode);
  static const BuiltInText& ButtonCaption();

  // The mode with its own texts.
  void ShowMode(StatusPanelMode mode);
  // The current mode's own texts.
  void ShowDefaultTexts();
  void ShowMessage(std::string_view text, std::optional<std::string> title = std::nullopt);
  void ShowError(std::string_view text, std::optional<std::string> title = std::nullopt,
                 std::optional<StatusAction> action = std::nullopt);
  void ShowSuccess(std::string_view text);
  void HidePanel();

  StatusPanelMode Mode() const { return mode_; }
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void Show();
  void ShowWithText(StatusPanelMode mode, std::string_view text, std::optional<std::string> title,
                    std::optional<StatusAction> action = std::nullopt);
  void BindElements();
  void RefreshTexts();
  void ApplyModeClasses();
  void RunAction();
  static int ModeIndex(StatusPanelMode mode);

  std::shared_ptr<engine::ui::VisualElement> root_;
  std::shared_ptr<engine::ui::VisualElement> card_;
  std::shared_ptr<engine::ui::VisualElement> icon_;
  std::shared_ptr<engine::ui::Label> title_;
  std::shared_ptr<engine::ui::Label> text_;
  std::shared_ptr<engine::ui::Button> button_;
  std::shared_ptr<engine::ui::Button> actionButton_;
  std::shared_ptr<engine::ui::Label> glyph_;
  StatusPanelMode mode_ = StatusPanelMode::NoConnection;
  std::optional<std::string> customTitle_;
  std::optional<std::string> customText_;
  std::optional<StatusAction> action_;
  engine::EventToken themeToken_;
  engine::EventToken clickToken_;
  std::shared_ptr<engine::ui::Button> clickBoundTo_;
  engine::EventToken actionToken_;
  std::shared_ptr<engine::ui::Button> actionBoundTo_;
  bool languageBound_ = false;
};

}  // namespace velmora
