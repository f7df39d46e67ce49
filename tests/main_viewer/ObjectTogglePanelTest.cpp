/*
 * Checks how the toggle panel turns a loose set of named objects into a row of buttons. Objects go
 * in through AddObject, buttons through the panel's button list, and the first frame sorts the
 * objects and pairs them with the buttons by position. A test therefore has to add both before it
 * steps a frame. What happened is read back from the button colours, the objects' active flags,
 * the recorded toggles and the error lines in the log.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas/Button.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "main_viewer/ObjectTogglePanel.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"

namespace velmora::testing {
namespace {

// Keeps the toggle reports in order and drops the other two kinds, so a test can compare the list
// without filtering it.
class ToggleAnalytics final : public IAnalyticsService {
 public:
  void ReportUiAction(std::string_view) override {}
  void ReportScreenShown(std::string_view) override {}
  void ReportToggle(std::string_view name, bool on) override { toggles.emplace_back(std::string(name), on); }
  std::vector<std::pair<std::string, bool>> toggles;
};

class ObjectTogglePanelTest : public EngineTest {
 protected:
  ObjectTogglePanelTest() {
    panel_ = engine::GameObject::Create("Toggles")->AddComponent<ObjectTogglePanel>();
    // The services are handed over by hand before any frame runs, so they are in place when Start
    // does its work.
    panel_->Construct(log_, analytics_);
  }
  std::shared_ptr<engine::canvas::Button> AddButton() {
    auto object = engine::GameObject::Create("Button");
    object->AddComponent<engine::canvas::Image>();
    auto label = engine::GameObject::Create("Label");
    label->AddComponent<engine::canvas::Text>();
    // The label has to be a child of the button's object, because TextOf looks for the text
    // component among the children.
    label->transform().SetParent(&object->transform(), false);
    auto button = object->AddComponent<engine::canvas::Button>();
    panel_->Buttons().push_back(button);
    return button;
  }
  static engine::Color ImageOf(const std::shared_ptr<engine::canvas::Button>& b) {
    return b->GetComponent<engine::canvas::Image>()->GetColor();
  }
  static engine::Color TextOf(const std::shared_ptr<engine::canvas::Button>& b) {
    return b->GetComponentInChildren<engine::canvas::Text>(true)->GetColor();
  }

  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<ToggleAnalytics> analytics_ = std::make_shared<ToggleAnalytics>();
  std::shared_ptr<ObjectTogglePanel> panel_;
};

TEST_F(ObjectTogglePanelTest, ObjectsAreTakenByNameSortedOrdinallyAndPairedWithTheButtons) {
  auto skinLower = engine::GameObject::Create("Skinfold");
  auto skinUpper = engine::GameObject::Create("SkinArm");
  auto skeleton = engine::GameObject::Create("Skeleton");
  // Switched off before the panel starts, so its button must come up in the inactive colours while
  // the second one comes up active.
  skeleton->SetActive(false);
  panel_->AddObject(skinLower);
  panel_->AddObject(skeleton);
  panel_->AddObject(skinUpper);
  // The same object a second time is dropped: seven calls with real or null objects leave three
  // entries, Skeleton, SkinArm and Skinfold.
  panel_->AddObject(skinUpper);
  panel_->AddObject(engine::GameObject::Create("Heart"));
  panel_->AddObject(engine::GameObject::Create("skin"));
  EXPECT_TRUE(log_->lines.empty()) << "other names are ignored silently";
  panel_->AddObject(nullptr);
  EXPECT_EQ(log_->Errors().size(), 1u);

  auto first = AddButton();
  auto second = AddButton();
  Frames(1);  // Start sorts and builds
  ASSERT_EQ(panel_->Objects().size(), 3u);
  EXPECT_EQ(panel_->Objects()[0], skeleton) << "ordinal: 'Ske' < 'SkinA' < 'Skinf'";
  EXPECT_EQ(panel_->Objects()[1], skinUpper);
  EXPECT_EQ(ImageOf(first), panel_->inactiveImageColour);
  EXPECT_EQ(TextOf(first), panel_->inactiveTextColour);
  EXPECT_EQ(ImageOf(second), panel_->activeImageColour);

  first->Press();
  EXPECT_TRUE(skeleton->ActiveSelf());
  EXPECT_EQ(ImageOf(first), panel_->activeImageColour);
  first->Press();
  EXPECT_FALSE(skeleton->ActiveSelf());
  ASSERT_EQ(analytics_->toggles.size(), 2u);
  EXPECT_EQ(analytics_->toggles[0], (std::pair<std::string, bool>{"object_toggle_Skeleton", true}));
  EXPECT_FALSE(analytics_->toggles[1].second);
  EXPECT_TRUE(skinLower->ActiveSelf()) << "the third object has no button";

  // Three objects give the indices 0 to 2, so 7 is out of range and is logged as the second error,
  // after the null object above.
  panel_->OnButtonClicked(7);
  EXPECT_EQ(log_->Errors().size(), 2u);
  panel_->ClearObjects();
  first->Press();
  EXPECT_EQ(analytics_->toggles.size(), 2u) << "cleared buttons have no listener";
}

TEST_F(ObjectTogglePanelTest, ExtraButtonsKeepTheirColoursAndMissingButtonsAreReported) {
  // One object for two buttons: the first button is wired to it and the second is left over.
  panel_->AddObject(engine::GameObject::Create("Fascia"));
  auto used = AddButton();
  auto extra = AddButton();
  extra->GetComponent<engine::canvas::Image>()->SetColor(engine::Color(0.1f, 0.2f, 0.3f, 1));
  Frames(1);
  EXPECT_EQ(ImageOf(used), panel_->activeImageColour);
  EXPECT_EQ(ImageOf(extra), engine::Color(0.1f, 0.2f, 0.3f, 1));
  // The unpaired button gets neither a colour nor a click listener, so pressing it would do
  // nothing.
  EXPECT_EQ(extra->OnClick().GetListenerCount(), 0u);
  panel_->UpdateButton(nullptr, true);
  EXPECT_EQ(log_->Errors().size(), 1u);
}

}  // namespace
}  // namespace velmora::testing
