#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "quiz/IQuizFeedbackMessages.h"
#include "ui/localization/ILocalizationService.h"

namespace velmora {

// Feedback lines in three score bands (below 40, below 80, the rest, NaN
// included), read from numbered keys of the quiz table in the current
// language and refilled when the language changes; one line of the band is
// picked at random per request.
class QuizFeedbackMessages : public IQuizFeedbackMessages {
 public:
  static constexpr std::string_view LowPrefix = "quiz.feedback.low.";
  static constexpr std::string_view MiddlePrefix = "quiz.feedback.middle.";
  static constexpr std::string_view TopPrefix = "quiz.feedback.top.";
  static constexpr int LowKeys = 27;
  static constexpr int MiddleKeys = 26;
  static constexpr int TopKeys = 21;
  static constexpr std::string_view FallbackKey = "quiz.feedback.fallback";
  static constexpr std::string_view FallbackRussian = "Хорошая работа! Продолжайте тренироваться.";
  static constexpr std::string_view FallbackOther = "Good work! Keep practising.";

  using Deps = engine::Inject<ILocalizationService, ILogService>;
  QuizFeedbackMessages(std::shared_ptr<ILocalizationService> localization, std::shared_ptr<ILogService> log);
  ~QuizFeedbackMessages() override;

  std::string GetMessage(float percent) override;
  void RebuildBands();
  std::string GetFallbackMessage();

  const std::vector<std::string>& LowBand() const { return low_; }
  const std::vector<std::string>& MiddleBand() const { return middle_; }
  const std::vector<std::string>& TopBand() const { return top_; }

 private:
  std::vector<std::string>& BandFor(float percent);
  void Fill(std::vector<std::string>& band, std::string_view prefix, int count);
  bool IsUsable(const std::string& text, std::string_view key) const;

  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<ILogService> log_;
  std::vector<std::string> low_;
  std::vector<std::string> middle_;
  std::vector<std::string> top_;
  engine::EventToken languageToken_;
};

}  // namespace velmora
