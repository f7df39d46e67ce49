#include "learning/LessonSceneLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/regions/RegionKeys.h"
#include "scene/structures/StructureCatalog.h"

namespace velmora::learning {
namespace {

StructureRecord Record(std::string name, std::string regions) {
  StructureRecord record;
  record.Name = std::move(name);
  record.Regions = std::move(regions);
  return record;
}

// The parts' region is the one every record names; parts in two regions (or
// one record naming two) are the whole body's.
TEST(LessonSceneLoaderTest, TheRegionKeyIsTheOneRegionThePartsShare) {
  const StructureCatalog structures({Record("Humerus.lt", "upperlimb"), Record("Ulna.lt", " UpperLimb "),
                                     Record("Femur.lt", "lowerlimb"), Record("Clavicle.lt", "upperlimb, trunk"),
                                     Record("Heart", "")});
  struct Case {
    std::vector<std::string> names;
    std::string key;
  };
  const std::vector<Case> cases = {
      {{"Humerus.lt"}, "upperlimb"},
      {{"Humerus.lt", "Ulna.lt"}, "upperlimb"},
      {{"Humerus.lt", "Heart", "Unknown"}, "upperlimb"},  // no region and no record: left out
      {{"Humerus.lt", "Femur.lt"}, RegionKeys::Default()},
      {{"Femur.lt", "Humerus.lt", "Ulna.lt"}, RegionKeys::Default()},
      {{"Clavicle.lt"}, RegionKeys::Default()},
      {{"Heart"}, RegionKeys::Default()},
      {{}, RegionKeys::Default()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.names));
    EXPECT_EQ(LessonSceneLoader::RegionKeyOf(c.names, &structures), c.key);
  }
  EXPECT_EQ(LessonSceneLoader::RegionKeyOf({"Humerus.lt"}, nullptr), RegionKeys::Default());
}

}  // namespace
}  // namespace velmora::learning
