#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "ui/localization/BuiltInText.h"
#include "ui/status/ConfirmQuestion.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace velmora {

// The yes/no confirmation dialog with its own localized title, text and
// captions, or those of the question asked (its blank texts keep the
// dialog's own). A question is answered once: by the confirming button (true), the
// other button (false), or false when the dialog goes away unanswered or a
// new question replaces it.
class ConfirmDialogView : public ScreenView {
 public:
  static constexpr std::string_view TitleLabelName = "confirm-title";
  static constexpr std::string_view TextLabelName = "confirm-text";
  static constexpr std::string_view YesButtonName = "confirm-yes";
  static constexpr std::string_view NoButtonName = "confirm-no";

  static const BuiltInText& Title();
  static const BuiltInText& Text();
  static const BuiltInText& YesCaption();
  static const BuiltInText& NoCaption();

  // Shows the dialog and completes with the answer.
  engine::Task<bool> AskAsync(ConfirmQuestion question = {});
  bool IsAsking() const { return pending_ != nullptr; }
  // What the buttons do (also for tests and the keyboard).
  void Answer(bool confirmed);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BindElements();
  void RefreshTexts();

  std::shared_ptr<engine::ui::Label> title_;
  std::shared_ptr<engine::ui::Label> text_;
  std::shared_ptr<engine::ui::Button> yes_;
  std::shared_ptr<engine::ui::Button> no_;
  std::shared_ptr<engine::TaskCompletionSource<bool>> pending_;
  ConfirmQuestion question_;
  bool languageBound_ = false;
};

}  // namespace velmora
