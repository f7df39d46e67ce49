/*
 * Checks a toggle switch's palette colours, the changes it reports to analytics, and the fade of
 * its target graphic. The fixture wires the switch to a recording analytics double, a graphic and
 * two look objects; tests then call SetState and read the effects back from those. The order of
 * SetState calls matters, because the first call on a fresh switch reports nothing while later
 * real changes do.
 */
#include "viewer/widgets/ToggleSwitch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/EngineTest.h"

namespace velmora {
namespace {

using engine::Color;
using engine::GameObject;

class RecordingToggles : public IAnalyticsService {
 public:
  void ReportUiAction(std::string_view) override {}
  void ReportScreenShown(std::string_view) override {}
  void ReportToggle(std::string_view name, bool isOn) override { toggles.emplace_back(std::string(name), isOn); }
  std::vector<std::pair<std::string, bool>> toggles;
};

class ToggleSwitchTest : public testing::EngineTest {
 protected:
  // Member initialisers run before this body, so analytics_, onLook_ and offLook_ already exist
  // here although they are declared below.
  ToggleSwitchTest() {
    auto object = GameObject::Create("Switch");
    toggle_ = object->AddComponent<ToggleSwitch>();
    toggle_->Construct(analytics_);
    target_ = GameObject::Create("Track")->AddComponent<engine::canvas::Graphic>();
    toggle_->SetTarget(target_);
    toggle_->SetOnObject(onLook_);
    toggle_->SetOffObject(offLook_);
  }
  std::shared_ptr<RecordingToggles> analytics_ = std::make_shared<RecordingToggles>();
  std::shared_ptr<ToggleSwitch> toggle_;
  std::shared_ptr<engine::canvas::Graphic> target_;
  std::shared_ptr<GameObject> onLook_ = GameObject::Create("On");
  std::shared_ptr<GameObject> offLook_ = GameObject::Create("Off");
};

TEST_F(ToggleSwitchTest, TheColoursComeFromThePalette) {
  EXPECT_EQ(toggle_->OnColour(), Color(0.52f, 0.82f, 0.65f, 1));
  EXPECT_EQ(toggle_->OffColour(), Color(202 / 255.0f, 202 / 255.0f, 202 / 255.0f, 1));
}

TEST_F(ToggleSwitchTest, OnlyRealChangesAfterTheFirstAreReported) {
  toggle_->SetState(true);
  toggle_->SetState(true);
  EXPECT_TRUE(analytics_->toggles.empty()) << "the first call never reports, and no change none";
  toggle_->SetState(false);
  EXPECT_EQ(analytics_->toggles, (std::vector<std::pair<std::string, bool>>{{"scene_toggle_switch", false}}));
  EXPECT_FALSE(onLook_->ActiveSelf());
  EXPECT_TRUE(offLook_->ActiveSelf());

  toggle_->SetTarget(nullptr);
  toggle_->SetState(true);
  EXPECT_TRUE(onLook_->ActiveSelf()) << "without a graphic the looks still switch";
  EXPECT_FALSE(offLook_->ActiveSelf());
  EXPECT_EQ(analytics_->toggles.size(), 2u) << "and the change is still reported";
}

TEST_F(ToggleSwitchTest, TheColourFadesAndARestartContinuesFromWhereItWas) {
  // With no duration, the first state gives the fades below a known starting colour.
  toggle_->SetFadeDuration(0);
  toggle_->SetState(false);
  EXPECT_EQ(target_->GetColor(), toggle_->OffColour()) << "no fade: at once";
  toggle_->SetFadeDuration(0.5f);
  toggle_->SetState(true);
  EXPECT_TRUE(toggle_->IsFading());
  // Half of the 0.5 s fade, so red must lie strictly between 0.52 (on) and about 0.79 (off).
  Seconds(0.25);
  Color halfway = target_->GetColor();
  EXPECT_GT(halfway.r, toggle_->OnColour().r);
  EXPECT_LT(halfway.r, toggle_->OffColour().r);
  toggle_->SetState(false);
  Frames(1);
  EXPECT_GT(target_->GetColor().r, halfway.r) << "back towards off, from the colour reached";
  // A single frame must not come within 0.05 of the off red, so a jump straight to the end fails
  // here.
  EXPECT_LT(target_->GetColor().r, toggle_->OffColour().r - 0.05f);
  Seconds(0.6);
  EXPECT_FALSE(toggle_->IsFading());
  EXPECT_EQ(target_->GetColor(), toggle_->OffColour());

  // The duration is still 0.5 s, so the immediate colour here comes from the inactive object.
  toggle_->GetGameObject()->SetActive(false);
  toggle_->SetState(true);
  EXPECT_EQ(target_->GetColor(), toggle_->OnColour()) << "an inactive switch sets the colour at once";
}

}  // namespace
}  // namespace velmora
