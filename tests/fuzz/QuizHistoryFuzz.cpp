// The quiz history as the preferences hold it: read by the history store,
// its numbers read the way the results, history and home screens read them,
// and written back.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/logging/ConsoleLogService.h"
#include "engine/core/PreferencesStore.h"
#include "FuzzEngine.h"
#include "quiz/QuizHistoryPresenter.h"
#include "quiz/QuizHistoryStore.h"
#include "quiz/QuizHomeSource.h"
#include "quiz/QuizRecords.h"
#include "quiz/QuizResultsPresenter.h"

namespace {

void CheckPercent(float percent) {
  if (!(percent >= 0.0f && percent <= 100.0f)) __builtin_trap();
  const int rounded = velmora::RoundPercent(percent);
  if (rounded < 0 || rounded > 100) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::FuzzEngine::Get().Clear();
  engine::PlayerPrefs::DeleteAll();
  engine::PlayerPrefs::SetString(QuizHistoryStore::PreferenceKey,
                                 std::string(reinterpret_cast<const char*>(data), size));
  auto store = std::make_shared<QuizHistoryStore>(std::make_shared<ConsoleLogService>());

  const auto results = store->RecentResults(INT_MAX);
  for (const auto& result : results) {
    CheckPercent(result.GetResultPercent());
    CheckPercent(QuizProgress(result.Correct, result.Total).Percent);
    (void)QuizResultsPresenter::FormatScore(result.Correct, result.Total);
    (void)QuizResultsPresenter::FormatDuration(result.ElapsedSeconds);
  }
  for (std::int64_t offset : {-50'400, 0, 50'400}) {
    for (const auto& day : QuizHistoryPresenter::DailyAverages(results, offset)) {
      if (!(day.value >= 0.0f && day.value <= 1.0f) || day.label.size() != 5) __builtin_trap();
    }
  }
  for (const auto& quiz : store->GetQuizSets()) {
    CheckPercent(quiz.GetCorrectPercent());
    (void)QuizHomeSource::Describe(quiz);
  }

  // What was read is written back, and the preferences with it.
  if (!results.empty()) store->SaveQuizResult(results.front());
  if (auto latest = store->GetLatestQuizSet()) store->SaveQuizSet(*latest);
  store->DeleteQuizSet("no such quiz");
  if (!engine::PlayerPrefs::Save()) __builtin_trap();
  return 0;
}
