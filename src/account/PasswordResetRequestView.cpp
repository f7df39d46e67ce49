#include "account/PasswordResetRequestView.h"

#include "account/SignUpFormValidator.h"
#include "engine/core/Text.h"

namespace velmora {

void PasswordResetRequestView::OnEnable() {
  auto root = EnableForm("password reset", kTexts, Names::ErrorLabel);
  if (!root) return;
  email_ = root->Q<engine::ui::TextField>(Names::EmailField);
  send_ = root->Q<engine::ui::Button>(Names::SendButton);
  OnValueChanged(email_, [this](engine::ui::ChangeEvent<std::string>&) {
    ShowError({});
    UpdateSend();
  });
  Bind(send_, [this] { ResetRequested.Invoke(engine::text::Trim(email_ ? email_->Value() : std::string())); });
  Bind(root->Q<engine::ui::Button>(Names::BackButton), [this] { BackRequested.Invoke(); });
  UpdateSend();
}

void PasswordResetRequestView::Show() {
  ShowScreenView();
  if (email_) email_->SetValueWithoutNotify({});
  ShowError({});
  UpdateSend();
}

void PasswordResetRequestView::UpdateSend() {
  // Matched as typed: an address with blanks round it is not sent.
  if (send_) send_->SetEnabled(SignUpFormValidator::IsValidEmail(email_ ? email_->Value() : std::string()));
}

}  // namespace velmora
