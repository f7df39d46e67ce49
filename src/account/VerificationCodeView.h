#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "account/AccountFormView.h"
#include "account/VerificationCodeInput.h"
#include "engine/core/Event.h"

namespace velmora {

// The four-digit e-mail code screen: one field takes the typing (only
// digits stay, at most four), four cells show them with a blinking caret
// where the next digit goes while the field has the focus; a full code is
// raised at once, the confirm button raises it again, and the resend button
// stays locked while its countdown runs.
class VerificationCodeView : public AccountFormView {
 public:
  struct Names {
    static constexpr std::string_view CodeField = "code-field";
    static constexpr std::string_view ConfirmButton = "code-confirm";
    static constexpr std::string_view ResendButton = "code-resend";
    static constexpr std::string_view BackButton = "back-button";
    static constexpr std::string_view ErrorLabel = "code-error";
    static constexpr std::string_view DigitPrefix = "code-digit-";
    static constexpr std::string_view CaretPrefix = "code-caret-";
    static constexpr std::string_view TitleLabel = "code-title";
  };
  static constexpr std::array<TextKey, 4> kTexts = {{
      {Names::TitleLabel, "forms.code.title"},
      {"code-subtitle", "forms.code.subtitle"},
      {"code-hint", "forms.code.hint"},
      {Names::ConfirmButton, "forms.code.confirm"},
  }};
  // The caret's half period: it shows and hides every 0.5 s.
  static constexpr float kCaretBlinkSeconds = 0.5f;
  // The avoider moves the panel by translation here.
  static constexpr int kKeyboardMoveMode = 1;

  engine::Event<const std::string&> CodeSubmitted;
  engine::Event<> ResendRequested;
  engine::Event<> BackRequested;

  void OnEnable() override;
  void OnDisable() override;
  void LocalizeViewRoot() override;

  void Show();
  void Hide();
  // Locks the resend button for a minute; its texts are the keys' texts of
  // this screen's table (else the fallbacks) and follow a language change.
  void StartResendCountdown(std::string_view templateKey, std::string_view templateFallback,
                            std::string_view captionKey, std::string_view captionFallback);
  void StopResendCountdown() { countdown_.Stop(); }
  // The resend button usable now, with its caption.
  void ReadyResend(const std::string& caption);
  // The field's text as the user typed or pasted it.
  void TypeCode(const std::string& text);
  // Shows the caret cell where the next digit goes while the caret is on
  // (focused field, the blink's visible phase, fewer than four digits).
  void UpdateCaret();
  bool IsCaretOn() const;

 private:
  void OnCodeChanged(const std::string& value);
  void OnFocus(bool focused);
  engine::Routine CaretBlinkRoutine();
  void StopCaret();
  void ShowDigits();
  void Unbind() override;

  std::shared_ptr<engine::ui::TextField> field_;
  std::shared_ptr<engine::ui::Button> confirm_, resend_, back_;
  std::array<std::shared_ptr<engine::ui::Label>, VerificationCodeInput::kCodeLength> digits_;
  std::array<std::shared_ptr<engine::ui::VisualElement>, VerificationCodeInput::kCodeLength> carets_;
  bool focused_ = false;
  bool caretPhase_ = false;
  engine::CoroutineHandle blink_;
  VerificationCodeInput input_;
  ResendCountdown countdown_;
  // The countdown's template and caption: key and fallback of each.
  std::array<std::string, 4> countdownTexts_;
  engine::EventSubscription submitted_;
};

}  // namespace velmora
