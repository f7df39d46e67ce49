/*
 * Shows the closing message of a reset and passes its button's click on as ContinueClicked. The
 * button is looked up and bound on enable and released on disable, while the texts are applied on
 * enable and again with each Show.
 */
#include "account/PasswordChangedView.h"

#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/ui/TextElement.h"

namespace velmora {

void PasswordChangedView::OnEnable() {
  ScreenView::OnEnable();
  // Enabling twice without a disable would otherwise leave two handlers on the same button, and
  // one click would be reported twice.
  if (continue_) continue_->Clicked().Remove(token_);
  continue_.reset();
  auto root = DocumentRoot();
  if (!root) {
    engine::Debug::LogError("The password-changed screen has no UI document; nothing can be shown.");
    return;
  }
  continue_ = root->Q<engine::ui::Button>(Names::ContinueButton);
  ApplyTexts();
  if (continue_) token_ = continue_->Clicked().Add([this] { ContinueClicked.Invoke(); });
}

void PasswordChangedView::OnDisable() {
  if (continue_) continue_->Clicked().Remove(token_);
  continue_.reset();
  ScreenView::OnDisable();
}

void PasswordChangedView::Show() {
  ApplyTexts();
  ShowScreenView();
}

void PasswordChangedView::ApplyTexts() {
  auto root = DocumentRoot();
  if (!root || !Localization()) return;
  for (const auto& [name, key] : kTexts) {
    auto element = root->Q<engine::ui::TextElement>(name);
    if (!element) continue;
    // A text the table lacks leaves the layout's own in place.
    auto text = Localization()->GetText(key, kTable);
    // A result equal to the key itself, such as "forms.password_changed.message", counts as
    // lacking too.
    if (!engine::text::IsBlank(text) && text != key) element->SetText(text);
  }
}

}  // namespace velmora
