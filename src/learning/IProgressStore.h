#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/Text.h"
#include "learning/ProgressState.h"

namespace velmora::learning {

using EntryIdSet = std::unordered_set<std::string, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual>;

// The learner's progress through the catalogue entries, per installation.
// A blank entry id makes every operation do nothing (reads give their empty
// value). Only MarkCompleted (when it adds) and ClearState (when it deletes)
// save at once; other writes wait for Save.
class IProgressStore {
 public:
  virtual ~IProgressStore() = default;

  virtual const EntryIdSet& CompletedIds() const = 0;
  virtual void MarkCompleted(std::string_view entryId) = 0;
  // 0..1; 1 for a completed entry.
  virtual float GetProgress(std::string_view entryId) = 0;
  virtual void SetProgress(std::string_view entryId, float progress) = 0;
  virtual std::string GetLastOpened() = 0;
  virtual void SetLastOpened(std::string_view entryId) = 0;
  virtual std::optional<ProgressState> TryGetState(std::string_view entryId) = 0;
  virtual void SetState(std::string_view entryId, const ProgressState& state) = 0;
  virtual void ClearState(std::string_view entryId) = 0;
  virtual void Save() = 0;
};

}  // namespace velmora::learning
