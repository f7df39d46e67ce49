#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TextAsset.h"
#include "viewer/pins/IStructureInfoProvider.h"

namespace velmora {

// The pins of a structure from a placement list, as a scene component: the
// scene sets its placement text (the built-in pin list when it sets none),
// read on first use.
class PlacementListComponent : public engine::MonoBehaviour, public IStructureInfoProvider {
 public:
  using Interfaces = engine::Interfaces<IStructureInfoProvider>;
  using Deps = engine::Inject<ILogService>;
  void Construct(std::shared_ptr<ILogService> log) { log_ = std::move(log); }

  void SetPlacementText(std::shared_ptr<engine::TextAsset> placements);
  std::vector<PlacementRecord> GetInfo(std::string_view structureName) override;

 private:
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<engine::TextAsset> placements_;
  std::optional<std::vector<PlacementRecord>> records_;
};

}  // namespace velmora
