// The stored quizzes in progress and results: caps, order, copies, the
// round trip through the preferences and a damaged document.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "quiz/QuizHistoryPresenter.h"
#include "quiz/QuizHistoryStore.h"
#include "quiz/QuizRecordsService.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"

namespace velmora {
namespace {

// Checks how quizzes in progress and finished results are kept as one JSON document in the
// preferences, from the store up to the records service and the history chart. Tests change data
// through a store or the service, then read it back from the same store, from a second store on
// the same preferences, or after RestartEngine, which shows what was really written. The last
// tests need no engine: they feed extreme counts and times to the percentage, rounding and daily
// average code. This helper builds a minimal result, by default one right answer out of two.
QuizResult Result(const std::string& id, std::int64_t finished, int correct = 1, int total = 2) {
  QuizResult result;
  result.Id = id;
  result.FinishedTicks = finished;
  result.Correct = correct;
  result.Total = total;
  return result;
}

class QuizHistoryStoreTest : public testing::EngineTest {
 protected:
  // A new store knows just what the preferences hold, so a test makes a second one to check what
  // the first has written.
  std::unique_ptr<QuizHistoryStore> NewStore() { return std::make_unique<QuizHistoryStore>(log_); }
  std::shared_ptr<testing::RecordingLog> log_ = std::make_shared<testing::RecordingLog>();
};

TEST_F(QuizHistoryStoreTest, ResultsStayNewestFirstAndTheOldestGoesBeyond365) {
  // 364 results stored out of order in one document (every save writes the
  // whole preferences file, so 365 saves would be slow), then the last ones
  // through the store: results arrive in any order and stay newest first.
  QuizHistoryRecord stored;
  // 5 and 364 share no factor, so the times are 1000 to 1363 with no repeats, and the strict
  // comparisons below can hold. The first one stored, r363, gets 1000 + 1815 % 364 = 1359, the
  // next 1354.
  for (int i = 363; i >= 0; --i) stored.Results.push_back(Result("r" + std::to_string(i), 1000 + (i * 5) % 364));
  engine::PlayerPrefs::SetString(QuizHistoryStore::PreferenceKey, engine::json::Serialize(stored));
  auto store = NewStore();
  auto all = store->RecentResults(INT_MAX);
  ASSERT_EQ(all.size(), 364u);
  for (std::size_t i = 1; i < all.size(); ++i) ASSERT_GT(all[i - 1].FinishedTicks, all[i].FinishedTicks) << i;
  store->SaveQuizResult(Result("late", 1000 + 364));
  store->SaveQuizResult(Result("middle", 1500));
  all = store->RecentResults(INT_MAX);
  // "late" at 1364 made 365 results, and "middle" at 1500 was one too many. Despite its name,
  // "middle" is now the newest.
  ASSERT_EQ(all.size(), 365u);  // the 366th pushed out the oldest
  EXPECT_EQ(all.front().Id, "middle");
  EXPECT_EQ(all[1].Id, "late");
  EXPECT_EQ(all.back().FinishedTicks, 1001);  // 1000, the oldest, is gone
  for (std::size_t i = 1; i < all.size(); ++i) ASSERT_GT(all[i - 1].FinishedTicks, all[i].FinishedTicks) << i;
  // A result older than all 365 is the one beyond the cap.
  store->SaveQuizResult(Result("ancient", 1));
  // Its time, 1, sorts below the 1001 at the end, so the new result itself is dropped and the
  // stored ones stay.
  EXPECT_FALSE(store->TryGetResult("ancient"));
  EXPECT_EQ(store->RecentResults(INT_MAX).size(), 365u);
  EXPECT_TRUE(store->RecentResults(0).empty());
  EXPECT_TRUE(store->RecentResults(-5).empty());
  // The same id again replaces the entry at its new place.
  store->SaveQuizResult(Result("late", 5000, 2, 2));
  // "late" moves from 1364 to 5000 and so passes "middle" at 1500. The old entry has to go before
  // the cap is applied, or the replacement would cost the result at 1001, which is still expected
  // after the restart.
  all = store->RecentResults(2);
  EXPECT_EQ(all[0].Id, "late");
  EXPECT_EQ(all[0].Correct, 2);
  EXPECT_EQ(all[1].Id, "middle");
  EXPECT_EQ(store->RecentResults(INT_MAX).size(), 365u);
  // What the store saved reads back the same after a restart.
  RestartEngine();
  auto reloaded = NewStore()->RecentResults(INT_MAX);
  ASSERT_EQ(reloaded.size(), 365u);
  EXPECT_EQ(reloaded.front().Id, "late");
  EXPECT_EQ(reloaded.back().FinishedTicks, 1001);
}

TEST_F(QuizHistoryStoreTest, TheDocumentSurvivesARestartAndCopiesAreIndependent) {
  {
    // The inner scope destroys this store before the restart, so nothing below can come from its
    // memory.
    auto store = NewStore();
    SavedQuiz quiz;
    quiz.Id = "q1";
    quiz.Settings.QuestionOrder = {"str:A", "str:B"};
    quiz.Answers.push_back({"str:A", "A", "A", true, 0, 3, 10});
    quiz.Position = 1;
    store->SaveQuizSet(quiz);
    auto result = Result("r1", 77);
    result.Subject.Title = "Bones";
    store->SaveQuizResult(result);
    // Changing a returned copy changes nothing stored.
    auto copy = store->TryGetQuizSet("q1");
    copy->Answers.clear();
    // The stored quiz still has its answer although the copy's list was emptied: a change counts
    // only once it is passed to SaveQuizSet.
    EXPECT_EQ(store->TryGetQuizSet("q1")->Answers.size(), 1u);
  }
  RestartEngine();
  auto store = NewStore();
  auto quiz = store->TryGetQuizSet("q1");
  ASSERT_TRUE(quiz);
  // The count comes from the two ids in QuestionOrder, not from the single answer given so far.
  EXPECT_EQ(quiz->GetQuestionCount(), 2);
  EXPECT_EQ(quiz->Position, 1);
  ASSERT_EQ(quiz->Answers.size(), 1u);
  EXPECT_EQ(quiz->Answers[0].ElapsedSeconds, 3);
  EXPECT_EQ(store->RecentResults(1).at(0).Subject.Title, "Bones");
}

TEST_F(QuizHistoryStoreTest, OnlySavedQuizzesAreLatestAndDeletingAlwaysRewrites) {
  auto store = NewStore();
  SavedQuiz a;
  a.Id = "a";
  store->SaveQuizSet(a);
  // Moves the clock on between the two saves, so that b is later than a by time and not just by
  // order.
  Seconds(1);
  SavedQuiz b;
  b.Id = "b";
  store->SaveQuizSet(b);
  EXPECT_EQ(store->GetLatestQuizSet()->Id, "b");
  EXPECT_EQ(store->GetQuizSets().size(), 2u);
  // Overwrites the text behind the store's back. Deleting an unknown id must still write the
  // document again, and the store does so from its own records, which is why "a" is found
  // afterwards.
  engine::PlayerPrefs::SetString(QuizHistoryStore::PreferenceKey, "changed");
  store->DeleteQuizSet("nothing");
  EXPECT_NE(engine::PlayerPrefs::GetString(QuizHistoryStore::PreferenceKey), "changed");
  store->DeleteQuizSet("b");
  EXPECT_EQ(store->GetLatestQuizSet()->Id, "a");
  EXPECT_FALSE(store->TryGetQuizSet(" "));
}

// The store writes only the parts that changed into the document's text;
// after every kind of change the text is the whole record serialised.
TEST_F(QuizHistoryStoreTest, TheStoredTextIsAlwaysTheWholeRecord) {
  auto store = NewStore();
  auto stored = [] { return engine::PlayerPrefs::GetString(QuizHistoryStore::PreferenceKey); };
  // Parsing the text and serialising it again must give the same characters, so a partial write
  // that leaves stray or misplaced text shows up even when it still parses. The counts then tie
  // the text to the store's own lists. A failed ASSERT in here leaves the lambda, not the test.
  auto expectWhole = [&](const char* after) {
    auto parsed = engine::json::TryDeserialize<QuizHistoryRecord>(stored());
    ASSERT_TRUE(parsed) << after;
    EXPECT_EQ(stored(), engine::json::Serialize(*parsed)) << after;
    EXPECT_EQ(parsed->SavedQuizzes.size(), store->GetQuizSets().size()) << after;
    EXPECT_EQ(parsed->Results.size(), store->GetAllResults().size()) << after;
  };
  std::vector<SavedQuiz> quizzes(3);
  for (int i = 0; i < 3; ++i) {
    quizzes[i].Id = "q" + std::to_string(i);
    store->SaveQuizSet(quizzes[i]);
  }
  expectWhole("three quizzes");
  // Changes the middle one of three quizzes, which has neighbours on both sides in the text, and
  // expects it to keep index 1.
  quizzes[1].Score = 40;
  store->SaveQuizSet(quizzes[1]);
  auto parsed = engine::json::TryDeserialize<QuizHistoryRecord>(stored());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->SavedQuizzes.at(1).Score, 40) << "the changed quiz is written anew";
  // Removing the first quiz shifts q2 from index 2 to 1, so the change that follows must be
  // written at its new place and not at the old one.
  store->DeleteQuizSet("q0");
  quizzes[2].Score = 60;
  store->SaveQuizSet(quizzes[2]);
  expectWhole("a deletion and a change after it");
  EXPECT_EQ(NewStore()->TryGetQuizSet("q2")->Score, 60);
  store->SaveQuizResult(Result("r1", 5));
  store->SaveQuizResult(Result("r2", 6));
  expectWhole("two results");
  EXPECT_EQ(NewStore()->RecentResults(5).size(), 2u);
  store->ClearAll();
  expectWhole("clearing");
}

TEST_F(QuizHistoryStoreTest, ADamagedDocumentIsKeptAsideAndTheStoreStartsEmpty) {
  // Cut short, and bytes that are not UTF-8 (which the preferences file
  // cannot hold as they are).
  for (const std::string& damaged : {std::string(R"({"Version":1,"Results":[{"Id":)"),
                                    std::string("{\"Version\":1,\"Results\":[{\"Id\":\"\xff\xc0\"}]")}) {
    SCOPED_TRACE(damaged);
    // Both rounds share the preferences and the log; without clearing them, the backup and the
    // warning of the first round would count in the second.
    engine::PlayerPrefs::DeleteAll();
    log_->lines.clear();
    engine::PlayerPrefs::SetString(QuizHistoryStore::PreferenceKey, damaged);
    auto store = NewStore();
    EXPECT_TRUE(store->RecentResults(INT_MAX).empty());
    EXPECT_EQ(log_->Warnings().size(), 1u);
    store->SaveQuizResult(Result("new", 1));
    // The first text is plain ASCII and is kept as it is; the second can be kept only with its
    // invalid bytes replaced, hence the comparison with the sanitised form.
    EXPECT_EQ(engine::PlayerPrefs::GetString(QuizHistoryStore::BackupKey),
              engine::text::SanitizeUtf8(damaged));
    EXPECT_EQ(NewStore()->RecentResults(INT_MAX).size(), 1u);
    // A separate PreferencesStore opened on the same file shows that the backup has reached the
    // disk and not just the running preferences.
    engine::PreferencesStore file(engine::Runtime::Current().Prefs().File());
    EXPECT_EQ(file.GetString(QuizHistoryStore::BackupKey), engine::text::SanitizeUtf8(damaged)) << "saved";
  }
}

TEST_F(QuizHistoryStoreTest, ResultsForKeepTheSameSubjectIgnoringTitle) {
  auto store = NewStore();
  auto a = Result("a", 3);
  a.Subject.ContentId = "bone_head";
  a.Subject.Title = "One";
  auto b = Result("b", 2);
  b.Subject.ContentId = "bone_head";
  b.Subject.Title = "Two";
  auto c = Result("c", 1);
  c.Subject.ContentId = "bone_head";
  c.Subject.ReservedA = "x";
  for (const auto& r : {a, b, c}) store->SaveQuizResult(r);
  QuizSubject subject;
  subject.ContentId = "bone_head";
  // a and b match although their titles differ from each other and from the empty one asked for; c
  // is left out because of ReservedA. A null subject, below, applies no filter.
  EXPECT_EQ(store->ResultsFor(&subject, 10).size(), 2u);
  EXPECT_EQ(store->ResultsFor(nullptr, 10).size(), 3u);
}

class QuizRecordsServiceTest : public QuizHistoryStoreTest {
 protected:
  std::shared_ptr<QuizHistoryStore> store_ = std::make_shared<QuizHistoryStore>(log_);
  // Built from store_, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  QuizRecordsService records_{store_};
  QuizAnswerRecord Answer(int index, const std::string& id, bool ok) {
    QuizAnswerRecord record;
    record.QuestionIndex = index;
    record.StructureId = id;
    record.IsCorrect = ok;
    return record;
  }
};

TEST_F(QuizRecordsServiceTest, AnswersReplaceTheirQuestionAndWrongIdsFollowTheLastAnswers) {
  auto quiz = records_.CreateQuizSet({});
  // No id was given in the settings, so they receive the quiz's own; an id that is given is kept,
  // as the next test shows.
  EXPECT_EQ(quiz.Settings.QuizId, quiz.Id);
  records_.SaveProgress(quiz.Id, Answer(2, "str:B", false), 1, 0, 0, 5, "typed", "en", 2);
  records_.SaveProgress(quiz.Id, Answer(0, "str:A", false), 2, 0, 0, 6, "", " ", 1);
  records_.SaveProgress(quiz.Id, Answer(1, "str:A", false), 3, 0, -10, -1, "", "", 2);
  auto stored = *records_.TryGetQuizSet(quiz.Id);
  // The ids follow the order of the questions, not of the calls: question 2 was saved first, yet
  // "str:B" comes last. "str:A" was wrong in questions 0 and 1 and is listed once.
  EXPECT_EQ(stored.WrongIds, (std::vector<std::string>{"str:A", "str:B"}));
  // The later calls passed empty or blank texts for mode and language, which leave the stored
  // values alone.
  EXPECT_EQ(stored.Settings.AnswerMode, "typed");
  EXPECT_EQ(stored.Settings.Language, "en");
  // The last call gave -10 points and -1 seconds; both are stored as 0, and the earlier 6 seconds
  // are not kept.
  EXPECT_EQ(stored.Score, 0);
  EXPECT_EQ(stored.ElapsedSeconds, 0);
  // Answers question 2 again, rightly: its record is replaced, so there are still three answers
  // and "str:B" leaves the wrong ids.
  records_.SaveProgress(quiz.Id, Answer(2, "str:B", true), 3, 1, 20, 9, "", "", -1);
  stored = *records_.TryGetQuizSet(quiz.Id);
  ASSERT_EQ(stored.Answers.size(), 3u);
  EXPECT_EQ(stored.Answers[0].QuestionIndex, 0);
  EXPECT_EQ(stored.Answers[2].QuestionIndex, 2);
  EXPECT_TRUE(stored.Answers[2].IsCorrect);
  EXPECT_EQ(stored.WrongIds, (std::vector<std::string>{"str:A"}));
  EXPECT_EQ(stored.Position, 2);  // a negative position keeps the stored one
}

TEST_F(QuizRecordsServiceTest, RecordingAResultEndsTheQuizInProgress) {
  QuizSettings settings;
  settings.QuizId = "given";
  settings.Subject.Title = "Skull";
  auto quiz = records_.CreateQuizSet(settings);
  EXPECT_EQ(quiz.Settings.QuizId, "given");
  // The blank id and the repeated one are dropped from the wrong ids. The title is taken from the
  // stored quiz, which is gone once the result is recorded.
  auto result = records_.RecordResult(quiz.Id, 3, 4, 50, 61, {"str:X", " ", "str:X"});
  EXPECT_FALSE(records_.TryGetQuizSet(quiz.Id));
  EXPECT_FALSE(records_.GetLatestQuizSet());
  EXPECT_EQ(store_->RecentResults(1).at(0).Id, result.Id);
  EXPECT_EQ(result.Subject.Title, "Skull");
  EXPECT_EQ(result.WrongIds, (std::vector<std::string>{"str:X"}));
  // A quiz that is not stored still gets its result, with defaults.
  auto unknown = records_.RecordResult("gone", -1, 2, 0, 0, {});
  EXPECT_EQ(unknown.Correct, 0);
  // With no stored quiz there is no start time to take over, so the result starts when it
  // finishes.
  EXPECT_EQ(unknown.StartedTicks, unknown.FinishedTicks);
}

// A new start of the same quiz is a quiz of its own: the earlier unfinished
// run stays until its result is recorded (or it is deleted), and the newest
// run is the latest one.
TEST_F(QuizRecordsServiceTest, StartingTheSameQuizAgainKeepsItsUnfinishedRun) {
  QuizSettings settings;
  settings.Subject.ContentId = "bone_upperlimb.lt";
  settings.Subject.TargetsLabel = "str:Humerus.lt";
  auto first = records_.CreateQuizSet(settings);
  records_.SaveProgress(first.Id, Answer(0, "str:Humerus.lt", true), 1, 1, 20, 4, "", "", 1);
  // Gives the second run a later time than the first run's last progress; the choice of the latest
  // quiz below rests on this.
  Seconds(1);
  auto second = records_.CreateQuizSet(settings);
  ASSERT_NE(first.Id, second.Id);
  auto earlier = records_.TryGetQuizSet(first.Id);
  ASSERT_TRUE(earlier) << "the earlier run is still stored";
  EXPECT_EQ(earlier->Answered, 1);
  EXPECT_EQ(earlier->Score, 20);
  EXPECT_EQ(store_->GetQuizSets().size(), 2u);
  ASSERT_TRUE(records_.GetLatestQuizSet());
  EXPECT_EQ(records_.GetLatestQuizSet()->Id, second.Id) << "the newest run is the latest";
  // Finishing the newer run leaves the earlier one as the latest in progress.
  records_.RecordResult(second.Id, 0, 3, 0, 9, {});
  ASSERT_TRUE(records_.GetLatestQuizSet());
  EXPECT_EQ(records_.GetLatestQuizSet()->Id, first.Id);
  records_.DeleteQuizSet(first.Id);
  EXPECT_FALSE(records_.GetLatestQuizSet());
}

TEST(QuizRecordsTest, PercentagesAreSinglePrecisionAndZeroWithoutQuestions) {
  EXPECT_EQ(QuizProgress(3, 0).Percent, 0.0f);
  EXPECT_EQ(QuizProgress(1, 3).Percent, 100.0f / 3.0f);
  SavedQuiz quiz;
  quiz.Correct = 2;
  EXPECT_EQ(quiz.GetCorrectPercent(), 0.0f);
  // Halves go to the even neighbour: 62.5 gives 62, where rounding away from zero would give 63,
  // and 87.5 gives 88.
  EXPECT_EQ(RoundPercent(62.5f), 62);
  EXPECT_EQ(RoundPercent(87.5f), 88);
}

// Stored counts are whatever the preferences file holds: a percentage stays
// within 0 .. 100 and its rounding within int.
TEST(QuizRecordsTest, StoredCountsOutOfRangeGiveAPercentageWithinBounds) {
  struct Case {
    int correct, total;
    float percent;
  };
  for (const Case& c : {Case{INT_MAX, 1, 100}, Case{3, 2, 100}, Case{INT_MIN, 7, 0}, Case{-1, INT_MAX, 0},
                        Case{INT_MAX, INT_MAX, 100}, Case{5, INT_MIN, 0}}) {
    SCOPED_TRACE(std::to_string(c.correct) + " of " + std::to_string(c.total));
    QuizResult result;
    result.Correct = c.correct;
    result.Total = c.total;
    // The limits 0 and 100 are exact as floats, so plain equality is enough here.
    EXPECT_EQ(result.GetResultPercent(), c.percent);
    EXPECT_EQ(RoundPercent(result.GetResultPercent()), static_cast<int>(c.percent));
  }
  EXPECT_EQ(RoundPercent(2147483520.0f), 2147483520);  // the largest float below 2^31
  // 2^31 is one more than INT_MAX. Converting a float outside the range of int is undefined in
  // C++, so the limits have to be applied before the conversion.
  EXPECT_EQ(RoundPercent(2147483648.0f), INT_MAX);
  EXPECT_EQ(RoundPercent(-3e30f), INT_MIN);
  EXPECT_EQ(RoundPercent(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(QuizHistoryPresenterTest, FinishedTimesOutOfTheCalendarCountOnItsFirstOrLastDay) {
  // 2024-03-05 12:00 UTC in ticks since 0001-01-01.
  const std::int64_t march5 = 621'355'968'000'000'000 + std::int64_t{1'709'640'000} * 10'000'000;
  auto at = [](std::int64_t ticks, int correct) {
    QuizResult result;
    result.FinishedTicks = ticks;
    result.Correct = correct;
    result.Total = 4;
    return result;
  };
  // Neither sorted nor within the calendar: the days must come out in ascending order, with the
  // extreme times moved to its ends.
  const std::vector<QuizResult> results{at(INT64_MAX, 4), at(march5, 2), at(INT64_MIN, 1), at(INT64_MIN + 1, 3)};
  auto days = QuizHistoryPresenter::DailyAverages(results, 0);
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days[0].label, "01.01");
  // Both of the smallest times fall on the first day, so their shares are averaged: (1/4 + 3/4) /
  // 2 = 0.5. That also makes three days out of four results.
  EXPECT_FLOAT_EQ(days[0].value, 0.5f) << "both results before year 1";
  EXPECT_EQ(days[1].label, "05.03");
  EXPECT_FLOAT_EQ(days[1].value, 0.5f);
  EXPECT_EQ(days[2].label, "31.12");
  EXPECT_FLOAT_EQ(days[2].value, 1.0f);
}

}  // namespace
}  // namespace velmora
