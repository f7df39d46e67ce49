/*
 * Runs the form that asks for the address of a password reset. OnEnable looks up the controls and
 * connects them; after that each edit clears the old error, updates the placeholder and decides
 * anew whether sending is possible. A click on the send button passes the trimmed address on
 * through ResetRequested, and the request itself is left to the handler.
 */
#include "account/PasswordResetRequestView.h"

#include "account/SignUpFormValidator.h"
#include "engine/core/Text.h"

namespace velmora {

void PasswordResetRequestView::OnEnable() {
  auto root = EnableForm("password reset", kTexts, Names::ErrorLabel, Names::TitleLabel);
  if (!root) return;
  email_ = root->Q<engine::ui::TextField>(Names::EmailField);
  send_ = root->Q<engine::ui::Button>(Names::SendButton);
  placeholder_ = FindPlaceholder(*root, Names::EmailPlaceholder, email_);
  ApplyTexts();
  OnValueChanged(email_, [this](engine::ui::ChangeEvent<std::string>& event) {
    UpdatePlaceholder(placeholder_, event.NewValue());
    ShowError({});
    UpdateSend();
  });
  Bind(send_, [this] { ResetRequested.Invoke(engine::text::Trim(email_ ? email_->Value() : std::string())); });
  Bind(root->Q<engine::ui::Button>(Names::BackButton), [this] { BackRequested.Invoke(); });
  SetupKeyboardAvoider(root, {email_}, kKeyboardOffset);
  // The change callback has not run for text that is already in the field, so the button and the
  // placeholder are set once by hand.
  UpdateSend();
  UpdatePlaceholder(placeholder_, Value(email_));
}

void PasswordResetRequestView::Show() {
  ShowForm();
  // This silent write skips the change callback, which is why the button and the placeholder are
  // updated explicitly below.
  if (email_) email_->SetValueWithoutNotify({});
  ApplyTexts();
  UpdateSend();
  ScheduleRefresh([this] { UpdatePlaceholder(placeholder_, Value(email_)); });
}

void PasswordResetRequestView::ApplyTexts() {
  SetPlaceholderText(placeholder_, kPlaceholderKey, kSharedPlaceholderKey, "name@example.org");
}

void PasswordResetRequestView::UpdateSend() {
  // An address typed or pasted with blanks round it is checked (and sent)
  // without them.
  if (send_) send_->SetEnabled(SignUpFormValidator::IsValidEmail(engine::text::Trim(Value(email_))));
}

}  // namespace velmora
