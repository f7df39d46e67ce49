#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Mesh.h"

namespace velmora::modelgen {

// One named structure of the sample body: its type word, body region, side
// (-1 the body's left, +1 its right, 0 unpaired) and mesh in world
// coordinates (engine axes: the body faces +Z, its left side is at -X).
struct StructureShape {
  std::string baseName;
  std::string type;
  std::string region;
  int side = 0;
  std::shared_ptr<engine::Mesh> mesh;
};

// The simplified body: skeleton, joints, muscles, organs, vessels, nerves,
// the central nervous system, fascia, fat and skin, laid out as a cutaway
// in which every structure shows some of its surface to the front.
std::vector<StructureShape> BuildBody();

}  // namespace velmora::modelgen
