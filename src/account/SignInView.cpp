#include "account/SignInView.h"

#include "account/AccountTexts.h"
#include "engine/core/Debug.h"

namespace velmora {

void SignInView::OnEnable() {
  ScreenView::OnEnable();
  Unbind();
  auto root = DocumentRoot();
  if (!root) {
    engine::Debug::LogError("The sign-in screen has no UI document; nothing can be shown.");
    return;
  }
  email_ = root->Q<engine::ui::TextField>(Names::EmailField);
  password_ = root->Q<engine::ui::TextField>(Names::PasswordField);
  if (password_) password_->SetIsPasswordField(true);
  error_ = root->Q<engine::ui::Label>(Names::ErrorLabel);
  AccountTexts::LocalizeByNames(root.get(), Localization(), kTexts);
  Bind(Names::SubmitButton, [this] {
    EmailSignInSubmitted.Invoke(email_ ? email_->Value() : std::string(),
                                password_ ? password_->Value() : std::string());
  });
  Bind(Names::BrowserButton, [this] { BrowserSignInClicked.Invoke(); });
  Bind(Names::PkceButton, [this] { PkceSignInClicked.Invoke(); });
  Bind(Names::ForgotButton, [this] { ForgotPasswordClicked.Invoke(); });
  Bind(Names::RegisterButton, [this] { RegisterClicked.Invoke(); });
  Bind(Names::BackButton, [this] { BackClicked.Invoke(); });
  Bind(Names::SupportButton, [this] { SupportClicked.Invoke(); });
  ShowError(pendingError_);
}

void SignInView::OnDisable() {
  Unbind();
  ScreenView::OnDisable();
}

void SignInView::Bind(std::string_view name, std::function<void()> action) {
  auto root = DocumentRoot();
  auto button = root ? root->Q<engine::ui::Button>(name) : nullptr;
  if (!button) return;
  bindings_.push_back({button, button->Clicked().Add(std::move(action))});
}

void SignInView::Unbind() {
  for (auto& binding : bindings_) binding.button->Clicked().Remove(binding.token);
  bindings_.clear();
}

void SignInView::ShowError(const std::string& text) {
  pendingError_ = text;
  if (!error_) return;
  error_->SetText(text);
  error_->Style().display = text.empty() ? engine::ui::DisplayStyle::None : engine::ui::DisplayStyle::Flex;
}

}  // namespace velmora
