// Themed canvas colours and the three-state expandable panel.
#include <gtest/gtest.h>

#include "account/ExpandablePanel.h"
#include "account/TabGroup.h"
#include "account/ThemedGraphicColors.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

namespace velmora::testing {
namespace {

using engine::Color;

// Keeps only the toggles, as the name followed by ":on" or ":off", so one list comparison checks
// events, values and order.
class PanelAnalytics final : public IAnalyticsService {
 public:
  void ReportUiAction(std::string_view) override {}
  void ReportScreenShown(std::string_view) override {}
  void ReportToggle(std::string_view name, bool on) override { toggles.push_back(std::string(name) + (on ? ":on" : ":off")); }
  std::vector<std::string> toggles;
};

class ThemedGraphicColorsTest : public EngineTest {
 protected:
  // Wires the component while its object is inactive, so that it first becomes active with its
  // colours and controller already set.
  std::shared_ptr<ThemedGraphicColors> Themed(const std::shared_ptr<engine::GameObject>& object) {
    object->SetActive(false);
    object->AddComponent<engine::canvas::Image>();
    object->AddComponent<engine::canvas::Text>();
    auto themed = object->AddComponent<ThemedGraphicColors>();
    // The three colours differ from each other, so a wrong choice cannot pass.
    themed->baseColor = Color{0.5f, 0.5f, 0.5f, 1};
    themed->darkColor = Color{1, 0, 0, 1};
    themed->lightColor = Color{0, 0, 1, 1};
    themed->themeController = theme_;
    object->SetActive(true);
    return themed;
  }
  std::shared_ptr<ThemeController> theme_ =
      engine::GameObject::Create("theme")->AddComponent<ThemeController>();
};

TEST_F(ThemedGraphicColorsTest, EachThemeCodeGivesItsColourToImageAndText) {
  auto object = engine::GameObject::Create("caption");
  auto themed = Themed(object);
  struct Case {
    int code;
    Color colour;
  };
  // Code 2 gives the dark colour and 3 the light one, while 1 and 0 both give the base colour. The
  // base cases come last, so the component has to change back and cannot pass on an untouched
  // colour.
  for (const Case& c : {Case{2, {1, 0, 0, 1}}, Case{3, {0, 0, 1, 1}}, Case{1, {0.5f, 0.5f, 0.5f, 1}},
                        Case{0, {0.5f, 0.5f, 0.5f, 1}}}) {
    themed->ApplyTheme(c.code);
    EXPECT_EQ(object->GetComponent<engine::canvas::Image>()->GetColor(), c.colour) << c.code;
    EXPECT_EQ(object->GetComponent<engine::canvas::Text>()->GetColor(), c.colour) << c.code;
  }
  // The loop called the component directly; this goes through the shared controller. The text is
  // grey after the last case, so red can only come from there.
  theme_->ApplyTheme(2);
  EXPECT_EQ(object->GetComponent<engine::canvas::Text>()->GetColor(), (Color{1, 0, 0, 1})) << "follows the controller";
}

TEST_F(ThemedGraphicColorsTest, TheSelectedTabKeepsItsColoursAndItsSiblingFollows) {
  auto group = engine::GameObject::Create("tabs");
  auto tabs = group->AddComponent<TabGroup>();
  auto selected = engine::GameObject::Create("tab-1");
  auto other = engine::GameObject::Create("tab-2");
  // The tabs are placed under the group before Themed() activates them, since it is the group's
  // selection that exempts a tab from the theme.
  selected->GetTransform()->SetParent(group->GetTransform());
  other->GetTransform()->SetParent(group->GetTransform());
  auto selectedThemed = Themed(selected);
  auto otherThemed = Themed(other);
  tabs->Select(selected);
  // Green is none of the three theme colours. If it is still there after the switch, the theme has
  // not written to the selected tab, while the red sibling proves that the switch took place.
  selected->GetComponent<engine::canvas::Image>()->SetColor(Color{0, 1, 0, 1});
  theme_->ApplyTheme(2);
  EXPECT_EQ(selected->GetComponent<engine::canvas::Image>()->GetColor(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(other->GetComponent<engine::canvas::Image>()->GetColor(), (Color{1, 0, 0, 1}));
}

// Builds a panel with its three target rectangles, parts, buttons and arrow, and hands each test
// one that has come to rest.
class ExpandablePanelTest : public EngineTest {
 protected:
  ExpandablePanelTest() {
    auto object = engine::GameObject::Create("panel");
    // The panel stays inactive until its fields are set, so it cannot start working with missing
    // parts.
    object->SetActive(false);
    panel_ = object->AddComponent<ExpandablePanel>();
    panel_->Construct(analytics_);
    panel_->panel = object->AddComponent<engine::canvas::RectTransform>();
    // Heights and positions belong together: with a centred pivot the lower edge stays at -20 in
    // each layout (0 - 20, 80 - 100 and 180 - 200), so the panel grows upwards.
    panel_->collapsedTarget = Target({100, 40}, {0, 0, 0});
    panel_->compactTarget = Target({100, 200}, {0, 80, 0});
    panel_->fullTarget = Target({100, 400}, {0, 180, 0});
    panel_->partA = engine::GameObject::Create("a")->AddComponent<engine::canvas::Text>();
    panel_->partB = engine::GameObject::Create("b")->AddComponent<engine::canvas::Text>();
    panel_->text = engine::GameObject::Create("text")->AddComponent<engine::canvas::Text>();
    panel_->cycleButton = engine::GameObject::Create("cycle")->AddComponent<engine::canvas::Button>();
    panel_->toggleButton = engine::GameObject::Create("toggle")->AddComponent<engine::canvas::Button>();
    arrowObject_ = engine::GameObject::Create("arrow");
    panel_->arrow = arrowObject_->GetTransform();
    object->SetActive(true);
    // Lets the opening movement finish, so the tests start from exact sizes.
    Frames(20);
  }
  std::shared_ptr<engine::canvas::RectTransform> Target(engine::Vector2 size, engine::Vector3 position) {
    auto rect = engine::GameObject::Create("target")->AddComponent<engine::canvas::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetPosition(position);
    return rect;
  }
  bool Shown(const std::shared_ptr<engine::Component>& part) { return part->GetGameObject()->ActiveSelf(); }
  float ArrowZ() { return arrowObject_->GetTransform()->GetLocalEulerAngles().z; }

  std::shared_ptr<PanelAnalytics> analytics_ = std::make_shared<PanelAnalytics>();
  std::shared_ptr<ExpandablePanel> panel_;
  std::shared_ptr<engine::GameObject> arrowObject_;
};

TEST_F(ExpandablePanelTest, TogglingAndCyclingWalkTheLayoutsAndReportEachSwitch) {
  EXPECT_EQ(panel_->panel->SizeDelta(), (engine::Vector2{100, 400})) << "starts full";
  panel_->toggleButton->Press();
  Frames(20);
  EXPECT_EQ(panel_->state, ExpandablePanel::kCollapsed);
  EXPECT_EQ(panel_->panel->SizeDelta(), (engine::Vector2{100, 40}));
  EXPECT_FALSE(Shown(panel_->partA));
  EXPECT_FALSE(Shown(panel_->text));
  // A half turn may be given as 180 or -180 degrees, so only the size of the angle is compared.
  EXPECT_NEAR(std::abs(ArrowZ()), 180.0f, 0.01f);

  panel_->Cycle();  // nothing while collapsed
  EXPECT_EQ(panel_->state, ExpandablePanel::kCollapsed);

  // Part A is hidden while collapsed, so expanding always opens the full layout.
  panel_->Toggle();
  // No frame has run since the toggle: the state, the parts and the arrow change at once, and only
  // the rectangle takes time.
  EXPECT_EQ(panel_->state, ExpandablePanel::kFull);
  EXPECT_TRUE(Shown(panel_->text));
  EXPECT_NEAR(ArrowZ(), 0.0f, 0.01f);
  // While open, cycling goes back and forth between full and compact.
  panel_->cycleButton->Press();
  EXPECT_EQ(panel_->state, ExpandablePanel::kCompact);
  EXPECT_TRUE(Shown(panel_->partB));
  EXPECT_FALSE(Shown(panel_->text));
  panel_->Cycle();
  EXPECT_EQ(panel_->state, ExpandablePanel::kFull);
  // Five actions leave four entries, because the cycle while collapsed did nothing and reported
  // nothing. Going to a smaller layout is reported as off, returning to full as on.
  EXPECT_EQ(analytics_->toggles,
            (std::vector<std::string>{std::string(ExpandablePanel::kToggleEvent) + ":off",
                                      std::string(ExpandablePanel::kToggleEvent) + ":on",
                                      std::string(ExpandablePanel::kCycleEvent) + ":off",
                                      std::string(ExpandablePanel::kCycleEvent) + ":on"}));
}

TEST_F(ExpandablePanelTest, TheAnimationTakesAFifthOfASecondAndTheLastSwitchWins) {
  panel_->ApplyState(ExpandablePanel::kCollapsed);
  // Three frames are too few to finish, so the height must lie strictly between the 400 it left
  // and the 40 it is heading for.
  Frames(3);
  const float midway = panel_->panel->SizeDelta().y;
  EXPECT_GT(midway, 40.0f);
  EXPECT_LT(midway, 400.0f);
  // Switches while the first animation is still under way. Ending exactly at height 200 shows that
  // the earlier one no longer writes its own target.
  panel_->ApplyState(ExpandablePanel::kCompact);
  // Longer than the fifth of a second the animation takes, so the end values can be compared
  // exactly.
  Seconds(0.3);
  EXPECT_EQ(panel_->panel->SizeDelta(), (engine::Vector2{100, 200}));
  EXPECT_EQ(panel_->panel->Position(), (engine::Vector3{0, 80, 0}));
  // An unknown state is ignored: the panel keeps its compact size.
  panel_->ApplyState(7);  // no such layout
  Seconds(0.3);
  EXPECT_EQ(panel_->panel->SizeDelta(), (engine::Vector2{100, 200}));
}

}  // namespace
}  // namespace velmora::testing
