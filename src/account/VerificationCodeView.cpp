/*
 * Shows the code as separate digit labels with a blinking caret, while one text field takes the
 * actual input. A change of the field passes through input_, which filters it, and ShowDigits then
 * redraws the labels, the confirm button and the caret from that result. OnEnable looks up the
 * elements and connects them; hiding or disabling the view stops the countdown and the caret.
 */
#include "account/VerificationCodeView.h"

#include <algorithm>

#include "engine/ui/TextElement.h"

namespace velmora {

void VerificationCodeView::OnEnable() {
  auto root = EnableForm("verification code", kTexts, Names::ErrorLabel, Names::TitleLabel);
  if (!root) return;
  field_ = root->Q<engine::ui::TextField>(Names::CodeField);
  confirm_ = root->Q<engine::ui::Button>(Names::ConfirmButton);
  resend_ = root->Q<engine::ui::Button>(Names::ResendButton);
  back_ = root->Q<engine::ui::Button>(Names::BackButton);
  for (int i = 0; i < VerificationCodeInput::kCodeLength; ++i) {
    digits_[i] = root->Q<engine::ui::Label>(std::string(Names::DigitPrefix) + std::to_string(i));
    carets_[i] = root->Q(std::string(Names::CaretPrefix) + std::to_string(i));
  }
  focused_ = field_ && field_->HasFocus();
  submitted_ = input_.CodeSubmitted().Subscribe([this](const std::string& code) { CodeSubmitted.Invoke(code); });
  OnValueChanged(field_, [this](engine::ui::ChangeEvent<std::string>& event) { OnCodeChanged(event.NewValue()); });
  Bind(confirm_, [this] {
    // The button raises the view's event directly, past the once-only rule of input_, so an
    // unchanged code can be sent again after a refusal.
    if (input_.IsComplete()) CodeSubmitted.Invoke(input_.DigitAt(0) + input_.DigitAt(1) + input_.DigitAt(2) +
                                                  input_.DigitAt(3));
  });
  Bind(resend_, [this] { ResendRequested.Invoke(); });
  Bind(back_, [this] { BackRequested.Invoke(); });
  OnFocusChanged(field_, [this](bool focused) { OnFocus(focused); });
  SetupKeyboardAvoider(root, {field_}, 0.0f, kKeyboardMoveMode);
  ShowDigits();
}

void VerificationCodeView::OnDisable() {
  countdown_.Stop();
  StopCaret();
  AccountFormView::OnDisable();
}

void VerificationCodeView::Show() {
  ShowForm();
  input_.Reset();
  // Cleared without an event, because input_ has just been reset and ShowDigits redraws below.
  if (field_) field_->SetValueWithoutNotify({});
  focused_ = false;
  ShowDigits();
}

void VerificationCodeView::Hide() {
  countdown_.Stop();
  StopCaret();
  HideScreenView();
}

void VerificationCodeView::OnFocus(bool focused) {
  focused_ = focused;
  if (!focused) {
    StopCaret();
    return;
  }
  if (!blink_.IsRunning()) {
    caretPhase_ = true;
    blink_ = StartCoroutine(CaretBlinkRoutine());
  }
  UpdateCaret();
}

engine::Routine VerificationCodeView::CaretBlinkRoutine() {
  while (true) {
    caretPhase_ = !caretPhase_;
    UpdateCaret();
    co_yield engine::WaitForSeconds{kCaretBlinkSeconds};
  }
}

void VerificationCodeView::StopCaret() {
  if (blink_.IsRunning()) StopCoroutine(blink_);
  blink_ = {};
  caretPhase_ = false;
  UpdateCaret();
}

bool VerificationCodeView::IsCaretOn() const {
  return focused_ && caretPhase_ && input_.DigitCount() < VerificationCodeInput::kCodeLength;
}

void VerificationCodeView::UpdateCaret() {
  const bool on = IsCaretOn();
  // The caret stands in the next free slot: two digits put it at index 2. The clamp keeps the
  // index inside the array for a full code, when IsCaretOn is false anyway.
  const int at = std::clamp(input_.DigitCount(), 0, VerificationCodeInput::kCodeLength - 1);
  for (int i = 0; i < VerificationCodeInput::kCodeLength; ++i) {
    if (!carets_[i]) continue;
    carets_[i]->Style().display = on && i == at ? engine::ui::DisplayStyle::Flex : engine::ui::DisplayStyle::None;
  }
}

void VerificationCodeView::OnCodeChanged(const std::string& value) {
  // Typing "12a34" keeps "1234" and raises it here. SetValue then re-enters with "1234", where
  // kept equals value, so the recursion ends after one round.
  const auto kept = input_.OnValueChanged(value);
  // Writing back the filtered text raises a second change; the input
  // raises a complete code only once.
  if (field_ && kept != value) field_->SetValue(kept);
  ShowDigits();
}

void VerificationCodeView::TypeCode(const std::string& text) {
  if (field_) {
    field_->SetValue(text);
  } else {
    OnCodeChanged(text);
  }
}

void VerificationCodeView::ShowDigits() {
  for (int i = 0; i < VerificationCodeInput::kCodeLength; ++i) {
    if (digits_[i]) digits_[i]->SetText(input_.DigitAt(i));
  }
  if (confirm_) confirm_->SetEnabled(input_.IsComplete());
  UpdateCaret();
}

void VerificationCodeView::StartResendCountdown(std::string_view templateKey, std::string_view templateFallback,
                                                std::string_view captionKey, std::string_view captionFallback) {
  // Keys and fallbacks are stored, not just the resolved texts, so LocalizeViewRoot can resolve
  // them again in another language.
  countdownTexts_ = {std::string(templateKey), std::string(templateFallback), std::string(captionKey),
                     std::string(captionFallback)};
  // The callback holds the button weakly: a tick that comes after the button is gone does nothing
  // and does not keep it alive.
  countdown_.Start(ResolveText(countdownTexts_[0], countdownTexts_[1]), ResolveText(countdownTexts_[2], countdownTexts_[3]),
                   [weak = std::weak_ptr<engine::ui::Button>(resend_)](const std::string& text, bool enabled) {
    if (auto button = weak.lock()) {
      button->SetText(text);
      button->SetEnabled(enabled);
    }
  });
}

void VerificationCodeView::ReadyResend(const std::string& caption) {
  if (!resend_) return;
  resend_->SetText(caption);
  resend_->SetEnabled(true);
}

void VerificationCodeView::LocalizeViewRoot() {
  AccountFormView::LocalizeViewRoot();
  // An empty first key means that no countdown was started yet, so there is no caption to
  // translate.
  if (countdownTexts_[0].empty()) return;
  const std::string caption = ResolveText(countdownTexts_[2], countdownTexts_[3]);
  if (countdown_.IsRunning()) {
    // A running countdown picks up the new texts at its next tick; otherwise nothing would refresh
    // the button, so its caption is set directly.
    countdown_.SetTexts(ResolveText(countdownTexts_[0], countdownTexts_[1]), caption);
  } else if (resend_) {
    resend_->SetText(caption);
  }
}

void VerificationCodeView::Unbind() {
  AccountFormView::Unbind();
  // input_ is a member and outlasts the bound elements, so its subscription is released
  // separately; OnEnable makes a new one.
  submitted_.Reset();
}

}  // namespace velmora
