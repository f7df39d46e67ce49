/*
 * Checks how region keys lead to lists of anchor transforms, and how one anchor of the current
 * region's list becomes the camera's pivot. Each test fills a registry with anchors by side, has
 * its map made ready, and then looks keys up. The pivot test adds a camera and a shared key state,
 * whose changes the pivot source follows without being rebuilt.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"
#include "scene/regions/RegionAnchorPivotSource.h"
#include "scene/regions/RegionAnchorRegistry.h"
#include "scene/regions/RegionKeyState.h"
#include "support/EngineTest.h"

namespace velmora {
namespace {

using engine::GameObject;
using engine::Vector3;
using Anchors = RegionAnchorRegistry::Anchors;

class AnchorsTest : public testing::EngineTest {
 protected:
  std::shared_ptr<engine::Transform> Anchor(const std::string& name, Vector3 position = {}) {
    auto object = GameObject::Create(name);
    object->transform().SetPosition(position);
    return object->GetTransform();
  }
  // Returns the registry on an inactive object. The caller sets the anchors first and then either
  // activates the object or calls RebuildAnchorMap.
  std::shared_ptr<RegionAnchorRegistry> Registry() {
    auto object = GameObject::Create("Anchors");
    object->SetActive(false);  // set up before the component wakes
    auto registry = object->AddComponent<RegionAnchorRegistry>();
    return registry;
  }
  // Compares by object name, so the order of the anchors counts and a failure prints readable
  // names.
  static std::vector<std::string> Names(const Anchors& anchors) {
    std::vector<std::string> names;
    for (const auto& anchor : anchors) names.push_back(anchor->GetGameObject()->GetName());
    return names;
  }
};

TEST_F(AnchorsTest, EachRegionKeyAndItsSideVariantsFindTheirAnchors) {
  auto registry = Registry();
  auto trunk = Anchor("Chest anchor"), head = Anchor("Skull anchor");
  auto shoulder = Anchor("Shoulder.lt"), shoulderRight = Anchor("Shoulder.rt");
  auto hip = Anchor("Hip.lt"), knee = Anchor("Knee-l");
  // The null entry must be dropped: the trunk lookups below expect the one real anchor.
  registry->SetTrunkAnchors({trunk, nullptr});
  registry->SetHeadAnchors({head});
  registry->SetUpperLimbAnchors({shoulder}, {shoulderRight});
  registry->SetLowerLimbAnchors({hip, knee});  // the right side comes from counterparts or copies
  registry->GetGameObject()->SetActive(true);

  EXPECT_EQ(Names(registry->GetAnchors("trunk")), (std::vector<std::string>{"Chest anchor"}));
  EXPECT_EQ(Names(registry->GetAnchors("TRUNK.lt")), (std::vector<std::string>{"Chest anchor"}));
  EXPECT_EQ(Names(registry->GetAnchors("upperlimb.rt")), (std::vector<std::string>{"Shoulder.rt"}));
  EXPECT_EQ(Names(registry->GetAnchors("upperlimb")), (std::vector<std::string>{"Shoulder.lt", "Shoulder.rt"}));
  EXPECT_EQ(Names(registry->GetAnchors("  TRUNK__front ")), (std::vector<std::string>{"Chest anchor"}))
      << "underscores are spaces between words";
  EXPECT_EQ(Names(registry->GetAnchors("head  front view")), (std::vector<std::string>{"Skull anchor"}))
      << "the key before the first space";
  EXPECT_TRUE(registry->GetAnchors("pelvis").empty());
  EXPECT_TRUE(registry->GetAnchors("").empty());
  // No right-side objects exist: the right side takes the left anchors.
  EXPECT_EQ(Names(registry->GetAnchors("lowerlimb.rt")), (std::vector<std::string>{"Hip.lt", "Knee-l"}));
  // The lists add up as trunk 1, head 1, left and right upper limb 1 each, and left and right
  // lower limb 2 each. The right lower limb repeats the left anchors, and the repeats count.
  EXPECT_EQ(registry->GetAnchors("body.rt").size(), 8u) << "the default key, with any side, has all six lists";
  EXPECT_EQ(registry->GetAnchors("BodyAll"), registry->GetAnchors("body"));
}

TEST_F(AnchorsTest, AnEmptyRightSideTakesTheNearestSceneObjectsNamedLikeTheLeftAnchors) {
  auto registry = Registry();
  // The near elbow is 0.3 from this position and the far one 5, so the near one must win although
  // it was created later. It is also the closer of the two to the left elbow.
  registry->GetGameObject()->transform().SetPosition({0, 1, 0});
  auto elbow = Anchor("Elbow.lt"), wrist = Anchor("Wrist_l"), palm = Anchor("Palm");
  // The letter case differs on purpose: "Wrist_l" has to find "wrist_r", and the marker after an
  // underscore works like the one after a dot.
  auto far = Anchor("elbow.RT", {5, 1, 0}), near = Anchor("Elbow.rt", {0.3f, 1, 0}), wristRight = Anchor("wrist_r");
  registry->SetUpperLimbAnchors({elbow, wrist, palm});
  registry->RebuildAnchorMap();
  auto right = registry->GetAnchors("upperlimb.rt");
  // Once some counterparts are found, the gaps are not filled with left anchors, so the palm is
  // simply absent.
  ASSERT_EQ(right.size(), 2u) << "an anchor without a side marker has no counterpart";
  EXPECT_EQ(right[0], near);
  EXPECT_EQ(right[1], wristRight);
  (void)far;
}

TEST_F(AnchorsTest, ThePivotIsTheAnchorNearestTheCentreOfTheView) {
  auto registry = Registry();
  // Seen from ten units back, an offset of 0.1 is about 0.6 degrees from the middle and an offset
  // of 1 about 5.7 degrees. The last two share a position to force a tie.
  auto left = Anchor("Shoulder.lt", {-1, 0, 0}), centre = Anchor("Elbow.lt", {0.1f, 0, 0}),
       same = Anchor("Wrist.lt", {0.1f, 0, 0});
  registry->SetUpperLimbAnchors({left, centre, same}, {left});
  registry->RebuildAnchorMap();
  auto cameraObject = GameObject::Create("Camera");
  cameraObject->transform().SetPosition({0, 0, -10});
  auto camera = cameraObject->AddComponent<engine::Camera>();
  auto keys = std::make_shared<RegionKeyState>();
  RegionAnchorPivotSource source(registry, camera, keys);

  // The head has no anchors here, so the source is not ready and its pivot is null rather than an
  // anchor of another region.
  keys->SetRegionKey("head");
  EXPECT_FALSE(source.IsReady());
  EXPECT_EQ(source.Pivot(), nullptr);
  keys->SetRegionKey("");
  EXPECT_TRUE(source.IsReady()) << "an empty key is the default key";
  keys->SetRegionKey("upperlimb.lt");
  EXPECT_EQ(source.Pivot(), centre) << "the earlier of two anchors at the same angle";
}

}  // namespace
}  // namespace velmora
