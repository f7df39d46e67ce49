#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "learning/ICueListSource.h"

namespace velmora::learning {

// The built-in table of explicit narration cue times, read once from the
// text asset `narration/cue_index` when the service is built: a missing asset
// leaves it empty, an unreadable one is a warning and leaves it empty.
class NarrationCueIndex final : public ICueListSource {
 public:
  static constexpr std::string_view kResourcePath = "narration/cue_index";

  using Deps = engine::Inject<ILogService>;
  explicit NarrationCueIndex(std::shared_ptr<ILogService> log);

  std::vector<ExplicitCue> GetCues(std::string_view key) override;
  void SetCues(std::string_view key, const std::vector<ExplicitCue>& cues) override;

  // Reads a cue index text into the table (the last entry of a key wins).
  void LoadCueIndexText(std::string_view text);

 private:
  void LoadCueIndex();

  std::shared_ptr<ILogService> log_;
  std::unordered_map<std::string, std::vector<ExplicitCue>> table_;
};

}  // namespace velmora::learning
