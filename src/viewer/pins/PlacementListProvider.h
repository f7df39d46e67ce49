#pragma once

#include <memory>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "engine/core/TextAsset.h"
#include "viewer/pins/IStructureInfoProvider.h"

namespace velmora {

// The pins of a structure from one placement list text, read once when the
// provider is made. A missing text is an error logged once; every lookup
// then finds no pins.
class PlacementListProvider : public IStructureInfoProvider {
 public:
  using Deps = engine::Inject<engine::InjectArg<std::shared_ptr<engine::TextAsset>>, ILogService>;
  PlacementListProvider(std::shared_ptr<engine::TextAsset> placements, std::shared_ptr<ILogService> log);

  std::vector<PlacementRecord> GetInfo(std::string_view structureName) override;
  const std::vector<PlacementRecord>& Records() const { return records_; }

 private:
  std::shared_ptr<ILogService> log_;
  std::vector<PlacementRecord> records_;
};

}  // namespace velmora
