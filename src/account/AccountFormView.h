#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "ui/screens/ScreenView.h"

namespace velmora {

// What the account forms share: their texts in the forms' table, the error
// label, and the buttons and fields they listen to while enabled (let go
// when disabled or enabled again).
class AccountFormView : public ScreenView {
 public:
  static constexpr std::string_view kTable = "AccountForms";
  static constexpr std::string_view kInvalidClass = "form-field--invalid";
  // An element's name and the key of its text.
  using TextKey = std::pair<std::string_view, std::string_view>;

  void OnDisable() override;

  // Shows the text in the error label; an empty text hides it.
  void ShowError(const std::string& text);
  std::string ErrorText() const { return error_ ? error_->Text() : std::string(); }
  // The localized text of the key in the forms' table, else the fallback.
  std::string ResolveText(std::string_view key, std::string_view fallback) const;

 protected:
  // Starts the form's OnEnable: lets go of the last bindings and returns the
  // document's root, its texts set and its error label found; without a
  // document logs that `screen` shows nothing and returns null.
  std::shared_ptr<engine::ui::VisualElement> EnableForm(std::string_view screen, std::span<const TextKey> texts,
                                                        std::string_view errorLabel);
  void Bind(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action);
  void OnValueChanged(const std::shared_ptr<engine::ui::TextField>& field,
                      std::function<void(engine::ui::ChangeEvent<std::string>&)> callback);
  // Lets go of every button and field binding.
  virtual void Unbind();

  static std::string Value(const std::shared_ptr<engine::ui::TextField>& field);
  static void MarkInvalid(const std::shared_ptr<engine::ui::TextField>& field, bool invalid);

 private:
  std::shared_ptr<engine::ui::Label> error_;
  struct Binding {
    std::shared_ptr<engine::ui::Button> button;
    engine::EventToken token;
  };
  std::vector<Binding> bindings_;
  std::vector<std::pair<std::shared_ptr<engine::ui::TextField>, engine::ui::CallbackId>> fieldCallbacks_;
};

}  // namespace velmora
