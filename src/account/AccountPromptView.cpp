/*
 * Finds the prompt's two buttons and its texts in the document and, from enabling to disabling,
 * turns a click into opening the sign-in or the registration screen by name.
 */
#include "account/AccountPromptView.h"

#include "account/AccountScreens.h"
#include "account/AccountTexts.h"
#include "engine/ui/UIDocument.h"

namespace velmora {

void AccountPromptView::Awake() {
  ScreenView::Awake();
  EnsureCanvasGroup();
  BindElements();
}

void AccountPromptView::BindElements() {
  auto root = DocumentRoot();
  if (!root) return;
  signInButton_ = root->Q<engine::ui::Button>(kSignInButton);
  registerButton_ = root->Q<engine::ui::Button>(kRegisterButton);
}

void AccountPromptView::OnEnable() {
  ScreenView::OnEnable();
  // Looked up on each enabling as well as in Awake, so the handlers below go to the buttons the
  // document holds now.
  BindElements();
  AccountTexts::LocalizeByNames(DocumentRoot().get(), Localization(), kTexts);
  if (signInButton_) signInToken_ = signInButton_->Clicked().Add([this] { OpenSignIn(); });
  if (registerButton_) registerToken_ = registerButton_->Clicked().Add([this] { OpenRegistration(); });
}

void AccountPromptView::OnDisable() {
  // The token is handed back to the same button object that issued it; a button that was not found
  // got no handler.
  if (signInButton_) signInButton_->Clicked().Remove(signInToken_);
  if (registerButton_) registerButton_->Clicked().Remove(registerToken_);
  ScreenView::OnDisable();
}

void AccountPromptView::OpenSignIn() {
  if (navigation_) navigation_->OpenByName(AccountScreens::SignIn);
}

void AccountPromptView::OpenRegistration() {
  if (navigation_) navigation_->OpenByName(AccountScreens::Registration);
}

}  // namespace velmora
