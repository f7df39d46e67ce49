/*
 * Tests the navigation service and the history of screens it keeps. Opening a screen closes the
 * presenter below but keeps its object and arguments; going back destroys the top screen and opens
 * the covered one again with those arguments, rebuilding it first if the window has changed its
 * shape. Loading screens are passed over on the way back, and a visible status panel takes the
 * first back for itself. Test presenters count their opens and closes, and most tests run a frame
 * before they check that an object is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/ui/VisualElement.h"
#include "ui/ShellTest.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/navigation/RouteNames.h"

namespace velmora::testing {
namespace {

class NavigationServiceTest : public ShellTest {
 protected:
  std::size_t Depth() { return History().History().size(); }
  std::shared_ptr<engine::GameObject> ObjectAt(std::size_t index) {
    // Returns a shared pointer, so a test can still ask the object whether it is destroyed after
    // its history entry is gone. at() throws on a bad index instead of reading past the end.
    return History().History().at(index).record.gameObject;
  }
};

// A screen that leaves for others as soon as it opens, as a screen does that
// finds it has nothing to show; the history grows while it is being opened.
class LeavingView : public ScreenView {};
class LeavingPresenter : public PresenterOf<LeavingView> {
 public:
  using PresenterOf<LeavingView>::PresenterOf;
  void Open(const ScreenArgs& args) override {
    PresenterOf<LeavingView>::Open(args);
    // The arguments 0 to 7 number the screens, so the test can tell that the last one opened is on
    // top.
    for (int i = 0; i < 8; ++i) Navigation().Open<OtherView>({i});
  }
};

TEST_F(NavigationServiceTest, AScreenThatOpensOthersWhileOpeningLeavesTheHistoryWhole) {
  // Both the layout and the registration have to be there before the screen is opened by its view
  // type.
  layouts_->layouts["Leaving"] = std::string(kTestLayout);
  registry_->Add(ScreenRegistration::RegisterScreenPair<LeavingView, LeavingPresenter>("Leaving"));
  Navigation().Open<TestView>();
  Navigation().Open<LeavingView>();
  Frames(1);
  // One TestView, the leaving screen and its eight others make 10. The leaving screen must be at
  // index 1, below those it opened, although its own opening had not finished when they were
  // added.
  ASSERT_EQ(Depth(), 10u) << (log_->Errors().empty() ? std::string() : log_->Errors().front().message);
  EXPECT_EQ(NameAt(1), "LeavingView");
  EXPECT_EQ(NameAt(9), "OtherView");
  EXPECT_EQ(History().History().back().args.GetOr<int>(0, -1), 7);
  EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(NavigationServiceTest, OpeningCoversTheTopScreenAndBackReturnsToItWithItsArguments) {
  Navigation().Open<TestView>({std::string("first"), 7});
  ASSERT_EQ(Depth(), 1u);
  auto& first = PresenterAt(0);
  EXPECT_EQ(first.opens, 1);
  EXPECT_EQ(first.lastArgs.GetOr<std::string>(0, ""), "first");
  // Arguments are read by position and type, with a default for a missing one; the string is at 0
  // and the number at 1.
  EXPECT_EQ(first.lastArgs.GetOr<int>(1, 0), 7);
  EXPECT_FALSE(Navigation().CanGoBack());

  Navigation().Open<OtherView>({true});
  ASSERT_EQ(Depth(), 2u);
  EXPECT_EQ(first.closes, 1) << "the covered presenter is closed";
  // Objects and presenter are kept before going back, as the top entry disappears from the
  // history.
  auto covered = ObjectAt(0);
  auto top = ObjectAt(1);
  auto topPresenter = History().History()[1].record.presenter;
  EXPECT_TRUE(Navigation().CanGoBack());

  Navigation().NavigateBack();
  Frames(1);
  ASSERT_EQ(Depth(), 1u);
  EXPECT_TRUE(top->IsDestroyed());
  EXPECT_TRUE(topPresenter->IsDisposed()) << "a destroyed screen's presenter is disposed";
  EXPECT_FALSE(covered->IsDestroyed());
  // The same presenter is opened a second time: its screen was only covered, not rebuilt.
  EXPECT_EQ(first.opens, 2);
  EXPECT_EQ(first.lastArgs.GetOr<int>(1, 0), 7) << "reopened with its stored arguments";
  EXPECT_TRUE(covered->ActiveSelf());
}

TEST_F(NavigationServiceTest, BackWithOneScreenOrAnEmptyHistoryDoesNothing) {
  // The first back meets an empty history, the second a single screen; neither may close anything
  // or log an error.
  Navigation().NavigateBack();
  Navigation().Open<TestView>();
  Navigation().NavigateBack();
  Frames(1);
  ASSERT_EQ(Depth(), 1u);
  EXPECT_FALSE(ObjectAt(0)->IsDestroyed());
  EXPECT_EQ(PresenterAt(0).closes, 0);
  EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(NavigationServiceTest, BackPassesOverLoadingScreensAndDestroysThem) {
  Navigation().Open<TestView>({1});
  Navigation().Open<LoadingScreenView>({std::string("skeleton")});
  Navigation().Open<LoadingScreenView>({std::string("muscles")});
  Navigation().Open<OtherView>();
  ASSERT_EQ(Depth(), 4u);
  auto loadingA = ObjectAt(1);
  auto loadingB = ObjectAt(2);
  // One back takes the history from four screens to one: the top screen goes, and both loading
  // screens below it go as well.
  Navigation().NavigateBack();
  Frames(1);
  ASSERT_EQ(Depth(), 1u);
  EXPECT_EQ(NameAt(0), "TestView");
  EXPECT_TRUE(loadingA->IsDestroyed());
  EXPECT_TRUE(loadingB->IsDestroyed());
  EXPECT_EQ(PresenterAt(0).opens, 2);

  // Only loading screens below the top: no way back.
  Navigation().ResetAndOpen<LoadingScreenView>();
  Navigation().Open<OtherView>();
  // Two screens are not enough for a way back when the lower one is a loading screen. The attempt
  // is logged as a warning and changes nothing.
  EXPECT_FALSE(Navigation().CanGoBack());
  Navigation().NavigateBack();
  EXPECT_EQ(Depth(), 2u);
  EXPECT_EQ(log_->Warnings().size(), 1u);
}

TEST_F(NavigationServiceTest, ResetAndOpenDestroysTheWholeHistory) {
  Navigation().Open<TestView>();
  Navigation().Open<OtherView>();
  auto a = ObjectAt(0);
  auto b = ObjectAt(1);
  // Holding the presenters keeps them alive after the reset, so that their counters can still be
  // read.
  auto presenterA = History().History()[0].record.presenter;
  auto presenterB = History().History()[1].record.presenter;
  Navigation().ResetAndOpen<TutorialView>();
  Frames(1);
  ASSERT_EQ(Depth(), 1u);
  EXPECT_EQ(NameAt(0), "TutorialView");
  EXPECT_TRUE(a->IsDestroyed());
  EXPECT_TRUE(b->IsDestroyed());
  EXPECT_TRUE(presenterA->IsDisposed());
  // Each presenter is closed once: the covered one when it was covered (a
  // second close would undo what the screens over it set up since).
  EXPECT_EQ(static_cast<TestPresenterBase&>(*presenterA).closes, 1);
  EXPECT_EQ(static_cast<TestPresenterBase&>(*presenterB).closes, 1);
}

TEST_F(NavigationServiceTest, BackWithAVisibleStatusPanelOnlyHidesThePanel) {
  Navigation().Open<TestView>();
  Navigation().Open<OtherView>();
  Status().ShowNoConnection();
  Navigation().NavigateBack();
  EXPECT_EQ(Depth(), 2u);
  EXPECT_FALSE(Status().StatusPanel()->Object()->ActiveSelf());
  // With the panel hidden, the second back reaches the history and removes the top screen.
  Navigation().NavigateBack();
  EXPECT_EQ(Depth(), 1u);
}

TEST_F(NavigationServiceTest, AScreenThatLeavesItselfLeavesWhateverPanelIsUp) {
  Navigation().Open<TestView>({1});
  Navigation().Open<LoadingScreenView>({std::string("skeleton")});
  Navigation().Open<OtherView>();
  auto loading = ObjectAt(1);
  // Held by a shared pointer, because the presenter is used again after its screen has left the
  // history.
  auto leaving = History().History()[2].record.presenter;
  Status().ShowNoConnection();
  // Unlike back, leaving does not spend itself on the visible panel: the screen goes at once.
  ASSERT_TRUE(Navigation().LeaveScreen(*leaving));
  Frames(1);
  // Loading screens in between go too; the panel the user should read stays.
  ASSERT_EQ(Depth(), 1u);
  EXPECT_EQ(NameAt(0), "TestView");
  EXPECT_TRUE(loading->IsDestroyed());
  EXPECT_TRUE(leaving->IsDisposed());
  EXPECT_EQ(PresenterAt(0).opens, 2);
  EXPECT_TRUE(Status().StatusPanel()->Object()->ActiveSelf());
  // Gone already, or with only loading screens below: nothing happens.
  EXPECT_FALSE(Navigation().LeaveScreen(*leaving));
  Navigation().ResetAndOpen<LoadingScreenView>();
  Navigation().Open<OtherView>();
  // The other refusal: this screen is still in the history, but there is only a loading screen to
  // return to, so both stay.
  EXPECT_FALSE(Navigation().LeaveScreen(*History().History()[1].record.presenter));
  EXPECT_EQ(Depth(), 2u);
}

TEST_F(NavigationServiceTest, ACoveredScreenThatLeavesIsTakenOutWithoutDisturbingTheTop) {
  Navigation().Open<TestView>({1});
  Navigation().Open<OtherView>();
  Navigation().Open<TutorialView>();
  // A copy of the record, not a reference: it keeps the object and the presenter alive once the
  // entry is taken out, and with them the reference on the next line.
  auto covered = History().History()[1].record;
  auto& coveredPresenter = PresenterAt(1);
  auto& top = PresenterAt(2);
  ASSERT_TRUE(Navigation().LeaveScreen(*covered.presenter));
  Frames(1);
  EXPECT_EQ(coveredPresenter.closes, 1) << "closed when it was covered, not again";
  ASSERT_EQ(Depth(), 2u);
  EXPECT_EQ(NameAt(1), "TutorialView");
  EXPECT_TRUE(covered.gameObject->IsDestroyed());
  EXPECT_TRUE(covered.presenter->IsDisposed());
  // The top screen must not notice: no close and no second open, although its index moves from 2
  // to 1.
  EXPECT_EQ(top.closes, 0);
  EXPECT_EQ(top.opens, 1);
  // The way back now passes it by.
  Navigation().NavigateBack();
  Frames(1);
  ASSERT_EQ(Depth(), 1u);
  EXPECT_EQ(NameAt(0), "TestView");
}

TEST_F(NavigationServiceTest, ACoveredScreenIsRebuiltWhenTheScreenShapeChanged) {
  Navigation().Open<OtherView>({std::string("kept")});
  Navigation().Open<TestView>();
  auto landscapeObject = ObjectAt(0);
  auto oldPresenter = History().History()[0].record.presenter;
  EXPECT_TRUE(History().History()[0].record.landscape);

  // The width is now 0.625 of the height, while the covered screen was built for landscape.
  engine::Screen::SetSize(800, 1280);
  // Emptied so that the list shows only the layouts asked for by the rebuild.
  layouts_->requested.clear();
  Navigation().NavigateBack();
  Frames(1);
  ASSERT_EQ(Depth(), 1u);
  // A reference into the history, so it is read before the next screen is opened.
  const auto& rebuilt = History().History()[0].record;
  EXPECT_FALSE(rebuilt.landscape);
  EXPECT_TRUE(landscapeObject->IsDestroyed());
  EXPECT_TRUE(oldPresenter->IsDisposed());
  EXPECT_EQ(layouts_->requested, std::vector<std::string>{"OtherPortrait"}) << "the portrait layout";
  EXPECT_EQ(PresenterAt(0).lastArgs.GetOr<std::string>(0, ""), "kept");
  EXPECT_TRUE(rebuilt.view->DocumentRoot()->ClassListContains("layout-portrait"));

  // The same shape keeps the screen.
  Navigation().Open<TestView>();
  auto kept = ObjectAt(0);
  Navigation().NavigateBack();
  Frames(1);
  // The same object, not merely an equal one: without a change of shape nothing is rebuilt.
  EXPECT_EQ(ObjectAt(0), kept);
}

// A window made narrow under the top screen: once the new shape has held
// for a moment, the screen is rebuilt for it and opened again with its
// arguments; a window edge dragged across the border and back rebuilds
// nothing, and a loading screen is left to finish.
TEST_F(NavigationServiceTest, TheTopScreenIsRebuiltWhenTheWindowChangesItsShape) {
  Navigation().Open<OtherView>({std::string("kept")});
  Frames(1);
  auto landscapeObject = ObjectAt(0);
  auto oldPresenter = History().History()[0].record.presenter;
  // The reference stays usable after the rebuild only because oldPresenter holds the presenter.
  auto& old = PresenterAt(0);
  layouts_->requested.clear();

  engine::Screen::SetSize(800, 1280);
  Frames(2);
  EXPECT_EQ(ObjectAt(0), landscapeObject) << "not before the shape has held";
  Seconds(UiHost::ShapeSettleSeconds + 0.1);
  ASSERT_EQ(Depth(), 1u);
  const auto& rebuilt = History().History()[0].record;
  EXPECT_FALSE(rebuilt.landscape);
  EXPECT_TRUE(rebuilt.view->DocumentRoot()->ClassListContains("layout-portrait"));
  EXPECT_EQ(layouts_->requested, std::vector<std::string>{"OtherPortrait"});
  EXPECT_EQ(old.closes, 1) << "the open screen is closed first";
  EXPECT_TRUE(oldPresenter->IsDisposed());
  Frames(1);
  EXPECT_TRUE(landscapeObject->IsDestroyed());
  // One open, not two: the rebuilt screen has a new presenter, which gets the stored arguments.
  EXPECT_EQ(PresenterAt(0).opens, 1);
  EXPECT_EQ(PresenterAt(0).lastArgs.GetOr<std::string>(0, ""), "kept");

  auto portraitObject = ObjectAt(0);
  engine::Screen::SetSize(1280, 800);
  // Three frames are less than the settling time, so the landscape shape never counts and the
  // portrait screen stays.
  Frames(3);
  engine::Screen::SetSize(800, 1280);
  Seconds(UiHost::ShapeSettleSeconds + 0.1);
  EXPECT_EQ(ObjectAt(0), portraitObject) << "back in its own shape before it counted";

  Navigation().Open<LoadingScreenView>();
  auto loading = ObjectAt(1);
  engine::Screen::SetSize(1280, 800);
  Seconds(UiHost::ShapeSettleSeconds + 0.1);
  EXPECT_EQ(ObjectAt(1), loading) << "a loading screen is left to finish";
}

TEST_F(NavigationServiceTest, ACoveredTutorialReopenedWithoutArgumentsGetsTrue) {
  Navigation().Open<TutorialView>();
  Navigation().Open<TestView>();
  Navigation().NavigateBack();
  // The default is false, so reading true proves that an argument was really passed on reopening.
  EXPECT_EQ(PresenterAt(0).lastArgs.GetOr<bool>(0, false), true);
  EXPECT_TRUE(History().History()[0].args.Empty()) << "the stored arguments stay as they were";
}

TEST_F(NavigationServiceTest, ScreensOpenByTheirRegisteredNamesOnly) {
  Navigation().OpenByName("OtherView", {3});
  ASSERT_EQ(Depth(), 1u);
  EXPECT_EQ(PresenterAt(0).lastArgs.GetOr<int>(0, 0), 3);

  // Refused are blank names, a name in the wrong case and names that are not registered as
  // screens. Each attempt must log exactly one error and leave the open screen alone.
  for (const char* name : {"", "  ", "TipsView", "StatusPanelView", "home", "otherview", "NoSuchView"}) {
    // Cleared in each round, so after the loop the log holds only the error for the last name.
    log_->lines.clear();
    Navigation().OpenByName(name);
    EXPECT_EQ(Depth(), 1u) << name;
    ASSERT_EQ(log_->Errors().size(), 1u) << name;
  }
  EXPECT_NE(log_->Errors()[0].message.find("'NoSuchView'"), std::string::npos);
}

TEST_F(NavigationServiceTest, AScreenThatCannotBeBuiltLeavesTheHistoryAsItWas) {
  Navigation().Open<TestView>();
  // The registration stays, so the failure comes from building the screen and not from looking it
  // up.
  layouts_->layouts.erase("Other");  // and there is no such layout among the assets
  Navigation().Open<OtherView>();
  ASSERT_EQ(Depth(), 1u);
  // The new screen has to be built before the top one is closed; in the other order a failure
  // would leave the user with a closed screen.
  EXPECT_EQ(PresenterAt(0).closes, 0) << "the top screen stays open";
  ASSERT_EQ(log_->Errors().size(), 1u);
  EXPECT_NE(log_->Errors()[0].message.find("OtherView"), std::string::npos);

  Navigation().Open<ScreenView>();  // a view class without a registration
  EXPECT_EQ(Depth(), 1u);
  EXPECT_EQ(log_->Errors().size(), 2u);
}

}  // namespace
}  // namespace velmora::testing
