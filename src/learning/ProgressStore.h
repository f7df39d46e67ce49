#pragma once

#include <string>
#include <string_view>

#include "engine/core/Container.h"
#include "learning/IProgressStore.h"

namespace velmora::learning {

// Progress in the engine's preferences: the completed list (ids joined with
// ","), the last opened id, and per entry (id trimmed and lower-cased) a
// progress float and a JSON resume state. At construction a stored schema
// older than the current one loses its completed list and keeps the rest.
// A completed list that cannot be read is logged and copied aside under
// kUnreadableCompletedKey before anything replaces it.
class ProgressStore final : public IProgressStore {
 public:
  static constexpr std::string_view kCompletedKey = "learning.completed";
  static constexpr std::string_view kUnreadableCompletedKey = "learning.completed.unreadable";
  static constexpr std::string_view kLastOpenedKey = "learning.last_opened";
  static constexpr std::string_view kProgressPrefix = "learning.progress.";
  static constexpr std::string_view kStatePrefix = "learning.state.";
  static constexpr std::string_view kSchemaKey = "learning.schema";
  static constexpr int kSchemaVersion = 2;

  ProgressStore();

  const EntryIdSet& CompletedIds() const override { return completed_; }
  void MarkCompleted(std::string_view entryId) override;
  float GetProgress(std::string_view entryId) override;
  void SetProgress(std::string_view entryId, float progress) override;
  std::string GetLastOpened() override;
  void SetLastOpened(std::string_view entryId) override;
  std::optional<ProgressState> TryGetState(std::string_view entryId) override;
  void SetState(std::string_view entryId, const ProgressState& state) override;
  void ClearState(std::string_view entryId) override;
  void Save() override;

  // prefix + id trimmed and lower-cased; empty for a blank id.
  static std::string EntryKey(std::string_view prefix, std::string_view entryId);

 private:
  static void MigrateProgressSchema();
  void LoadCompleted();

  EntryIdSet completed_;
};

}  // namespace velmora::learning
