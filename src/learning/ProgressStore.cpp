/*
 * Stores lesson progress in PlayerPrefs and mirrors the completed ids in memory. The constructor
 * migrates the schema and then loads the completed list; after that the set answers completion
 * queries and MarkCompleted rewrites the stored list from it. A progress query asks the completed
 * set, then the entry's float, then its resume state. SetProgress, SetLastOpened and SetState only
 * set values, and the caller flushes them with Save.
 */
#include "learning/ProgressStore.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/PreferencesStore.h"

namespace velmora::learning {

namespace text = engine::text;
using engine::PlayerPrefs;

namespace {

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Used on reading and on writing, so a blank status never leaves or enters the store through the
// state methods.
std::string NormalStatus(std::string_view status) {
  return text::IsBlank(status) ? std::string(ProgressState::kDefaultStatus) : text::Trim(status);
}

}  // namespace

// Migration goes first because it may delete the completed list; loaded before that, the dropped
// ids would live on in memory.
ProgressStore::ProgressStore() {
  MigrateProgressSchema();
  LoadCompleted();
}

// " Bone-1 " with kProgressPrefix gives "learning.progress.bone-1", so spellings that differ in
// case or outer blanks share one record.
std::string ProgressStore::EntryKey(std::string_view prefix, std::string_view entryId) {
  if (text::IsBlank(entryId)) return {};
  return std::string(prefix) + text::ToLower(text::TrimView(entryId));
}

void ProgressStore::MigrateProgressSchema() {
  // A missing schema key reads as 0, so a first start also passes through here and records the
  // current version.
  if (PlayerPrefs::GetInt(kSchemaKey, 0) >= kSchemaVersion) return;
  PlayerPrefs::DeleteKey(kCompletedKey);
  PlayerPrefs::SetInt(kSchemaKey, kSchemaVersion);
  PlayerPrefs::Save();
}

void ProgressStore::LoadCompleted() {
  completed_.clear();
  const std::string stored = PlayerPrefs::GetString(kCompletedKey);
  if (text::IsBlank(stored)) return;
  // The list is a JSON array of the ids as they were marked, so an id that
  // holds a comma or blanks comes back unchanged. Lists written before are
  // comma-separated and read as they always were.
  if (text::TrimView(stored).starts_with('[')) {
    std::string error;
    auto ids = engine::json::TryDeserialize<std::vector<std::string>>(stored, &error);
    if (!ids) {
      // Kept aside, as it was, so that the next completion (which writes a
      // new list) loses nothing that could still be mended by hand.
      engine::Debug::LogWarning("The completed lessons list is unreadable; it is kept as " +
                                std::string(kUnreadableCompletedKey) + " and progress starts from an empty list: " +
                                error);
      PlayerPrefs::SetString(kUnreadableCompletedKey, stored);
      PlayerPrefs::Save();
      return;
    }
    for (auto& id : *ids) {
      if (!text::IsBlank(id)) completed_.insert(std::move(id));
    }
    return;
  }
  // "a, b,,c" gives a, b and c: parts are trimmed and empty ones dropped.
  for (const auto& part : text::Split(stored, ',')) {
    std::string id = text::Trim(part);
    if (!id.empty()) completed_.insert(std::move(id));
  }
}

void ProgressStore::MarkCompleted(std::string_view entryId) {
  if (text::IsBlank(entryId)) return;
  // Written before the duplicate check, so marking an entry again still sets its float to 1,
  // though the list is then neither rewritten nor saved.
  PlayerPrefs::SetFloat(EntryKey(kProgressPrefix, entryId), 1.0f);
  if (!completed_.emplace(entryId).second) return;
  std::vector<std::string> ids(completed_.begin(), completed_.end());
  // Sorted so that the stored text depends on the ids alone and not on the set's iteration order.
  std::sort(ids.begin(), ids.end());
  PlayerPrefs::SetString(kCompletedKey, engine::json::Serialize(ids));
  PlayerPrefs::Save();
}

// A stored float wins over the resume state even when it is 0. With no float, a state of "Playing"
// and 0.4 gives 0.4, while one with another status gives 0.
float ProgressStore::GetProgress(std::string_view entryId) {
  if (text::IsBlank(entryId)) return 0;
  if (completed_.contains(entryId)) return 1;
  const std::string key = EntryKey(kProgressPrefix, entryId);
  if (PlayerPrefs::HasKey(key)) return Clamp01(PlayerPrefs::GetFloat(key));
  auto state = TryGetState(entryId);
  if (state && text::EqualsIgnoreCase(state->Status, ProgressState::kDefaultStatus)) return state->Progress;
  return 0;
}

void ProgressStore::SetProgress(std::string_view entryId, float progress) {
  // A completed entry is left alone, so replaying a lesson cannot lower its progress.
  if (text::IsBlank(entryId) || completed_.contains(entryId)) return;
  // A NaN is no progress rather than a value that every later read clamps.
  PlayerPrefs::SetFloat(EntryKey(kProgressPrefix, entryId), std::isnan(progress) ? 0.0f : Clamp01(progress));
}

std::string ProgressStore::GetLastOpened() { return text::Trim(PlayerPrefs::GetString(kLastOpenedKey)); }

void ProgressStore::SetLastOpened(std::string_view entryId) {
  if (text::IsBlank(entryId)) return;
  PlayerPrefs::SetString(kLastOpenedKey, text::Trim(entryId));
}

// A state that does not parse or whose progress is not finite counts as absent; its key stays
// stored.
std::optional<ProgressState> ProgressStore::TryGetState(std::string_view entryId) {
  const std::string key = EntryKey(kStatePrefix, entryId);
  if (key.empty() || !PlayerPrefs::HasKey(key)) return std::nullopt;
  auto state = engine::json::TryDeserialize<ProgressState>(PlayerPrefs::GetString(key));
  if (!state || !std::isfinite(state->Progress)) return std::nullopt;
  state->Status = NormalStatus(state->Status);
  state->Progress = Clamp01(state->Progress);
  return state;
}

void ProgressStore::SetState(std::string_view entryId, const ProgressState& state) {
  const std::string key = EntryKey(kStatePrefix, entryId);
  if (key.empty()) return;
  // Only NaN needs its own case: clamping turns the infinities into 0 or 1, but would pass NaN on,
  // and TryGetState would then reject the record.
  ProgressState stored{NormalStatus(state.Status), std::isnan(state.Progress) ? 0.0f : Clamp01(state.Progress)};
  PlayerPrefs::SetString(key, engine::json::Serialize(stored));
}

void ProgressStore::ClearState(std::string_view entryId) {
  const std::string key = EntryKey(kStatePrefix, entryId);
  if (key.empty() || !PlayerPrefs::HasKey(key)) return;
  PlayerPrefs::DeleteKey(key);
  PlayerPrefs::Save();
}

void ProgressStore::Save() { PlayerPrefs::Save(); }

}  // namespace velmora::learning
