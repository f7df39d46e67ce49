#include "learning/LessonSceneLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scene/regions/RegionKeys.h"
#include "scene/structures/StructureCatalog.h"

namespace velmora::learning {
namespace {

// The parts' region is the one every record names; parts in two regions (or
// one record naming two) are the whole body's.
TEST(LessonSceneLoaderTest, TheRegionKeyIsTheOneRegionThePartsShare) {
  std::vector<StructureRecord> records;
  for (const auto& [name, regions] : {std::pair{"Humerus.lt", "upperlimb"}, std::pair{"Ulna.lt", " UpperLimb "},
                                      std::pair{"Femur.lt", "lowerlimb"}, std::pair{"Clavicle.lt", "upperlimb, trunk"},
                                      std::pair{"Heart", ""}}) {
    auto& record = records.emplace_back();
    record.Name = name;
    record.Regions = regions;
  }
  const StructureCatalog structures(std::move(records));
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
