#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "ui/layout/KeyboardAvoider.h"
#include "ui/navigation/INavigationService.h"
#include "ui/screens/ScreenView.h"

namespace velmora {

// What the account forms share: their texts in the forms' table, the error
// label, the title that slides away while an on-screen keyboard is up, the
// placeholder labels shown over blank fields, the keyboard avoider, and the
// buttons and fields they listen to while enabled (let go when disabled or
// enabled again).
class AccountFormView : public ScreenView {
 public:
  static constexpr std::string_view kTable = "AccountForms";
  static constexpr std::string_view kInvalidClass = "form-field--invalid";
  // The class of a text field's own placeholder label (a child of the field).
  static constexpr std::string_view kPlaceholderClass = "form-placeholder";
  // The class of the panel the keyboard avoider lifts.
  static constexpr std::string_view kKeyboardPanelClass = "form-keyboard-panel";
  // The forms have no close action of their own: a layout's close button goes.
  static constexpr std::string_view kCloseButton = "close-button";
  // The card over a form while a browser sign-in waits for its redirect,
  // with its cancel button.
  static constexpr std::string_view kBrowserWait = "browser-wait";
  static constexpr std::string_view kBrowserWaitText = "browser-wait-text";
  static constexpr std::string_view kBrowserWaitCancel = "browser-wait-cancel";
  // The title's slide while the keyboard is up.
  static constexpr float kTitleSlideOffset = -120.0f;
  static constexpr float kTitleSlideSeconds = 0.18f;
  // When the placeholders are looked at again after a show (the first
  // layout pass may set the fields' values late).
  static constexpr long kPlaceholderRecheckMs = 50;
  // An element's name and the key of its text.
  using TextKey = std::pair<std::string_view, std::string_view>;

  using Deps = engine::Inject<engine::InjectOptional<INavigationService>>;
  void Construct(std::shared_ptr<INavigationService> navigation) { navigation_ = navigation; }

  void OnDisable() override;
  // The tree's texts again (a language change), the texts set in code too.
  void LocalizeViewRoot() override;

  // Shows the text in the error label; an empty text hides it.
  void ShowError(const std::string& text);
  std::string ErrorText() const { return error_ ? error_->Text() : std::string(); }
  // The localized text of the key in the form's table, else the fallback.
  std::string ResolveText(std::string_view key, std::string_view fallback) const;
  // Animated, the title slides and fades in or out; else it takes the end
  // state at once (shown: opaque and in place; hidden: transparent, moved
  // aside).
  void SetTitleVisible(bool visible, bool animated);
  // The card waiting for the browser (nothing in a layout without one).
  void SetBrowserWaitVisible(bool visible);
  bool IsBrowserWaitVisible() const { return waitVisible_; }
  // The waiting card's cancel button.
  engine::Event<> BrowserWaitCancelled;
  // The avoider over the form's fields while enabled (null otherwise).
  const KeyboardAvoider* Avoider() const { return avoider_.get(); }

 protected:
  // The table the form's texts come from.
  virtual std::string_view Table() const { return kTable; }
  // The texts the form sets in code (placeholders, a cleaned title): on
  // enable, show and a language change.
  virtual void ApplyTexts() {}

  // Starts the form's OnEnable: lets go of the last bindings and returns the
  // document's root, its texts bound to their keys, its error label and
  // title found, its close button removed and its section bar (when the
  // layout has one) leading to the sections, the profile's marked; without a document logs that
  // `screen` shows nothing and returns null.
  std::shared_ptr<engine::ui::VisualElement> EnableForm(std::string_view screen, std::span<const TextKey> texts,
                                                        std::string_view errorLabel, std::string_view titleLabel);
  // The show every form starts with: the screen is shown, the error label
  // cleared and the title shown at once.
  void ShowForm();
  void Bind(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action);
  void OnValueChanged(const std::shared_ptr<engine::ui::TextField>& field,
                      std::function<void(engine::ui::ChangeEvent<std::string>&)> callback);
  void OnFocusChanged(const std::shared_ptr<engine::ui::TextField>& field, std::function<void(bool focused)> callback);
  // Lets go of every button and field binding and of the keyboard avoider.
  virtual void Unbind();

  // The label named `name` when the layout has one, else the field's own
  // label of the placeholder class; null when neither exists.
  static std::shared_ptr<engine::ui::Label> FindPlaceholder(engine::ui::VisualElement& root, std::string_view name,
                                                            const std::shared_ptr<engine::ui::TextField>& field);
  // The label shows while the value is blank.
  static void UpdatePlaceholder(const std::shared_ptr<engine::ui::Label>& label, std::string_view value);
  // The key's text, else the fallback key's, else the fallback text; the
  // label keeps its text when all are missing.
  void SetPlaceholderText(const std::shared_ptr<engine::ui::Label>& label, std::string_view key,
                          std::string_view fallbackKey, std::string_view fallbackText);
  // Runs the refresh now, at the document's next update and once more a
  // moment later.
  void ScheduleRefresh(std::function<void()> refresh);
  // Keeps the panel above an on-screen keyboard while one of the fields has
  // the focus (lifting it by the keyboard's share of the screen plus the
  // offset); OnKeyboardShown follows the keyboard. Nothing without a root,
  // a panel or fields.
  void SetupKeyboardAvoider(const std::shared_ptr<engine::ui::VisualElement>& root,
                            std::vector<std::shared_ptr<engine::ui::TextField>> fields, float extraOffset,
                            int moveMode = 0);
  virtual void OnKeyboardShown(bool shown) { SetTitleVisible(!shown, true); }

  static std::string Value(const std::shared_ptr<engine::ui::TextField>& field);
  static void MarkInvalid(const std::shared_ptr<engine::ui::TextField>& field, bool invalid);

 private:
  std::shared_ptr<engine::ui::Label> error_;
  std::shared_ptr<engine::ui::Label> title_;
  std::shared_ptr<engine::ui::VisualElement> wait_;
  bool waitVisible_ = false;
  engine::CoroutineHandle titleSlide_;
  std::unique_ptr<KeyboardAvoider> avoider_;
  struct Binding {
    std::shared_ptr<engine::ui::Button> button;
    engine::EventToken token;
  };
  std::vector<Binding> bindings_;
  std::vector<std::pair<std::shared_ptr<engine::ui::VisualElement>, engine::ui::CallbackId>> fieldCallbacks_;
  std::weak_ptr<INavigationService> navigation_;
  // The tree the section bar was installed in (a new tree gets it again).
  std::weak_ptr<engine::ui::VisualElement> navBarRoot_;
};

}  // namespace velmora
