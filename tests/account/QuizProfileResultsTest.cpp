// The profile's quiz results over the quiz's results query.
#include <gtest/gtest.h>

#include "account/QuizProfileResults.h"
#include "quiz/QuizRecords.h"

namespace velmora::testing {
namespace {

// Hands out the first results of a list that the test fills, and notes each requested count so
// that the test can check how much was asked for.
class ListedResults final : public IQuizResultsQuery {
 public:
  std::vector<QuizResult> RecentResults(int count) override {
    asked.push_back(count);
    // A negative count becomes 0 before it is turned into an unsigned size, and a count above the
    // list's size is cut to it: 2147483647 asked of two results gives two.
    return {results.begin(), results.begin() + std::min<std::size_t>(results.size(), std::max(count, 0))};
  }
  std::vector<QuizResult> results;
  std::vector<int> asked;
};

TEST(QuizProfileResultsTest, TheResultsScreenGetsTwoArgumentsWithoutAResultAndThreeWithTheNewest) {
  auto listed = std::make_shared<ListedResults>();
  QuizProfileResults profile(listed);
  auto empty = profile.ResultsScreenArguments();
  ASSERT_EQ(empty.Size(), 2u);
  EXPECT_EQ(std::any_cast<QuizProgress>(empty.At(0)).Total, 0);
  // The origin is always the last argument, so it moves from index 1 to 2 once a result is there.
  EXPECT_EQ(std::any_cast<QuizResultsOrigin>(empty.At(1)), QuizResultsOrigin::FromProfile);

  QuizResult newest;
  newest.Id = "newest";
  newest.Correct = 7;
  newest.Total = 10;
  QuizResult older;
  older.Id = "older";
  listed->results = {newest, older};
  EXPECT_EQ(profile.CountResults(), 2);
  auto arguments = profile.ResultsScreenArguments();
  ASSERT_EQ(arguments.Size(), 3u);
  EXPECT_EQ(std::any_cast<QuizProgress>(arguments.At(0)).Solved, 7);
  EXPECT_EQ(std::any_cast<QuizProgress>(arguments.At(0)).Total, 10);
  EXPECT_EQ(std::any_cast<QuizResult>(arguments.At(1)).Id, "newest");
  EXPECT_EQ(std::any_cast<QuizResultsOrigin>(arguments.At(2)), QuizResultsOrigin::FromProfile);
  // Counting asks for everything, while each set of arguments asks only for the newest result.
  EXPECT_EQ(listed->asked, (std::vector<int>{1, 2147483647, 1}));
}

}  // namespace
}  // namespace velmora::testing
