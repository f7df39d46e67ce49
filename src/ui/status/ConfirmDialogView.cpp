/*
 * Asks a yes or no question and hands the answer back as a task. AskAsync stores the question and
 * a completion source in pending_, then activates the object; a button press goes through Answer,
 * which closes the dialog and completes the task. Disabling or destroying the dialog with a
 * question open completes it with false, so a waiting caller isn't left hanging. One question can
 * be open at a time.
 */
#include "ui/status/ConfirmDialogView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/VisualElement.h"

namespace velmora {

const BuiltInText& ConfirmDialogView::Title() {
  static const BuiltInText text{"confirm.title", "Вы уверены?", "Are you sure?"};
  return text;
}
const BuiltInText& ConfirmDialogView::Text() {
  static const BuiltInText text{"confirm.text", "Подтвердите действие.", "Please confirm this action."};
  return text;
}
const BuiltInText& ConfirmDialogView::YesCaption() {
  static const BuiltInText text{"confirm.yes", "Да", "Yes"};
  return text;
}
const BuiltInText& ConfirmDialogView::NoCaption() {
  static const BuiltInText text{"confirm.no", "Нет", "No"};
  return text;
}

engine::Task<bool> ConfirmDialogView::AskAsync(ConfirmQuestion question) {
  // A question still open is answered "no" before the new one.
  if (pending_) Answer(false);
  question_ = std::move(question);
  auto pending = std::make_shared<engine::TaskCompletionSource<bool>>();
  auto task = pending->GetTask();
  pending_ = pending;
  if (auto object = GetGameObject()) object->SetActive(true);
  // The object can still be inactive here, for instance under an inactive parent; nobody could
  // press a button then, so the answer is false at once.
  if (!IsActiveAndEnabled()) {
    Answer(false);
    return task;
  }
  // If the object was already active, OnEnable did not run again, so the new question's texts have
  // to be put in here.
  BindElements();
  RefreshTexts();
  return task;
}

void ConfirmDialogView::Answer(bool confirmed) {
  // pending_ is emptied before the object is deactivated, because OnDisable answers an open
  // question with false and would turn a yes into a no. The result is set last, so code resumed by
  // it finds the dialog closed and can ask again.
  auto pending = std::move(pending_);
  pending_.reset();
  if (auto object = GetGameObject(); object && object->ActiveSelf()) object->SetActive(false);
  if (pending) pending->TrySetResult(confirmed);
}

void ConfirmDialogView::OnEnable() {
  ScreenView::OnEnable();
  BindElements();
  if (yes_) yes_->Clicked().Add([this] { Answer(true); });
  if (no_) no_->Clicked().Add([this] { Answer(false); });
  if (auto* localization = Localization(); localization && !languageBound_) {
    localization->LanguageChanged().Add(this, &ConfirmDialogView::RefreshTexts);
    languageBound_ = true;
  }
  RefreshTexts();
}

void ConfirmDialogView::OnDisable() {
  if (auto* localization = Localization(); localization && languageBound_) {
    localization->LanguageChanged().Remove(this, &ConfirmDialogView::RefreshTexts);
    languageBound_ = false;
  }
  // The tree goes with the disable; its buttons' handlers go with it.
  yes_.reset();
  no_.reset();
  if (pending_) {
    auto pending = std::move(pending_);
    pending_.reset();
    pending->TrySetResult(false);
  }
  ScreenView::OnDisable();
}

void ConfirmDialogView::OnDestroy() {
  if (pending_) {
    auto pending = std::move(pending_);
    pending_.reset();
    pending->TrySetResult(false);
  }
  ScreenView::OnDestroy();
}

void ConfirmDialogView::BindElements() {
  auto root = DocumentRoot();
  if (!root) return;
  title_ = root->Q<engine::ui::Label>(TitleLabelName);
  text_ = root->Q<engine::ui::Label>(TextLabelName);
  yes_ = root->Q<engine::ui::Button>(YesButtonName);
  no_ = root->Q<engine::ui::Button>(NoButtonName);
}

void ConfirmDialogView::RefreshTexts() {
  auto* localization = Localization();
  // Each field falls back on its own: a question with just a Title shows that title with the
  // built-in text and captions.
  auto pick = [localization](const std::string& asked, const BuiltInText& own) {
    return engine::text::IsBlank(asked) ? own.Resolve(localization) : asked;
  };
  if (title_) title_->SetText(pick(question_.Title, Title()));
  if (text_) text_->SetText(pick(question_.Text, Text()));
  if (yes_) yes_->SetText(pick(question_.Yes, YesCaption()));
  if (no_) no_->SetText(pick(question_.No, NoCaption()));
}

}  // namespace velmora
