/*
 * Checks that a bound button reports its object's name to analytics and then runs the action, and
 * that the binding can be undone through a disposable group. One test walks through the whole life
 * of a binding, and its steps share the button, the group and the log, so their order matters.
 */
#include "app/host/ButtonClickBinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

namespace velmora {
namespace {

class ClickLog final : public IAnalyticsService {
 public:
  void ReportUiAction(std::string_view action) override { actions.emplace_back(action); }
  void ReportScreenShown(std::string_view) override {}
  std::vector<std::string> actions;
};

class ButtonClickBinderTest : public testing::EngineTest {};

TEST_F(ButtonClickBinderTest, ClicksAreReportedThenRunAndTheGroupTakesTheListenerOffAgain) {
  auto button = engine::GameObject::Create("play-button")->AddComponent<engine::canvas::Button>();
  auto analytics = std::make_shared<ClickLog>();
  DisposableGroup group;
  std::vector<std::string> order;
  // The action notes how many reports exist when it runs. "action:1" means the report came first;
  // the opposite order would give "action:0".
  ButtonClickBinder::Bind(button, [&] { order.push_back("action:" + std::to_string(analytics->actions.size())); },
                          &group, analytics);
  ButtonClickBinder::Bind(button, nullptr, nullptr, nullptr);  // neither action nor analytics: harmless
  button->Press();
  EXPECT_EQ(analytics->actions, std::vector<std::string>{"play-button"});
  EXPECT_EQ(order, std::vector<std::string>{"action:1"}) << "reported before the action runs";

  group.DisposeAll();
  // The listener that remains is the one bound without a group, which nothing here undoes.
  EXPECT_EQ(button->OnClick().GetListenerCount(), 1u) << "only the binding of the group is removed";
  button->Press();
  EXPECT_EQ(analytics->actions.size(), 1u);

  // A missing button is logged and leaves no undo step; the group was emptied just above, so its
  // count stays 0.
  ButtonClickBinder::Bind(nullptr, [] {}, &group, analytics);
  EXPECT_EQ(group.Count(), 0u);
  EXPECT_TRUE(Console().Contains("no button"));

  // The undo step of a destroyed button does nothing.
  ButtonClickBinder::Bind(button, [] {}, &group, analytics);
  // The shared pointer still holds the button, but its game object is gone, so the undo step has
  // to cope with that.
  engine::Object::DestroyImmediate(button->GetGameObject());
  group.DisposeAll();
}

}  // namespace
}  // namespace velmora
