#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TextAsset.h"
#include "scene/records/PlacementRecord.h"

namespace velmora {

// The marker placements of the scene, from the placement text the scene
// sets, read when the component starts (or on the first lookup before it).
class MarkerPlacementProvider : public engine::MonoBehaviour {
 public:
  using Deps = engine::Inject<ILogService>;
  void Construct(std::shared_ptr<ILogService> log) { log_ = std::move(log); }

  void SetPlacementText(std::shared_ptr<engine::TextAsset> placements) { placements_ = std::move(placements); }
  void Start() override { Load(); }
  // Reads the list: a missing text is an error, and the list stays unread.
  void Load();
  bool IsLoaded() const { return records_.has_value(); }
  // The placements of a structure; a warning and none while the list is unread.
  std::vector<PlacementRecord> GetRecords(std::string_view structureName);

 private:
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<engine::TextAsset> placements_;
  std::optional<std::vector<PlacementRecord>> records_;
  bool loadTried_ = false;
};

}  // namespace velmora
