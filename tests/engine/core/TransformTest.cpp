/*
 * Checks the transform hierarchy and GameObject::Instantiate against placements worked out by
 * hand. The numbers rest on one convention: a yaw of 90 takes +Z to +X and +X to -Z, and a local
 * point is scaled, then rotated, then moved on its way to world space. The first tests set local
 * or world values and read the other side back, including after a parent has moved or been
 * swapped. The hook test and the Instantiate test gather calls in static lists, which outlive a
 * single test and so are cleared before use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Space;
using engine::Vector3;

// Compares each component as a plain number, so Euler angles of 0 and 360 would count as
// different. Angles are in degrees and get a wider tolerance from the callers.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public velmora::testing::EngineTest {};

TEST_F(TransformTest, ChildPlacementFollowsParentAndRoundTrips) {
  auto parent = GameObject::Create("parent");
  auto child = GameObject::Create("child");
  auto& p = parent->transform();
  auto& c = child->transform();
  c.SetParent(&p, false);
  p.SetLocalPosition({1, 2, 3});
  p.SetLocalRotation(Quaternion::Euler(0, 90, 0));  // forward turns to right
  p.SetLocalScale({2, 2, 2});
  c.SetLocalPosition({0, 0, 1});
  c.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  c.SetLocalScale({1, 3, 1});

  // (1, 2, 3) + 90 degrees yaw of (0, 0, 2).
  ExpectNear(c.GetPosition(), {3, 2, 3});
  ExpectNear(c.Forward(), {0, 0, -1});  // 180 degrees in all
  ExpectNear(c.GetEulerAngles(), {0, 180, 0}, 1e-3f);
  // Scales multiply down the chain per axis: 2 * 1, 2 * 3, 2 * 1.
  ExpectNear(c.GetLossyScale(), {2, 6, 2});
  ExpectNear(p.InverseTransformPoint({3, 2, 3}), {0, 0, 1});
  // Scale 3 makes it (0, 3, 0), which the yaw leaves alone; the local position gives (0, 3, 1),
  // the parent's scale (0, 6, 2), its yaw (2, 6, 0) and its position (3, 8, 3).
  ExpectNear(c.TransformPoint({0, 1, 0}), {3, 8, 3});
  ExpectNear(c.InverseTransformPoint(c.TransformPoint({0.5f, -2, 7})), {0.5f, -2, 7});
  // Directions keep their length; vectors take the scale too.
  ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(p.TransformVector({0, 0, 1}), {2, 0, 0});
  ExpectNear(p.InverseTransformVector({2, 0, 0}), {0, 0, 1});
  ExpectNear(p.InverseTransformDirection({1, 0, 0}), {0, 0, 1});

  // Moving the parent after the child's matrix was read updates the child.
  p.SetPosition({0, 0, 0});
  ExpectNear(c.GetPosition(), {2, 0, 0});
  // Setting world values writes the matching local ones.
  c.SetPosition({0, 0, 4});
  // The parent now sits at the origin, so undoing its yaw takes (0, 0, 4) to (-4, 0, 0), and
  // undoing its scale halves that.
  ExpectNear(c.GetLocalPosition(), {-2, 0, 0});
  c.SetRotation(Quaternion::Identity());
  // The parent contributes 90 degrees, so a world yaw of 0 needs a local yaw of -90, reported as
  // 270.
  ExpectNear(c.GetLocalEulerAngles(), {0, 270, 0}, 1e-3f);
  ExpectNear(c.LocalToWorldMatrix().MultiplyPoint3x4(Vector3::Zero()), {0, 0, 4});
  ExpectNear(c.WorldToLocalMatrix().MultiplyPoint3x4({0, 0, 4}), Vector3::Zero());
}

TEST_F(TransformTest, SetParentKeepsOrDropsTheWorldPlacement) {
  auto parent = GameObject::Create("parent");
  parent->transform().SetLocalPosition({1, 0, 0});
  parent->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  parent->transform().SetLocalScale({2, 2, 2});

  auto kept = GameObject::Create("kept");
  kept->transform().SetPosition({5, 0, 0});
  kept->transform().SetRotation(Quaternion::Euler(0, 45, 0));
  kept->transform().SetParent(&parent->transform(), true);
  ExpectNear(kept->transform().GetPosition(), {5, 0, 0});
  // The offset from the parent is (4, 0, 0); the inverse yaw makes it (0, 0, 4) and the scale of 2
  // halves it. The yaw becomes 45 - 90 = -45, read as 315.
  ExpectNear(kept->transform().GetLocalPosition(), {0, 0, 2});
  ExpectNear(kept->transform().GetLocalEulerAngles(), {0, 315, 0}, 1e-3f);
  ExpectNear(kept->transform().GetLocalScale(), {0.5f, 0.5f, 0.5f});
  ExpectNear(kept->transform().GetLossyScale(), {1, 1, 1});

  auto moved = GameObject::Create("moved");
  moved->transform().SetPosition({5, 0, 0});
  moved->transform().SetParent(&parent->transform(), false);
  ExpectNear(moved->transform().GetLocalPosition(), {5, 0, 0});
  // The old world position is now taken as local: (5, 0, 0) doubles to (10, 0, 0), turns to (0, 0,
  // -10) and is moved by (1, 0, 0).
  ExpectNear(moved->transform().GetPosition(), {1, 0, -10});

  // Back to the root, keeping the placement.
  kept->transform().SetParent(nullptr, true);
  ExpectNear(kept->transform().GetLocalPosition(), {5, 0, 0});
  ExpectNear(kept->transform().GetLocalEulerAngles(), {0, 45, 0}, 1e-3f);
  ExpectNear(kept->transform().GetLocalScale(), {1, 1, 1});
}

TEST_F(TransformTest, LookAtRotateTranslateAndRotateAround) {
  auto object = GameObject::Create();
  auto& t = object->transform();
  t.LookAt({0, 0, -5});
  ExpectNear(t.Forward(), {0, 0, -1});
  ExpectNear(t.Up(), {0, 1, 0});
  t.LookAt({0, 10, 0});  // straight up: no roll introduced beyond the fallback
  ExpectNear(t.Forward(), {0, 1, 0});

  t.SetRotation(Quaternion::Identity());
  t.SetPosition(Vector3::Zero());
  t.Rotate({0, 90, 0});
  // Without a space argument the offset is in the object's own axes.
  t.Translate({0, 0, 1});  // along its own forward, now world right
  ExpectNear(t.GetPosition(), {1, 0, 0});
  t.Translate({0, 0, 1}, Space::World);
  ExpectNear(t.GetPosition(), {1, 0, 1});
  // Self and world rotations differ once the object is turned.
  t.Rotate({1, 0, 0}, 90, Space::Self);  // pitches about its own right axis (world back)
  ExpectNear(t.Forward(), {0, -1, 0});
  t.SetRotation(Quaternion::Euler(0, 90, 0));
  t.Rotate({1, 0, 0}, 90, Space::World);
  // The object's forward lies on the world X axis, so turning about that axis leaves it in place
  // and only up moves.
  ExpectNear(t.Forward(), {1, 0, 0});
  ExpectNear(t.Up(), {0, 0, 1});  // pitching about X takes up to forward

  t.SetPositionAndRotation({0, 0, 1}, Quaternion::Identity());
  // Both the position and the object's own rotation turn about the pivot, hence the two checks.
  t.RotateAround(Vector3::Zero(), Vector3::Up(), 90);
  ExpectNear(t.GetPosition(), {1, 0, 0});
  ExpectNear(t.Forward(), {1, 0, 0});
}

TEST_F(TransformTest, EulerAnglesUseTheEngineOrder) {
  auto object = GameObject::Create();
  auto& t = object->transform();
  // Z first, then X, then Y: the right axis rolls up, pitches forward, turns right.
  t.SetEulerAngles({90, 90, 90});
  ExpectNear(t.Right(), {1, 0, 0});
  // Reading angles back needs a pitch away from 90 degrees, where yaw and roll turn about the same
  // axis and many triples give one rotation.
  t.SetEulerAngles({30, 60, 45});
  ExpectNear(t.GetEulerAngles(), {30, 60, 45}, 1e-3f);
  // A quaternion product applies its rightmost factor first, so this spells out Z, then X, then Y.
  EXPECT_TRUE(t.GetRotation() == Quaternion::AngleAxis(60, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                                     Quaternion::AngleAxis(45, Vector3::Forward()));
  t.SetLocalEulerAngles({30, 0, 0});
  // A positive pitch tips forward downwards: -sin 30 and cos 30.
  ExpectNear(t.Forward(), {0, -0.5f, 0.8660254f});
  EXPECT_TRUE(t.GetLocalRotation() == Quaternion::AngleAxis(30, Vector3::Right()));
}

TEST_F(TransformTest, WorldChangedHookFiresOncePerStaleMatrix) {
  // Static so that the hook's lambda can reach it without a capture.
  static std::vector<std::string> changed;
  changed.clear();
  engine::Transform::SetWorldChangedHook([](engine::Transform& t) { changed.push_back(t.GetName()); });
  auto parent = GameObject::Create("parent");
  auto child = GameObject::Create("child");
  child->transform().SetParent(&parent->transform());
  // Only the child asks for notification, so the parent's own moves leave no "parent" entry in the
  // list.
  child->transform().SetNotifyWorldChanged(true);
  (void)child->transform().GetPosition();
  // The read above left the child's matrix fresh, so this move makes it stale and fires the hook.
  parent->transform().SetLocalPosition({1, 0, 0});
  parent->transform().SetLocalPosition({2, 0, 0});  // still stale: no second call
  EXPECT_EQ(changed, std::vector<std::string>{"child"});
  // This read also refreshes the matrix; without it the rotation below would find it still stale
  // and add no second call.
  ExpectNear(child->transform().GetPosition(), {2, 0, 0});
  child->transform().SetLocalRotation(Quaternion::Euler(0, 10, 0));
  EXPECT_EQ(changed.size(), 2u);
  // The hook is static to Transform and would otherwise stay set for later tests.
  engine::Transform::SetWorldChangedHook(nullptr);
}

// --- Instantiate ---

struct Recorder {
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
};

class CopyableBehaviour : public engine::MonoBehaviour {
 public:
  int value = 0;
  // Stays -1 until Awake runs. Clone does not copy it, so a value of 1 on a copy comes from that
  // copy's own Awake.
  int childCountAtAwake = -1;
  void Awake() override {
    childCountAtAwake = GetTransform()->GetChildCount();
    Recorder::Calls().push_back("Awake " + GetName());
  }
  void OnEnable() override { Recorder::Calls().push_back("OnEnable " + GetName()); }
  // Carries over just the value and the enabled flag; the new component belongs to no object yet.
  std::shared_ptr<engine::Component> Clone() const override {
    auto copy = std::make_shared<CopyableBehaviour>();
    copy->value = value;
    copy->SetEnabled(IsEnabled());
    return copy;
  }
};

// Has no Clone of its own, so Instantiate leaves it out of the copy.
class PlainBehaviour : public engine::MonoBehaviour {};

TEST_F(TransformTest, InstantiateCopiesTheBranch) {
  auto original = GameObject::Create("Arm");
  original->SetTag("Structure");
  original->SetLayer(8);
  original->transform().SetPosition({1, 2, 3});
  original->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  original->transform().SetLocalScale({2, 2, 2});
  auto copyable = original->AddComponent<CopyableBehaviour>();
  copyable->value = 7;
  original->AddComponent<PlainBehaviour>();
  auto hand = GameObject::Create("Hand");
  hand->transform().SetParent(&original->transform(), false);
  hand->transform().SetLocalPosition({0, 0, 1});
  hand->SetActive(false);
  hand->AddComponent<CopyableBehaviour>()->SetEnabled(false);
  auto finger = GameObject::Create("Finger");
  finger->transform().SetParent(&hand->transform(), false);

  // Drops whatever building the original logged, so the list compared below holds calls made by
  // the copy alone.
  Recorder::Calls().clear();
  auto copy = GameObject::Instantiate(*original);
  EXPECT_EQ(copy->GetName(), "Arm(Clone)");
  EXPECT_EQ(copy->GetTag(), "Structure");
  EXPECT_EQ(copy->GetLayer(), 8);
  ExpectNear(copy->transform().GetPosition(), {1, 2, 3});
  ExpectNear(copy->transform().Forward(), {1, 0, 0});
  ASSERT_EQ(copy->transform().GetChildCount(), 1);
  auto copiedHand = copy->transform().GetChild(0)->GetGameObject();
  // Only the root of the copied branch gets the "(Clone)" suffix.
  EXPECT_EQ(copiedHand->GetName(), "Hand");
  EXPECT_FALSE(copiedHand->ActiveSelf());
  ExpectNear(copiedHand->transform().GetPosition(), {3, 2, 3});
  ASSERT_NE(copiedHand->transform().Find("Finger"), nullptr);
  EXPECT_FALSE(copiedHand->GetComponent<CopyableBehaviour>()->IsEnabled());

  auto copiedBehaviour = copy->GetComponent<CopyableBehaviour>();
  ASSERT_NE(copiedBehaviour, nullptr);
  EXPECT_NE(copiedBehaviour, copyable);
  EXPECT_EQ(copiedBehaviour->value, 7);
  EXPECT_EQ(copy->GetComponent<PlainBehaviour>(), nullptr);  // cannot clone itself
  // The branch existed before the copy woke; the inactive child did not wake.
  EXPECT_EQ(copiedBehaviour->childCountAtAwake, 1);
  EXPECT_EQ(Recorder::Calls(), (std::vector<std::string>{"Awake Arm(Clone)", "OnEnable Arm(Clone)"}));

  // Under a parent: local placement by default, world placement on request.
  auto holder = GameObject::Create("Holder");
  holder->transform().SetPosition({10, 0, 0});
  auto local = GameObject::Instantiate(*hand, &holder->transform());
  // The hand's local (0, 0, 1) is kept and added to the holder's (10, 0, 0).
  ExpectNear(local->transform().GetPosition(), {10, 0, 1});
  EXPECT_FALSE(local->ActiveSelf());
  auto world = GameObject::Instantiate(*hand, &holder->transform(), true);
  // The hand's world placement under the original: (0, 0, 1) doubled, turned to (2, 0, 0) and
  // moved by (1, 2, 3).
  ExpectNear(world->transform().GetPosition(), {3, 2, 3});
  ExpectNear(world->transform().GetLossyScale(), {2, 2, 2});
  auto placed = GameObject::Instantiate(*finger, {0, 5, 0}, Quaternion::Euler(0, 180, 0));
  ExpectNear(placed->transform().GetPosition(), {0, 5, 0});
  ExpectNear(placed->transform().Forward(), {0, 0, -1});
  // The finger has a parent, but a copy placed by position and rotation goes to the root.
  EXPECT_EQ(placed->transform().GetParent(), nullptr);
}

}  // namespace
