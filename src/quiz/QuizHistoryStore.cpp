/*
 * Keeps saved quizzes and results in memory, read from a player preference at construction and
 * written back whole on each change. Lookups hand out copies, so a caller's edits reach the record
 * only through SaveQuizSet or SaveQuizResult. Beside the record lies a cache of JSON fragments,
 * one per saved quiz at the same index and one for the whole results array. A change must update a
 * list and its fragments together before Save, which joins the fragments into one text.
 */
#include "quiz/QuizHistoryStore.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "viewer/state/ViewerStateSnapshot.h"

namespace velmora {

std::int64_t QuizNowTicks() { return ViewerStateSnapshot::TicksFromTime(engine::Time::UtcNow()); }

QuizHistoryStore::QuizHistoryStore(std::shared_ptr<ILogService> log) : log_(std::move(log)) { Load(); }

void QuizHistoryStore::Load() {
  std::string text = engine::PlayerPrefs::GetString(PreferenceKey, "");
  // Reset first, so blank or unreadable text leaves an empty record with matching empty fragments.
  record_ = QuizHistoryRecord{};
  ForgetTexts();
  if (engine::text::IsBlank(text)) return;
  std::string error;
  auto parsed = engine::json::TryDeserialize<QuizHistoryRecord>(text, &error);
  if (!parsed) {
    if (log_) log_->Warning("Quiz history could not be read, starting empty: " + error);
    // Keep the damaged text aside: the next save replaces the main key.
    engine::PlayerPrefs::SetString(BackupKey, text);
    engine::PlayerPrefs::Save();
    return;
  }
  record_ = std::move(*parsed);
  // The stored order is not relied on: RecentResults and the MaxResults cut both take the front as
  // newest.
  std::sort(record_.Results.begin(), record_.Results.end(),
            [](const QuizResult& a, const QuizResult& b) { return a.FinishedTicks > b.FinishedTicks; });
  // The earlier call sized the fragments for the empty record; the loaded list needs one slot per
  // quiz.
  ForgetTexts();
}

void QuizHistoryStore::ForgetTexts() {
  quizTexts_.assign(record_.SavedQuizzes.size(), std::string());
  resultsText_.clear();
}

// Builds {"Version":1,"SavedQuizzes":[A,B],"Results":[...]} by hand. The keys must match the
// fields of QuizHistoryRecord that Load parses, so a field added there must be written here too.
std::string QuizHistoryStore::DocumentText() {
  quizTexts_.resize(record_.SavedQuizzes.size());
  std::string text = "{\"Version\":" + engine::json::Serialize(record_.Version) + ",\"SavedQuizzes\":[";
  for (std::size_t i = 0; i < quizTexts_.size(); ++i) {
    // Empty can mark a stale fragment because a serialised quiz has at least its braces.
    if (quizTexts_[i].empty()) quizTexts_[i] = engine::json::Serialize(record_.SavedQuizzes[i]);
    if (i > 0) text += ',';
    text += quizTexts_[i];
  }
  if (resultsText_.empty()) resultsText_ = engine::json::Serialize(record_.Results);
  text += "],\"Results\":";
  text += resultsText_;
  text += '}';
  return text;
}

void QuizHistoryStore::Save() {
  engine::PlayerPrefs::SetString(PreferenceKey, DocumentText());
  engine::PlayerPrefs::Save();
}

// Replaces the quiz with the same Id or appends it. The new time and status are also written into
// the caller's object; a blank Id changes nothing.
void QuizHistoryStore::SaveQuizSet(SavedQuiz& quiz) {
  if (engine::text::IsBlank(quiz.Id)) return;
  quiz.UpdatedTicks = QuizNowTicks();
  quiz.Status = std::string(QuizTexts::SavedStatus);
  auto& list = record_.SavedQuizzes;
  auto found = std::find_if(list.begin(), list.end(), [&](const SavedQuiz& q) { return q.Id == quiz.Id; });
  quizTexts_.resize(list.size());
  if (found != list.end()) {
    *found = quiz.Clone();
    quizTexts_[static_cast<std::size_t>(found - list.begin())].clear();
  } else {
    list.push_back(quiz.Clone());
    quizTexts_.emplace_back();
  }
  Save();
}

std::optional<SavedQuiz> QuizHistoryStore::TryGetQuizSet(const std::string& id) {
  if (engine::text::IsBlank(id)) return std::nullopt;
  for (const auto& quiz : record_.SavedQuizzes) {
    if (quiz.Id == id) return quiz.Clone();
  }
  return std::nullopt;
}

std::vector<SavedQuiz> QuizHistoryStore::GetQuizSets() {
  std::vector<SavedQuiz> out;
  for (const auto& quiz : record_.SavedQuizzes) {
    if (quiz.Status == QuizTexts::SavedStatus) out.push_back(quiz.Clone());
  }
  // Newest first; equal times keep the list order.
  std::vector<std::size_t> order(out.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The index tie-break is needed because std::sort is not stable: times 5, 9, 5 give the order 1,
  // 0, 2.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (out[a].UpdatedTicks != out[b].UpdatedTicks) return out[a].UpdatedTicks > out[b].UpdatedTicks;
    return a < b;
  });
  std::vector<SavedQuiz> sorted;
  sorted.reserve(out.size());
  for (auto i : order) sorted.push_back(std::move(out[i]));
  return sorted;
}

std::optional<SavedQuiz> QuizHistoryStore::GetLatestQuizSet() {
  auto all = GetQuizSets();
  if (all.empty()) return std::nullopt;
  return std::move(all.front());
}

void QuizHistoryStore::DeleteQuizSet(const std::string& id) {
  if (engine::text::IsBlank(id)) return;
  auto& list = record_.SavedQuizzes;
  quizTexts_.resize(list.size());
  // Walking backwards keeps the indexes still to be visited valid after an erase, so duplicates of
  // the id go too.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i].Id != id) continue;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    quizTexts_.erase(quizTexts_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  Save();
}

void QuizHistoryStore::SaveQuizResult(const QuizResult& result) {
  if (engine::text::IsBlank(result.Id)) return;
  auto& list = record_.Results;
  auto found = std::find_if(list.begin(), list.end(), [&](const QuizResult& r) { return r.Id == result.Id; });
  if (found != list.end()) {
    *found = result.Clone();
  } else {
    list.push_back(result.Clone());
  }
  std::sort(list.begin(), list.end(),
            [](const QuizResult& a, const QuizResult& b) { return a.FinishedTicks > b.FinishedTicks; });
  // Cut after sorting, so the oldest results drop out; a new result older than 365 stored ones is
  // itself dropped.
  if (list.size() > static_cast<std::size_t>(MaxResults)) list.resize(MaxResults);
  resultsText_.clear();
  Save();
}

std::vector<QuizResult> QuizHistoryStore::GetAllResults() {
  // Kept newest first by every save; a loaded document is sorted at load.
  return record_.Results;
}

std::vector<QuizResult> QuizHistoryStore::RecentResults(int count) {
  auto all = GetAllResults();
  // A negative count becomes 0 before the cast, which would otherwise turn -1 into a huge size.
  if (all.size() > static_cast<std::size_t>(std::max(0, count))) all.resize(static_cast<std::size_t>(std::max(0, count)));
  return all;
}

std::optional<QuizResult> QuizHistoryStore::TryGetResult(const std::string& id) {
  if (engine::text::IsBlank(id)) return std::nullopt;
  for (const auto& result : record_.Results) {
    if (result.Id == id) return result.Clone();
  }
  return std::nullopt;
}

// A null subject means all results. Filtering comes before the cut, so count limits the matching
// results, not the ones searched.
std::vector<QuizResult> QuizHistoryStore::ResultsFor(const QuizSubject* subject, int count) {
  auto all = GetAllResults();
  if (subject) {
    std::erase_if(all, [&](const QuizResult& r) { return !QuizSubject::SameSubject(&r.Subject, subject); });
  }
  if (all.size() > static_cast<std::size_t>(std::max(0, count))) all.resize(static_cast<std::size_t>(std::max(0, count)));
  return all;
}

void QuizHistoryStore::ClearAll() {
  record_.SavedQuizzes.clear();
  record_.Results.clear();
  ForgetTexts();
  Save();
}

}  // namespace velmora
