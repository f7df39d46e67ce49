/*
 * Checks small helpers: time comparisons against the engine's clock, the disposable group, boxing
 * of integer records and the search for a component by object name. The engine's clock is
 * simulated and moves when the fixture advances it, which makes the time limits exact.
 */
#include "app/host/Helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/host/DisposableGroup.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace velmora {
namespace {

class HelpersTest : public testing::EngineTest {};

class Marker : public engine::MonoBehaviour {};

TEST_F(HelpersTest, PastTimesFollowTheEnginesClock) {
  auto now = engine::Time::UtcNow();
  auto soon = now + std::chrono::seconds(5);
  EXPECT_TRUE(helpers::IsInPast(now - std::chrono::milliseconds(1)));
  // The present moment is not past: the comparison is strict, and the clock has not moved since it
  // was read.
  EXPECT_FALSE(helpers::IsInPast(now));
  EXPECT_FALSE(helpers::IsMissingOrInPast(soon));
  EXPECT_TRUE(helpers::IsMissingOrInPast(std::nullopt));
  // Six seconds carry the clock beyond the moment that lay five seconds ahead.
  Seconds(6);
  EXPECT_TRUE(helpers::IsInPast(soon));
}

TEST_F(HelpersTest, DisposableGroupRunsItsActionsOnceInOrder) {
  DisposableGroup group;
  // An empty group may be disposed. Further down, the null action is skipped and the second
  // disposal runs nothing, because the first one emptied the list.
  group.DisposeAll();
  std::vector<int> ran;
  group.Add([&] { ran.push_back(1); });
  group.Add(nullptr);
  group.Add([&] { ran.push_back(2); });
  group.DisposeAll();
  group.DisposeAll();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(group.Count(), 0u);
}

TEST_F(HelpersTest, BoxedRecordsComeBackUnchanged) {
  IntQuad quad{1, -2, 3, 2147483647};
  // 1LL << 40 does not fit into 32 bits, so a box that narrowed the last member would fail here.
  IntPair pair{7, 8, 1LL << 40};
  EXPECT_EQ(helpers::UnboxIntQuad(helpers::BoxIntQuad(quad)), quad);
  EXPECT_EQ(helpers::UnboxIntPair(helpers::BoxIntPair(pair)), pair);
}

TEST_F(HelpersTest, FindChildByNameSearchesInactiveChildrenOfTheRoot) {
  auto root = engine::GameObject::Create("root");
  auto self = root->AddComponent<Marker>();
  auto child = engine::GameObject::Create("panel");
  child->GetTransform()->SetParent(root->GetTransform());
  // The child is inactive on purpose, as a search of active objects alone would miss it.
  child->SetActive(false);
  auto target = child->AddComponent<Marker>();
  auto other = engine::GameObject::Create("elsewhere");
  auto elsewhere = other->AddComponent<Marker>();

  EXPECT_EQ(helpers::FindChildByName<Marker>(self.get(), "panel"), target);
  EXPECT_EQ(helpers::FindChildByName<Marker>(self.get(), "root"), self);
  // This object stands in a tree of its own, so it is found only when its transform is passed as
  // the place to search. The root itself counts as a match, and a null component gives null.
  EXPECT_EQ(helpers::FindChildByName<Marker>(self.get(), "elsewhere"), nullptr);
  EXPECT_EQ(helpers::FindChildByName<Marker>(self.get(), "elsewhere", other->GetTransform().get()), elsewhere);
  EXPECT_EQ(helpers::FindChildByName<Marker>(nullptr, "panel"), nullptr);
}

}  // namespace
}  // namespace velmora
