// The quiz: building the randomised nearest-neighbour question order (3
// nearest) over every structure of the sample model (each one's centre from
// its renderers) and over 5,000 synthetic positions, and one rewrite of the
// quiz history document holding 365 results and 50 saved quizzes, as after
// every answer.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/logging/ConsoleLogService.h"
#include "engine/core/GameObject.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "quiz/QuizHistoryStore.h"
#include "quiz/StructureReferences.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"
#include "viewer/support/SampleModelScene.h"

namespace {

using namespace velmora;
using ObjectPtr = std::shared_ptr<engine::GameObject>;

// Times question ordering and history writing, each benchmark in a runtime of its own over a
// temporary directory. Loading the model, placing the objects and filling the history happen
// before the timed loops, so those measure just the ordering, the save or the flush. Both history
// benchmarks start from the same FillHistory contents, so their times can be compared. The
// constant below goes to both ordering benchmarks, which therefore differ in their objects and in
// how a position is found.
constexpr int kNearest = 3;

// The runtime's data path lies in the caller's directory, so callers declare the directory first:
// locals are destroyed in reverse order, and the runtime then ends before its folder does.
std::unique_ptr<engine::Runtime> NewRuntime(const velmora::testing::TempDir& dir) {
  engine::RuntimeOptions options;
  options.persistentDataPath = dir.Path();
  return std::make_unique<engine::Runtime>(options);
}

void BM_QuestionOrderOverTheSampleModel(benchmark::State& state) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench");
  auto runtime = NewRuntime(dir);
  velmora::testing::SampleModelScene model;
  if (!model.Load(*runtime)) {
    state.SkipWithError("the sample model did not load");
    return;
  }
  const auto& structures = model.registry->structures;
  for (auto _ : state) {
    // The centre function is passed in and called within the timed part, so this time includes
    // finding the centres as well as the ordering.
    auto order = StructureReferences::OrderByNearestNeighbour(structures, &StructureReferences::GetStructureCentre,
                                                              kNearest);
    benchmark::DoNotOptimize(order.data());
  }
  state.counters["structures"] = static_cast<double>(structures.size());
}
BENCHMARK(BM_QuestionOrderOverTheSampleModel)->Unit(benchmark::kMillisecond);

void BM_QuestionOrderOverSyntheticPositions(benchmark::State& state) {
  velmora::testing::TempDir dir("velmora-bench");
  auto runtime = NewRuntime(dir);
  // A fixed seed gives the same positions on every run with the same standard library, which keeps
  // timings comparable.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
  std::vector<ObjectPtr> objects;
  for (int i = 0; i < state.range(0); ++i) {
    auto object = engine::GameObject::Create("p" + std::to_string(i));
    // Braces evaluate their elements from left to right, so the three draws go to x, y and z in a
    // fixed order.
    object->transform().SetPosition({coordinate(random), coordinate(random), coordinate(random)});
    objects.push_back(object);
  }
  // Reads just the transform, so little besides the ordering itself is timed here.
  auto position = [](const ObjectPtr& object) { return object->transform().GetPosition(); };
  for (auto _ : state) {
    auto order = StructureReferences::OrderByNearestNeighbour(objects, position, kNearest);
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_QuestionOrderOverSyntheticPositions)->Arg(5000)->Unit(benchmark::kMillisecond);

// A quiz with a realistic record: 20 questions, answered half-way.
SavedQuiz SampleQuiz(int i) {
  SavedQuiz quiz;
  quiz.Id = "quiz-" + std::to_string(i);
  quiz.Settings.Subject.Kind = "selection";
  quiz.Settings.Subject.ContentId = "bone_ligament_muscle";
  quiz.Settings.Subject.Title = "Humerus.lt, Femur.lt, Tibia.lt";
  quiz.Settings.Resumable = true;
  for (int q = 0; q < 20; ++q) {
    quiz.Settings.TargetIds.push_back("str:Structure " + std::to_string(q));
    quiz.Settings.QuestionIds.push_back("str:Structure " + std::to_string(q));
  }
  // Copied after the loop has filled the ids, so the order holds all 20 questions, unshuffled.
  quiz.Settings.QuestionOrder = quiz.Settings.QuestionIds;
  for (int q = 0; q < 10; ++q) {
    QuizAnswerRecord answer;
    answer.StructureId = "str:Structure " + std::to_string(q);
    answer.GivenAnswer = answer.CorrectAnswer = "Structure " + std::to_string(q);
    answer.IsCorrect = true;
    // Matches the question's place in QuestionOrder, since that order is unshuffled: answer 3
    // belongs to "str:Structure 3".
    answer.QuestionIndex = q;
    quiz.Answers.push_back(answer);
  }
  // Kept in step with the ten answers above, each of them correct.
  quiz.Answered = quiz.Correct = 10;
  quiz.Score = 200;
  quiz.UpdatedTicks = 1000 + i;
  return quiz;
}

// 365 results and 50 quizzes in progress.
std::vector<SavedQuiz> FillHistory(QuizHistoryStore& store) {
  for (int i = 0; i < 365; ++i) {
    QuizResult result;
    result.Id = "result-" + std::to_string(i);
    result.Subject.Title = "Humerus.lt, Femur.lt, Tibia.lt";
    result.Correct = 7;
    result.Total = 10;
    result.Score = 110;
    // Three wrong ids agree with 7 correct out of 10.
    result.WrongIds = {"str:Structure 1", "str:Structure 2", "str:Structure 3"};
    result.FinishedTicks = 1000 + i;
    store.SaveQuizResult(result);
  }
  std::vector<SavedQuiz> quizzes;
  for (int i = 0; i < 50; ++i) {
    // The caller gets copies of the saved quizzes, so it can change one and save it again under
    // the same id.
    quizzes.push_back(SampleQuiz(i));
    store.SaveQuizSet(quizzes.back());
  }
  return quizzes;
}

void BM_HistorySaveWith365ResultsAnd50Quizzes(benchmark::State& state) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench");
  auto runtime = NewRuntime(dir);
  QuizHistoryStore store(std::make_shared<ConsoleLogService>());
  auto quizzes = FillHistory(store);
  int answer = 0;
  for (auto _ : state) {
    // One more answer on one quiz in progress: the whole document is written.
    auto& quiz = quizzes[static_cast<std::size_t>(answer++ % 50)];
    // Makes each save differ from the last one of that quiz. The answer list keeps its ten
    // entries, so the record hardly grows however many passes run.
    quiz.ElapsedSeconds += 1;
    store.SaveQuizSet(quiz);
  }
  // The limit of 1000 lies above the 365 saved results, so it does not cut the count.
  state.counters["results"] = static_cast<double>(store.RecentResults(1000).size());
  state.counters["bytes"] = static_cast<double>(engine::PlayerPrefs::GetString(QuizHistoryStore::PreferenceKey).size());
  state.counters["quizzes"] = static_cast<double>(store.GetQuizSets().size());
}
BENCHMARK(BM_HistorySaveWith365ResultsAnd50Quizzes)->Unit(benchmark::kMillisecond);

// The part of that save which is the preferences file's own flush (every
// preference written to a temporary file, synced and moved into place),
// with the same history in it.
void BM_PreferencesFlushHoldingTheHistory(benchmark::State& state) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench");
  auto runtime = NewRuntime(dir);
  QuizHistoryStore store(std::make_shared<ConsoleLogService>());
  // The returned quizzes are dropped because no quiz is saved again here.
  FillHistory(store);
  // No preference changes between passes, so each flush is asked to write the same contents.
  for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::Save());
}
BENCHMARK(BM_PreferencesFlushHoldingTheHistory)->Unit(benchmark::kMillisecond);


}  // namespace

BENCHMARK_MAIN();
