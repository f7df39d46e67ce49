// Feedback lines by score band, their translations and the fallback.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "quiz/QuizFeedbackMessages.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"

namespace velmora {
namespace {

// Fills a fake localisation with numbered lines for three score bands and checks which of them
// QuizFeedbackMessages keeps and what it answers for a percentage. Both tests build the messages
// on the shared localization_, so texts and language can change afterwards and show in later
// answers.
class QuizFeedbackMessagesTest : public testing::EngineTest {
 protected:
  QuizFeedbackMessagesTest() {
    auto& en = localization_->texts["en"];
    en["quiz.feedback.low.1"] = "low one";
    en["quiz.feedback.low.3"] = "  low three ";
    en["quiz.feedback.low.4"] = " todo ";              // a placeholder
    en["quiz.feedback.low.5"] = "quiz.feedback.low.5";  // the key itself
    en["quiz.feedback.middle.26"] = "middle last";
    en["quiz.feedback.middle.27"] = "beyond the band";
    en["quiz.feedback.top.1"] = "top one";
    localization_->texts["ru"]["quiz.feedback.low.1"] = "низко";
  }
  std::shared_ptr<testing::FakeLocalization> localization_ = std::make_shared<testing::FakeLocalization>();
  std::shared_ptr<testing::RecordingLog> log_ = std::make_shared<testing::RecordingLog>();
};

TEST_F(QuizFeedbackMessagesTest, EachScoreFallsIntoItsBand) {
  QuizFeedbackMessages messages(localization_, log_);
  // Number 2 is missing and 3 is still read, with its spaces kept; the placeholder and the text
  // equal to its key are dropped.
  EXPECT_EQ(messages.LowBand(), (std::vector<std::string>{"low one", "  low three "}));
  EXPECT_EQ(messages.MiddleBand(), (std::vector<std::string>{"middle last"}));
  // The bands meet at 40 and 80, each edge belonging to the upper band; -5 counts as low, 250 and
  // NAN as top.
  struct Case {
    float percent;
    std::vector<std::string> allowed;
  } cases[] = {
      {0, messages.LowBand()},       {39.99f, messages.LowBand()}, {-5, messages.LowBand()},
      {40, {"middle last"}},         {79.99f, {"middle last"}},    {80, {"top one"}},
      {250, {"top one"}},            {NAN, {"top one"}},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 5; ++i) {
      auto line = messages.GetMessage(c.percent);
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), line), c.allowed.end()) << c.percent << ": " << line;
    }
  }
  EXPECT_TRUE(log_->Warnings().empty());
}

TEST_F(QuizFeedbackMessagesTest, AnEmptyBandFallsBackByLanguageAndALanguageChangeRefills) {
  QuizFeedbackMessages messages(localization_, log_);
  localization_->texts["en"].erase("quiz.feedback.top.1");
  // The text was erased behind the object's back, so the bands are refilled by hand; after
  // SetLanguage below no such call is needed.
  messages.RebuildBands();
  EXPECT_EQ(messages.GetMessage(90), QuizFeedbackMessages::FallbackOther);
  localization_->SetLanguage("ru");
  EXPECT_EQ(messages.GetMessage(10), "низко");
  EXPECT_EQ(messages.GetMessage(90), QuizFeedbackMessages::FallbackRussian);
  EXPECT_EQ(log_->Warnings().size(), 2u);
  localization_->texts["ru"]["quiz.feedback.fallback"] = "общая строка";
  // A translated fallback wins over the built-in Russian one and is found without a rebuild.
  EXPECT_EQ(messages.GetMessage(90), "общая строка");
}

}  // namespace
}  // namespace velmora
