#pragma once

#include <optional>
#include <string>

#include "learning/CueTargetKind.h"
#include "learning/PartLoadResult.h"
#include "scene/parts/IStructurePartLoader.h"

namespace velmora::learning {

// The lessons' way to reach a structure by the name a cue gives: found in the
// scene, or its model part loaded on demand and handed over to the scene.
// Extends the scene model's preloading contract with the cue's own load.
class IStructurePartLoader : public velmora::IStructurePartLoader {
 public:
  // kind SubTarget: a marker child of a part (partKey names the part, empty
  // means the name's part key; childName the child, empty means the name);
  // focus frames the picked child. Other kinds find a structure or part by
  // name, loading partKey (null: the name itself) when it is not present.
  virtual engine::Task<PartLoadResult> LoadPartAsync(std::string name, CueTargetKind kind,
                                                     std::optional<std::string> partKey, std::string childName,
                                                     bool focus, engine::CancellationToken token) = 0;
};

}  // namespace velmora::learning
