/*
 * Keeps cue lists by key in memory. The constructor fills the table from the built-in asset, and
 * SetCues or a further index text can replace single keys later. Lookups hand out copies, so
 * callers cannot change the table through them.
 */
#include "learning/NarrationCueIndex.h"

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "learning/CueIndexFile.h"

namespace velmora::learning {

NarrationCueIndex::NarrationCueIndex(std::shared_ptr<ILogService> log) : log_(std::move(log)) { LoadCueIndex(); }

void NarrationCueIndex::LoadCueIndex() {
  auto asset = engine::Resources::LoadText(kResourcePath);
  if (!asset) return;
  LoadCueIndexText(asset->Text());
}

void NarrationCueIndex::LoadCueIndexText(std::string_view text) {
  CueIndexFile file;
  try {
    // Parsing ends before the table is touched, so an unreadable text leaves the earlier entries
    // as they were.
    file = engine::json::Deserialize<CueIndexFile>(text);
  } catch (const engine::json::JsonParseError& error) {
    if (log_) log_->Warning(std::string("Narration cue index unreadable: ") + error.what());
    return;
  }
  for (auto& entry : file.Entries) {
    if (engine::text::IsBlank(entry.Key)) continue;
    table_[entry.Key] = std::move(entry.Cues);
  }
}

// Keys match exactly, case included. A blank or unknown key gives an empty list.
std::vector<ExplicitCue> NarrationCueIndex::GetCues(std::string_view key) {
  if (engine::text::IsBlank(key)) return {};
  auto found = table_.find(std::string(key));
  if (found == table_.end()) return {};
  return found->second;
}

void NarrationCueIndex::SetCues(std::string_view key, const std::vector<ExplicitCue>& cues) {
  if (engine::text::IsBlank(key)) return;
  table_[std::string(key)] = cues;
}

}  // namespace velmora::learning
