#include "account/PasswordResetRequestView.h"

#include "account/SignUpFormValidator.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/ui/TextElement.h"

namespace velmora {

void PasswordResetRequestView::OnEnable() {
  ScreenView::OnEnable();
  Unbind();
  auto root = DocumentRoot();
  if (!root) {
    engine::Debug::LogError("The password reset screen has no UI document; nothing can be shown.");
    return;
  }
  email_ = root->Q<engine::ui::TextField>(Names::EmailField);
  send_ = root->Q<engine::ui::Button>(Names::SendButton);
  error_ = root->Q<engine::ui::Label>(Names::ErrorLabel);
  for (const auto& [name, key] : kTexts) {
    if (auto element = root->Q<engine::ui::TextElement>(name)) element->SetText(ResolveText(key, element->Text()));
  }
  if (email_) {
    fieldCallback_ = email_->RegisterValueChangedCallback([this](engine::ui::ChangeEvent<std::string>&) {
      ShowError({});
      UpdateSend();
    });
  }
  Bind(send_, [this] { ResetRequested.Invoke(engine::text::Trim(email_ ? email_->Value() : std::string())); });
  Bind(root->Q<engine::ui::Button>(Names::BackButton), [this] { BackRequested.Invoke(); });
  UpdateSend();
}

void PasswordResetRequestView::OnDisable() {
  Unbind();
  ScreenView::OnDisable();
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

void PasswordResetRequestView::ShowError(const std::string& text) {
  if (!error_) return;
  error_->SetText(text);
  error_->Style().display = text.empty() ? engine::ui::DisplayStyle::None : engine::ui::DisplayStyle::Flex;
}

std::string PasswordResetRequestView::ResolveText(std::string_view key, std::string_view fallback) const {
  if (!Localization()) return std::string(fallback);
  auto text = Localization()->GetText(key, kTable);
  if (engine::text::IsBlank(text) || text == key) return std::string(fallback);
  return text;
}

void PasswordResetRequestView::Bind(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action) {
  if (!button) return;
  bindings_.push_back({button, button->Clicked().Add(std::move(action))});
}

void PasswordResetRequestView::Unbind() {
  for (auto& binding : bindings_) binding.button->Clicked().Remove(binding.token);
  bindings_.clear();
  if (email_) email_->UnregisterValueChangedCallback(fieldCallback_);
}

}  // namespace velmora
