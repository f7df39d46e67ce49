#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Task.h"

namespace velmora {

// What the verification code field does with typed or pasted text: only
// Unicode decimal digits stay, at most four of them (counted as characters,
// never cut inside one). A complete code is raised once; removing a digit
// re-arms it.
class VerificationCodeInput {
 public:
  static constexpr int kCodeLength = 4;

  // The digits of `value`, the first four at most.
  static std::string Filter(std::string_view value);
  // The filtered value (the field shows it); raises CodeSubmitted when it is
  // complete and was not raised yet.
  std::string OnValueChanged(std::string_view value);
  // The digit at `index` (0..3), empty when the code is shorter.
  std::string DigitAt(int index) const;
  int DigitCount() const { return digitCount_; }
  bool IsComplete() const { return digitCount_ == kCodeLength; }
  void Reset();

  engine::Event<const std::string&>& CodeSubmitted() { return codeSubmitted_; }

 private:
  std::string code_;
  int digitCount_ = 0;
  bool submitted_ = false;
  engine::Event<const std::string&> codeSubmitted_;
};

// The lock on the resend button: 60 s after Start it is usable again; while
// it runs the caption is the template with minutes and seconds ("{0}:{1:00}"
// style, filled as m and ss). Runs on the engine's clock.
class ResendCountdown {
 public:
  static constexpr int kSeconds = 60;

  // Stops a running countdown and starts a new one; `show(caption, enabled)`
  // is called at once, every second, and with the caption when it ends.
  void Start(std::string templateText, std::string caption, std::function<void(const std::string&, bool)> show);
  void Stop();
  // New texts for a running countdown (a language change), shown from its
  // next second on.
  void SetTexts(std::string templateText, std::string caption);
  bool IsRunning() const { return state_->running; }
  ~ResendCountdown() { Stop(); }

  // The template with {m} and {ss} filled from `remainingSeconds`.
  static std::string Format(std::string_view templateText, int remainingSeconds);

 private:
  struct State {
    std::uint64_t generation = 0;
    bool running = false;
    std::string templateText;
    std::string caption;
  };
  static engine::Task<void> RunAsync(std::shared_ptr<State> state, std::uint64_t generation,
                                     std::function<void(const std::string&, bool)> show);
  // Shared with the running countdown, which ends once its generation is
  // no longer current (a restart, Stop, or this object's end).
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace velmora
