/*
 * Checks how placement records are read from JSON and that a scene open request keeps what it is
 * given. The reader returns the usable records and reports the number of dropped ones through its
 * second argument; text of the wrong overall shape throws instead. The fixture derived from the
 * engine test base serves the one test that reads a text resource.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "scene/records/PlacementRecord.h"
#include "scene/records/SceneOpenRequest.h"
#include "support/EngineTest.h"

namespace velmora {
namespace {

TEST(PlacementReaderTest, PlacementsNeedBothVectorsAndTheRestIsCounted) {
  // Starts at -1, a value no count can have, so the check below proves the reader sets it.
  int skipped = -1;
  auto records = PlacementReader::ReadPlacementRecords(R"([
      {"name": "Greater tubercle", "owner": "Humerus.lt", "position": {"x": 1, "y": "2.5", "z": -3},
       "rotation": {"x": 0, "y": 90, "z": 0}, "order": 4},
      {"name": "No z", "position": {"x": 1, "y": 2, "z": 3}, "rotation": {"x": 0, "y": 90}},
      {"name": "Null axis", "position": {"x": null, "y": 2, "z": 3}, "rotation": {"x": 0, "y": 0, "z": 0}},
      {"name": "Word axis", "position": {"x": "left", "y": 2, "z": 3}, "rotation": {"x": 0, "y": 0, "z": 0}},
      {"position": {"x": 0, "y": 0, "z": 0}, "rotation": {"x": 0, "y": 0, "z": 0}}])",
                                                       skipped);
  // Dropped are the records with a missing, a null and a non-numeric axis. The last record has no
  // name but both vectors, so it is kept with an empty name and order 0.
  EXPECT_EQ(skipped, 3);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Name, "Greater tubercle");
  EXPECT_EQ(records[0].Owner, "Humerus.lt");
  // The y value was given as the string "2.5": numeric text is accepted for an axis, whereas
  // "left" is not.
  EXPECT_EQ(records[0].Position, engine::Vector3(1, 2.5f, -3));
  EXPECT_EQ(records[0].Rotation, engine::Vector3(0, 90, 0));
  EXPECT_EQ(records[0].Order, 4);
  EXPECT_EQ(records[1].Name, "");
  EXPECT_EQ(records[1].Order, 0);
}

TEST(PlacementReaderTest, AnObjectHoldingTheListReadsLikeTheListAndOtherShapesFail) {
  int skipped = 0;
  const char* element = R"({"name": "A", "position": {"x": 1, "y": 2, "z": 3}, "rotation": {"x": 4, "y": 5, "z": 6}})";
  auto bare = PlacementReader::ReadPlacementRecords(std::string("[") + element + "]", skipped);
  auto held = PlacementReader::ReadPlacementRecords(std::string(R"({"placements": [)") + element + "]}", skipped);
  ASSERT_EQ(bare.size(), 1u);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].Rotation, bare[0].Rotation);
  // Blank text counts as an empty list, unlike the two malformed inputs below, which throw.
  EXPECT_TRUE(PlacementReader::ReadPlacementRecords("  ", skipped).empty());
  EXPECT_THROW(PlacementReader::ReadPlacementRecords(R"({"pins": []})", skipped), engine::json::JsonParseError);
  EXPECT_THROW(PlacementReader::ReadPlacementRecords("[{", skipped), engine::json::JsonParseError);
}

class BuiltInPlacementsTest : public testing::EngineTest {};

TEST_F(BuiltInPlacementsTest, TheSampleModelsPinsRead) {
  int skipped = -1;
  auto records = PlacementReader::ReadPlacementRecords(engine::Resources::LoadText("scene/placements")->Text(), skipped);
  EXPECT_EQ(skipped, 0);
  // A lower bound only, so pins can be added to the resource without changing this test.
  EXPECT_GE(records.size(), 4u);
}

TEST(SceneOpenRequestTest, TheConstructorSetsEveryField) {
  // The middle flag differs from both its neighbours, so swapping it with either one would show.
  SceneOpenRequest request("bone_head", std::string("payload"), true, false, true);
  EXPECT_EQ(request.ContentId(), "bone_head");
  EXPECT_EQ(std::any_cast<std::string>(request.Payload()), "payload");
  EXPECT_TRUE(request.FocusAfterLoad());
  EXPECT_FALSE(request.NotifyAfterLoad());
  EXPECT_TRUE(request.PreserveActiveStates());
}

}  // namespace
}  // namespace velmora
