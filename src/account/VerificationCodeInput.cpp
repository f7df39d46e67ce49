/*
 * Turns raw field text into a code of digits and runs the timed lock of the resend button.
 * OnValueChanged filters the text, recounts it and raises the complete code, with submitted_
 * remembering that this was done. The countdown is a coroutine that shares its state with the
 * owner and stops itself when the generation it was started with is no longer current.
 */
#include "account/VerificationCodeInput.h"

#include "engine/core/Text.h"

namespace velmora {

std::string VerificationCodeInput::Filter(std::string_view value) {
  std::string digits;
  int count = 0;
  for (engine::text::CodePoint cp : engine::text::CodePoints(value)) {
    if (count == kCodeLength) break;
    if (!engine::text::IsDigit(cp.value)) continue;
    // Copies the whole byte slice of the character, so a digit of several bytes stays intact:
    // "12a3456" gives "1234".
    digits.append(value.substr(cp.offset, cp.length));
    ++count;
  }
  return digits;
}

std::string VerificationCodeInput::OnValueChanged(std::string_view value) {
  code_ = Filter(value);
  digitCount_ = 0;
  for ([[maybe_unused]] auto cp : engine::text::CodePoints(code_)) ++digitCount_;
  if (digitCount_ < kCodeLength) {
    submitted_ = false;
  } else if (!submitted_) {
    // Set before the event is raised, so a change made by a handler cannot raise the same code
    // again.
    submitted_ = true;
    codeSubmitted_.Invoke(code_);
  }
  return code_;
}

std::string VerificationCodeInput::DigitAt(int index) const {
  int i = 0;
  for (engine::text::CodePoint cp : engine::text::CodePoints(code_)) {
    if (i++ == index) return code_.substr(cp.offset, cp.length);
  }
  return {};
}

void VerificationCodeInput::Reset() {
  code_.clear();
  digitCount_ = 0;
  submitted_ = false;
}

std::string ResendCountdown::Format(std::string_view templateText, int remainingSeconds) {
  // 65 seconds give "1" for {m} and "05" for {ss}; 60 give "1" and "00". Only the first occurrence
  // of each placeholder is filled.
  std::string seconds = std::to_string(remainingSeconds % 60);
  if (seconds.size() < 2) seconds.insert(0, "0");
  std::string out(templateText);
  auto replace = [&out](std::string_view key, const std::string& value) {
    if (auto at = out.find(key); at != std::string::npos) out.replace(at, key.size(), value);
  };
  replace("{m}", std::to_string(remainingSeconds / 60));
  replace("{ss}", seconds);
  return out;
}

void ResendCountdown::Start(std::string templateText, std::string caption,
                            std::function<void(const std::string&, bool)> show) {
  const auto generation = ++state_->generation;
  state_->running = true;
  // The texts must be in the state before the coroutine starts, since its first step already
  // formats the template.
  SetTexts(std::move(templateText), std::move(caption));
  RunAsync(state_, generation, std::move(show)).Forget();
}

void ResendCountdown::SetTexts(std::string templateText, std::string caption) {
  state_->templateText = std::move(templateText);
  state_->caption = std::move(caption);
}

void ResendCountdown::Stop() {
  ++state_->generation;
  state_->running = false;
}

engine::Task<void> ResendCountdown::RunAsync(std::shared_ptr<State> state, std::uint64_t generation,
                                             std::function<void(const std::string&, bool)> show) {
  for (int remaining = kSeconds; remaining >= 1; --remaining) {
    show(Format(state->templateText, remaining), false);
    co_await engine::Delay(1000);
    // Checked before the state is touched again: a superseded run must not clear the running flag
    // of its successor or call show once more.
    if (state->generation != generation) co_return;
  }
  state->running = false;
  show(state->caption, true);
}

}  // namespace velmora
