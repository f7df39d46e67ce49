/*
 * Drives the main viewer's view with clicks, simulated mouse presses and stepped frames, and
 * checks the events it raises, which elements are displayed, their classes and their texts. The
 * fixture opens the view on construction, and tests subscribe counters or lambdas before the input
 * they are to observe. Many effects come a frame or some milliseconds after their cause, so the
 * steps between input and check are part of what is tested. Label placement at the end is checked
 * as a plain calculation, without a view.
 */
#include <gtest/gtest.h>

#include "engine/core/InputSimulator.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "main_viewer/support/ViewerViewTest.h"
#include "scene/support/Records.h"
#include "ui/layout/SectionNavBar.h"

namespace velmora::testing {
namespace {

using Names = MainViewerView::Names;
using Classes = MainViewerView::Classes;

class MainViewerViewTest : public ViewerShellTest {
 protected:
  MainViewerViewTest() { OpenViewOnly(); }
  // The handler shares ownership of its counter with counters_, so an event raised after this
  // fixture's members are gone still writes to live memory. The result is the position of the new
  // counter, 0 for the first, to be passed to Raised.
  int Count(engine::Event<>& event) {
    auto counter = std::make_shared<int>(0);
    event.Add([counter] { ++*counter; });
    counters_.push_back(counter);
    return static_cast<int>(counters_.size()) - 1;
  }
  int Raised(int index) const { return *counters_.at(static_cast<std::size_t>(index)); }
  void Hide() {
    view_->HideScreenView();
    Frames(20);
  }
  void Show() {
    view_->ShowScreenView();
    Frames(2);
  }

  std::vector<std::shared_ptr<int>> counters_;
};

TEST_F(MainViewerViewTest, TheLayoutAndItsSheetReadCleanly) {
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Console().Warnings().empty()) << Console().Warnings().front();
  EXPECT_TRUE(Console().Errors().empty()) << Console().Errors().front();
  EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front().message;
  EXPECT_TRUE(view_->DocumentRoot()->ClassListContains(Classes::Root));
  EXPECT_EQ(view_->DocumentRoot()->GetPickingMode(), engine::ui::PickingMode::Ignore);
}

TEST_F(MainViewerViewTest, SectionBarAndButtonsRaiseOnceAfterSeveralShows) {
  int home = Count(view_->NavHomeClicked);
  int search = Count(view_->NavSearchClicked);
  int reset = Count(view_->ResetCameraClicked);
  int quiz = Count(view_->QuizClicked);
  int isolate = Count(view_->IsolateClicked);
  // If a show subscribed the buttons again without the hide undoing it, one click after these
  // rounds would raise its event several times. The exact counts below rule that out.
  for (int round = 0; round < 3; ++round) {
    Hide();
    Show();
  }
  Click("section-home");
  Click("section-search");
  Click(Names::ResetCamera);
  Click(Names::ResetCamera2);
  Click(Names::Quiz);
  Click(Names::QuizRow);
  Click(Names::Isolate);
  Click(Names::IsolateRow);
  EXPECT_EQ(Raised(home), 1);
  EXPECT_EQ(Raised(search), 1);
  EXPECT_EQ(Raised(reset), 2) << "both reset buttons, once each";
  EXPECT_EQ(Raised(quiz), 2);
  EXPECT_EQ(Raised(isolate), 2);
  // Reported first, under one name for twin controls.
  EXPECT_EQ(viewerAnalytics_->actions,
            (std::vector<std::string>{"section-home", "section-search", "reset-camera-button-2", "reset-camera-button-2",
                                      "quiz-row", "quiz-row", "isolate-button", "isolate-row"}));
  EXPECT_TRUE(Has("section-viewer", SectionNavBar::CurrentClass));
}

// One press of Back undoes one state and raises nothing; a press with neither full view nor search
// left is what reaches BackClicked.
TEST_F(MainViewerViewTest, BackLeavesFullViewThenClosesTheSearchThenRaises) {
  int back = Count(view_->BackClicked);
  int opened = Count(view_->SearchOpened);
  view_->SetFullView(true);
  EXPECT_FALSE(Displayed(Names::SideColumn));
  Click(Names::Back);
  EXPECT_FALSE(view_->IsFullView());
  EXPECT_EQ(Raised(back), 0);

  Click(Names::Search);
  EXPECT_EQ(Raised(opened), 1);
  // Opening by call does not raise SearchOpened: the count is still 1 after this call and the
  // click that closes the search.
  view_->OpenSearch();
  Frames(1);
  EXPECT_TRUE(view_->IsSearchOpen());
  Click(Names::Search);
  EXPECT_FALSE(view_->IsSearchOpen()) << "the search button closes an open search";
  EXPECT_EQ(Raised(opened), 1);
  view_->OpenSearch();
  Click(Names::Back);
  EXPECT_FALSE(view_->IsSearchOpen());
  EXPECT_EQ(Raised(back), 0);
  Click(Names::Back);
  EXPECT_EQ(Raised(back), 1);
}

TEST_F(MainViewerViewTest, TheQueryIsTrimmedAndResultsAreGroupedUnderHeaders) {
  std::vector<std::string> queries;
  view_->SearchQueryChanged.Add([&](const std::string& q) { queries.push_back(q); });
  std::vector<std::string> chosen;
  view_->SearchResultChosen.Add([&](const std::string& key) { chosen.push_back(key); });
  view_->OpenSearch();
  auto field = view_->DocumentRoot()->Q<engine::ui::TextField>(Names::SearchField);
  // Three spaces tell two rules apart: listeners get the trimmed query, here empty, while the hint
  // goes by the raw field text.
  field->SetValue("   ");
  ASSERT_EQ(queries.back(), "");
  EXPECT_FALSE(Displayed(Names::SearchHint)) << "the untrimmed value is not empty";
  EXPECT_FALSE(Displayed(Names::SearchResults));
  field->SetValue(" fem ");
  EXPECT_EQ(queries.back(), "fem");

  // Results with the same first value share one header, so three results make five children:
  // header A, two rows, header B, one row. Headers thus stand at 0 and 3.
  view_->ShowSearchResults({{"A", "<b>Fem</b>ur", "bone_system|Femur.lt"},
                            {"A", "Fem2", "bone_system|Femur.rt"},
                            {"B", "x", "g|x"}});
  auto list = view_->DocumentRoot()->Q<engine::ui::ScrollView>(Names::SearchResults);
  ASSERT_EQ(list->ChildCount(), 5);
  EXPECT_TRUE(list->ElementAt(0)->ClassListContains(Classes::SearchHeader));
  EXPECT_TRUE(list->ElementAt(1)->ClassListContains(Classes::SearchRow));
  EXPECT_TRUE(list->ElementAt(3)->ClassListContains(Classes::SearchHeader));
  auto row = std::dynamic_pointer_cast<engine::ui::Button>(list->ElementAt(1));
  EXPECT_TRUE(row->EnableRichText());
  EXPECT_EQ(row->PlainText(), "Femur");
  // The choice passes on the result's key, not its title, and leaves the list displayed; the empty
  // result set below clears and hides it.
  row->Clicked().Invoke();
  EXPECT_EQ(chosen, (std::vector<std::string>{"bone_system|Femur.lt"}));
  EXPECT_EQ(viewerAnalytics_->actions.back(), "search_result:bone_system|Femur.lt");
  EXPECT_TRUE(Displayed(Names::SearchResults));
  view_->ShowSearchResults({});
  EXPECT_EQ(list->ChildCount(), 0);
  EXPECT_FALSE(Displayed(Names::SearchResults));
}

TEST_F(MainViewerViewTest, PopUpsAnimateAndTheNewestStepWins) {
  Click(Names::More);
  EXPECT_TRUE(Displayed(Names::MoreMenu));
  EXPECT_FALSE(Has(Names::MoreMenu, Classes::Open)) << "the open class comes 1 ms later";
  Click(Names::More);  // closing within the first millisecond
  // Half a second outlasts both the delayed open step and the closing. Had the first click's step
  // survived the second click, the class would be back on a closed menu.
  Seconds(0.5);
  EXPECT_FALSE(Displayed(Names::MoreMenu));
  EXPECT_FALSE(Has(Names::MoreMenu, Classes::Open));

  Click(Names::More);
  Frames(2);
  EXPECT_TRUE(view_->IsMoreMenuShown());
  EXPECT_TRUE(Has(Names::More, Classes::Pressed));
  bool panelOpen = false;
  view_->SidePanelToggled.Add([&](bool open) { panelOpen = open; });
  Click(Names::Layers);
  EXPECT_FALSE(Displayed(Names::MoreMenu)) << "one pop-up at a time";
  EXPECT_TRUE(panelOpen);
  EXPECT_TRUE(view_->IsLayersPanelOpen());
  // Passes when either part is false, so an info panel that is still displayed while it closes is
  // accepted.
  EXPECT_FALSE(Displayed(Names::InfoPanel) && view_->IsInfoPanelOpen());
  Click(Names::Layers);
  // The close is reported at once, but the element stays for its 180 ms: two frames later it is
  // still displayed, and the further 200 ms take it past that time.
  EXPECT_FALSE(panelOpen);
  Frames(2);
  EXPECT_TRUE(Displayed(Names::LayersPanel)) << "hidden 180 ms after the close";
  Seconds(0.2);
  EXPECT_FALSE(Displayed(Names::LayersPanel));
  EXPECT_FALSE(view_->IsLayersPanelOpen());
}

TEST_F(MainViewerViewTest, ATapOnTheSceneClosesTheLayersPanelOneFrameLaterUnlessItWasInside) {
  bool panelOpen = true;
  view_->SidePanelToggled.Add([&](bool open) { panelOpen = open; });
  const engine::Vector2 scene(640, 400);
  view_->SetLayersPanelOpen(true, false);
  Frames(1);

  // A press inside the panel in the frame of the tap keeps it open.
  auto inside = CentreOf("layer-skin");
  // The mouse press is in screen coordinates and the pointer event below in panel coordinates, for
  // the same point. The pointer event comes after the frame that saw the mouse press and before
  // the frame that would close the panel, so the one-frame wait is what lets it keep the panel
  // open.
  engine::InputSimulator::PressMouse(0, ScreenPoint(inside));
  Frames(1);
  engine::ui::PointerData press;
  press.position = inside;
  Panel()->ProcessPointerDown(press);
  Panel()->ProcessPointerUp(press);
  engine::InputSimulator::ReleaseMouse(0);
  Frames(2);
  EXPECT_TRUE(view_->IsLayersPanelShown());
  EXPECT_TRUE(panelOpen);

  // This press has no pointer event in the panel, so nothing cancels the close that follows in the
  // second frame.
  engine::InputSimulator::PressMouse(0, scene);
  Frames(1);
  EXPECT_TRUE(view_->IsLayersPanelShown()) << "not in the frame of the tap";
  Frames(1);
  EXPECT_FALSE(view_->IsLayersPanelShown());
  EXPECT_FALSE(panelOpen);
  engine::InputSimulator::ReleaseMouse(0);
}

TEST_F(MainViewerViewTest, LayerRowsFollowTheirUsabilityAndTheAllLayersCheck) {
  PerLayer<bool> usable{};
  view_->SetLayerToggleStates(usable);
  EXPECT_FALSE(Has(LayerToggleRows::kAllLayersCheckName, Classes::Checked)) << "no usable row";

  usable[AnatomyLayers::IndexOf(AnatomyLayer::Skin)] = true;
  usable[AnatomyLayers::IndexOf(AnatomyLayer::Skeleton)] = true;
  view_->SetLayerToggleStates(usable);
  // Skin is usable and checked, skeleton usable but unchecked, nerves checked but unusable. The
  // three cases show that visibility follows usability and not the check.
  PerLayer<bool> checked{};
  checked[AnatomyLayers::IndexOf(AnatomyLayer::Skin)] = true;
  checked[AnatomyLayers::IndexOf(AnatomyLayer::Nerves)] = true;
  view_->SetLayerCheckedStates(false, checked);
  EXPECT_FALSE(Displayed("layer-nerves"));

  std::vector<bool> skeleton;
  view_->LayerToggled[AnatomyLayers::IndexOf(AnatomyLayer::Skeleton)].Add([&](bool on) { skeleton.push_back(on); });
  Click("layer-skeleton");
  EXPECT_EQ(skeleton, (std::vector<bool>{true}));
  EXPECT_TRUE(Has(LayerToggleRows::kAllLayersCheckName, Classes::Checked)) << "every usable row is checked";

  std::vector<bool> all;
  view_->AllLayersToggled.Add([&](bool on) { all.push_back(on); });
  // The skeleton click completed the usable rows and put the all-layers check on, so this click
  // turns it off and raises false. Skin loses its check with it, while the hidden nerves row does
  // not.
  Click(LayerToggleRows::kAllLayersName);
  EXPECT_EQ(all, (std::vector<bool>{false}));
  EXPECT_FALSE(Has("layer-skin-check", Classes::Checked));
  EXPECT_TRUE(Has("layer-nerves-check", Classes::Checked)) << "a hidden row keeps its check";
  EXPECT_EQ(viewerAnalytics_->actions.back(), MainViewerView::kAllLayersAnalyticsName);

  view_->SetLayerTogglesEnabled(false);
  EXPECT_TRUE(Has("layer-skin", Classes::ToggleDisabled));
  EXPECT_FALSE(Has("layer-nerves", Classes::ToggleDisabled)) << "hidden rows stay without the class";
  EXPECT_FALSE(Element("layer-skin")->EnabledSelf());
}

TEST_F(MainViewerViewTest, AStructureFillsThePanelAndTheLabelBesideItInFullView) {
  localization_->texts["en"]["Femur.lt"] = "Femur (left)";
  localization_->texts["en"]["Femur.description"] = "The thigh bone.\nThe longest bone  of the body.";
  auto record = Record("Femur.lt", "bone");
  // The id line will show Femur, because the part before the underscore and the side marker are
  // both dropped; the side is already in the localized name.
  record.Id = "bone_Femur.lt";
  record.DescriptionKey = "Femur.description";
  auto target = engine::GameObject::Create("Femur.lt");
  target->transform().SetPosition({0.5f, 1, 0});

  view_->ShowStructureInfo(&record, target);
  view_->OpenInfoPanel();
  EXPECT_EQ(TextOf(Names::InfoTitle), "Femur (left)");
  EXPECT_EQ(TextOf(Names::InfoId), "Femur");
  // The panel keeps the line break and the double space as written. The label further down shows
  // the same text on one line with single spaces.
  EXPECT_EQ(TextOf(Names::InfoDescription), "The thigh bone.\nThe longest bone  of the body.");
  EXPECT_TRUE(Displayed(Names::InfoPanel));
  EXPECT_FALSE(view_->Label().IsVisible()) << "the label stands beside the structure in full view only";

  view_->SetFullView(true);
  EXPECT_FALSE(Displayed(Names::InfoPanel));
  ASSERT_TRUE(view_->Label().IsVisible());
  EXPECT_EQ(view_->Label().NameText(), "Femur (left)");
  EXPECT_EQ(view_->Label().DescriptionText(), "The thigh bone. The longest bone of the body.");
  Frames(1);
  EXPECT_TRUE(Displayed(Names::WorldLabelElement));
  EXPECT_EQ(TextOf("world-label-name"), "Femur (left)");

  Click(Names::Labels);
  EXPECT_FALSE(view_->Label().IsVisible());
  EXPECT_TRUE(Has(Names::Labels, Classes::LabelsOff));
  // Labels are switched on again so that the lost target is the one thing left that can hide the
  // label.
  Click(Names::Labels);
  engine::Object::Destroy(target);
  Frames(2);
  EXPECT_FALSE(view_->Label().IsVisible()) << "a destroyed target hides the label";
}

TEST_F(MainViewerViewTest, TheStepBarShowsOnlyWithItsStepsAndOutsideOverlays) {
  view_->SetRegionStepPanelVisible(true);
  EXPECT_TRUE(Displayed(Names::BottomPanel));
  view_->SetRegionStepPanelVisible(false);
  EXPECT_FALSE(Displayed(Names::BottomPanel)) << "no empty bar without its steps";
  // The overlay is entered and left while the bar has no steps. Leaving goes back to what the
  // steps call for and does not simply display the bar.
  view_->ApplyOverlayMode(true);
  view_->ApplyOverlayMode(false);
  EXPECT_FALSE(Displayed(Names::BottomPanel)) << "leaving an overlay does not bring the empty bar back";
  view_->SetRegionStepPanelVisible(true);
  view_->ApplyOverlayMode(true);
  EXPECT_FALSE(Displayed(Names::BottomPanel));
  view_->ApplyOverlayMode(false);
  EXPECT_TRUE(Displayed(Names::BottomPanel));
}

TEST_F(MainViewerViewTest, IdentifierLinesPercentagesAndOneLineDescriptions) {
  // The text after the underscore is trimmed and then loses its side: this id gives Femur.lt and
  // then Femur.
  EXPECT_EQ(MainViewerView::IdentifierLine("bone_ Femur.lt "), "Femur") << "the side is in the name above";
  EXPECT_EQ(MainViewerView::IdentifierLine("bone_Hip bone (R)"), "Hip bone") << "the side is in the name above";
  // Dropping the side here would leave nothing, so the marker itself is kept.
  EXPECT_EQ(MainViewerView::IdentifierLine("bone_(L)"), "(L)");
  EXPECT_EQ(MainViewerView::IdentifierLine(" Heart_"), "Heart_");
  EXPECT_EQ(MainViewerView::IdentifierLine("Heart"), "Heart");
  EXPECT_EQ(MainViewerView::IdentifierLine("  "), "");
  EXPECT_EQ(MainViewerView::PercentText(0.125f), "12") << "12.5 rounds to even";
  EXPECT_EQ(MainViewerView::PercentText(0.135f), "14");
  // Values outside 0 to 1 are clamped: -1 gives 0, and 7 gives 100, not 700.
  EXPECT_EQ(MainViewerView::PercentText(-1), "0");
  EXPECT_EQ(MainViewerView::PercentText(7), "100");
  EXPECT_EQ(MainViewerView::OneLineDescription(" a\r\nb\n\n\nc "), "a b c");
  EXPECT_EQ(MainViewerView::OneLineDescription(""), "");
}

TEST_F(MainViewerViewTest, TimedMessagesLastAtLeastASecondAndTheNewestKeepsItsTime) {
  // The requested 200 ms is raised to a second: the bar is still there at 0.5 s and gone at 1.1 s.
  view_->ShowTimedMessage("first", 200);
  Seconds(0.5);
  EXPECT_TRUE(Displayed(Names::MessageBar));
  Seconds(0.6);
  EXPECT_FALSE(Displayed(Names::MessageBar));

  view_->ShowTimedMessage("first", 1000);
  Seconds(0.8);
  // The second message starts at 0.8 s, before the first one's end at 1.0 s. The next check, at
  // 1.3 s, falls after that end, and the last one, at 2.4 s, after the second's own end at 2.3 s.
  view_->ShowTimedMessage("second", 1500);
  Seconds(0.5);
  EXPECT_TRUE(Displayed(Names::MessageBar)) << "the first message's time does not hide the second";
  EXPECT_EQ(TextOf(Names::MessageLabel), "second");
  Seconds(1.1);
  EXPECT_FALSE(Displayed(Names::MessageBar));
}

TEST_F(MainViewerViewTest, TheSideColumnCoversTheLeftOnlyOutsideFullView) {
  EXPECT_GT(view_->GetSideColumnRight(), 300.0f);
  EXPECT_LT(view_->GetSideColumnRight(), 620.0f);
  EXPECT_EQ(view_->GetBottomPanelTop(), 0.0f) << "landscape";
  view_->SetFullView(true);
  EXPECT_EQ(view_->GetSideColumnRight(), 0.0f);
  view_->SetFullView(false);
  view_->ApplyOverlayMode(true);
  EXPECT_EQ(view_->GetSideColumnRight(), 0.0f);
  EXPECT_FALSE(Displayed(Names::Search));
  view_->ApplyOverlayMode(false);
  EXPECT_TRUE(Displayed(Names::Search));
}

TEST_F(MainViewerViewTest, TheThemeButtonsSwitchTheThemeAndTheCameraBackground) {
  EXPECT_TRUE(Has(Names::ThemeLight, Classes::ThemeSelected));
  EXPECT_EQ(camera_->GetClearFlags(), engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(camera_->GetBackgroundColor(), MainViewerView::kLightBackground);
  Click(Names::ThemeDark);
  EXPECT_EQ(Theme().CurrentTheme(), 2);
  EXPECT_TRUE(Has(Names::ThemeDark, Classes::ThemeSelected));
  EXPECT_FALSE(Has(Names::ThemeLight, Classes::ThemeSelected));
  EXPECT_EQ(camera_->GetBackgroundColor(), MainViewerView::kDarkBackground);
  EXPECT_TRUE(view_->DocumentRoot()->ClassListContains(ThemeController::DarkClass));
  // The view holds the camera's clear flags while it is shown, so the skybox returns with the
  // hide.
  Hide();
  EXPECT_EQ(camera_->GetClearFlags(), engine::CameraClearFlags::Skybox) << "the camera's own settings come back";
}

TEST_F(MainViewerViewTest, PausingRaisesOnlyWhenPausedAndQuitting) {
  int pausing = Count(view_->AppPausing);
  view_->OnApplicationPause(false);
  EXPECT_EQ(Raised(pausing), 0);
  view_->OnApplicationPause(true);
  view_->OnApplicationQuit();
  EXPECT_EQ(Raised(pausing), 2);
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

TEST_F(MainViewerViewTest, ATapOutsideClosesTheMoreMenuButNotOneOnItOrItsButton) {
  const engine::Vector2 scene(640, 400);
  auto tap = [&](engine::Vector2 screenPoint) {
    engine::InputSimulator::PressMouse(0, screenPoint);
    Frames(1);
    engine::InputSimulator::ReleaseMouse(0);
    Frames(1);
  };
  view_->OpenMoreMenuAtOnce();
  Frames(1);

  // If the button counted as outside, the tap would close the menu and the button's own click
  // would open it again.
  tap(ScreenPoint(CentreOf(Names::More)));
  EXPECT_TRUE(view_->IsMoreMenuShown()) << "the button's own click handles it";
  tap(ScreenPoint(CentreOf(Names::MoreMenu)));
  EXPECT_TRUE(view_->IsMoreMenuShown());
  tap(scene);
  Frames(30);
  EXPECT_FALSE(view_->IsMoreMenuShown());
}

class WorldLabelPlacementTest : public EngineTest {};

TEST_F(WorldLabelPlacementTest, TheLabelGoesBesideTheTargetTowardsTheCameraOnTheSideAwayFromTheEdge) {
  const engine::Bounds target({0, 1, 0}, {0.2f, 0.2f, 0.2f});
  const engine::Vector3 right(1, 0, 0), up(0, 1, 0);
  struct Case {
    engine::Vector3 camera;
    float viewportX;
    int side;
  };
  // The side flips between 0.58 and 0.59 across the viewport: 0.58 still gives 1, and 0.59 gives
  // -1. The last case puts the camera at the target's centre, where there is no direction to push
  // in.
  for (const auto& [camera, viewportX, side] :
       {Case{{0, 1, -2}, 0.5f, 1}, Case{{0, 1, -2}, 0.58f, 1}, Case{{0, 1, -2}, 0.59f, -1}, Case{{0, 1, 0}, 0.9f, -1}}) {
    SCOPED_TRACE(viewportX);
    const auto placement = WorldLabel::Place(target, camera, right, up, viewportX);
    EXPECT_EQ(placement.side, side);
    EXPECT_EQ(placement.position.x > 0, side > 0) << "beside the target, on its side";
    EXPECT_GT(placement.position.y, 1.0f) << "lifted";
    if (camera.z == 0) {
      EXPECT_FLOAT_EQ(placement.position.z, 0.0f) << "a target at the camera gets no push";
    } else {
      EXPECT_LT(placement.position.z, 0.0f) << "pushed towards the camera";
    }
    EXPECT_GE(placement.scale, 0.001f);
    EXPECT_LE(placement.scale, 0.007f);
  }

  auto bare = engine::GameObject::Create("Bare");
  bare->transform().SetPosition({1, 2, 3});
  // With nothing to measure, the bounds fall back to the object's position. Extents are half
  // sizes, so they are doubled to compare with the 0.08 edge.
  const auto bounds = WorldLabel::TargetBounds(*bare);
  EXPECT_EQ(bounds.center, engine::Vector3(1, 2, 3));
  EXPECT_NEAR(bounds.extents.x * 2, 0.08f, 1e-6f) << "a target without renderers or colliders is a small cube";
}

}  // namespace
}  // namespace velmora::testing
