/*
 * Drives the item opener from the loading screen to its end against a loader the test controls. A
 * test opens the loading screen with arguments, reads the request that reached loader_, then
 * reports progress or ends the load with Finish, which takes false for a failure. Frames run
 * afterwards so that the navigation can settle before the top screen is read. Side effects are
 * read from the fixture's shared records: the journal of calls, the notices, the log and the key
 * state. One test calls the argument readers directly, without a load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/MainThreadDispatcher.h"
#include "home/LoadingScreenArgs.h"
#include "home/QuizStartOptions.h"
#include "home/ViewerReturnFlag.h"
#include "home/support/HomeShellTest.h"

namespace velmora {
namespace {

using testing::HomeShellTest;

class ItemOpenerTest : public HomeShellTest {
 protected:
  // The opener is set up here so that it is in place before a test body opens the loading screen.
  ItemOpenerTest() { UseItemOpener(); }
  // The frames carry the opening as far as it gets without the loader's answer, so callers can
  // look at loader_->requests or the top screen right away.
  void OpenLoading(ScreenArgs args) {
    Navigation().Open<LoadingScreenView>(std::move(args));
    Frames(2);
  }
  // Compares whole entries at any position, so it proves neither the order of calls nor how often
  // one was made.
  bool Journaled(const std::string& call) {
    return std::find(journal_->begin(), journal_->end(), call) != journal_->end();
  }
};

TEST_F(ItemOpenerTest, ContentSelectionLoadsWithProgressThenOpensTheViewerWithThePayload) {
  OpenLoading(LoadingScreenArgs::OpenWithPayload("bone_ligament_leg", "Femur.lt"));
  ASSERT_EQ(loader_->requests.size(), 1u);
  const auto& request = loader_->requests[0];
  EXPECT_EQ(request.ContentId(), "bone_ligament_leg");
  // Absent flags take their defaults; the opener never preserves active states.
  EXPECT_TRUE(request.FocusAfterLoad());
  EXPECT_TRUE(request.NotifyAfterLoad());
  EXPECT_FALSE(request.PreserveActiveStates());

  auto view = LoadingView();
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
  EXPECT_EQ(TopScreen(), "LoadingScreenView");
  loader_->progress.Invoke(0.4f);
  EXPECT_FLOAT_EQ(view->Progress(), 0.4f);
  // NaN compares unequal even to itself, so the check needs isnan; it leaves open which number the
  // view shows instead.
  loader_->progress.Invoke(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(std::isnan(view->Progress()));
  loader_->status.Invoke("Creating structures");

  loader_->Finish();
  Frames(2);
  EXPECT_EQ(TopScreen(), "MainViewerView");
  EXPECT_EQ(TopArgs().Get<std::string>(0), "Femur.lt");
  EXPECT_EQ(keyState_->ContentId(), "bone_ligament_leg");
  // The region key is the id's last part: "bone_ligament_leg" gives "leg".
  EXPECT_EQ(keyState_->RegionKey(), "leg");
  EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(Journaled("focus model"));
  // No reset of the view without element 6.
  EXPECT_FALSE(Journaled("camera reset"));
  // Later loader events no longer reach the hidden view.
  const float before = view->Progress();
  // The report differs from the 0.4 sent earlier and is compared with the value read just before
  // it, so the check holds whatever progress the open ended on.
  loader_->progress.Invoke(0.9f);
  EXPECT_FLOAT_EQ(view->Progress(), before);
}

TEST_F(ItemOpenerTest, ReturnFormGoesBackMarkingTheReturnAndQuizFormOpensTheQuiz) {
  OpenLoading(LoadingScreenArgs::ReturnToRegion("bone_head"));
  loader_->Finish();
  Frames(2);
  EXPECT_EQ(TopScreen(), "StartView");
  EXPECT_TRUE(Journaled("reset pivot"));
  EXPECT_TRUE(Journaled("camera reset"));
  // The flag is left up on purpose: the quiz open below starts with it set, so the last check of
  // this test shows that it was lowered.
  EXPECT_TRUE(ViewerReturnFlag::IsViewerReturn());

  OpenLoading(LoadingScreenArgs::OpenQuiz("bone_full", QuizLaunchArgument("quiz-3")));
  loader_->Finish();
  Frames(2);
  EXPECT_EQ(TopScreen(), "QuizScreenView");
  ASSERT_TRUE(TopArgs().Get<QuizLaunchArgument>(0));
  EXPECT_EQ(TopArgs().Get<QuizLaunchArgument>(0)->QuizId, "quiz-3");
  EXPECT_FALSE(ViewerReturnFlag::IsViewerReturn());
}

TEST_F(ItemOpenerTest, ArgumentsAreReadByPositionAndKind) {
  // Texts where booleans belong behave as absent; quiz start options found anywhere.
  auto built = ItemOpenerPresenter::BuildSceneOpenRequest(
      ScreenArgs{std::string("bone_full"), std::any{}, std::string("false"), std::string("false"), std::string("true")});
  ASSERT_TRUE(built.request);
  // The texts spell the opposite of what is expected here: "false" for focus and notify, "true"
  // for the return. Reading them as booleans would fail these checks.
  EXPECT_TRUE(built.request->FocusAfterLoad());
  EXPECT_TRUE(built.request->NotifyAfterLoad());
  EXPECT_FALSE(built.returnOnLoad);
  EXPECT_FALSE(ItemOpenerPresenter::BuildSceneOpenRequest(ScreenArgs{}).request);
  // An item is no content id, so it yields no scene request here; its parts have to be looked up
  // first.
  EXPECT_FALSE(ItemOpenerPresenter::BuildSceneOpenRequest(LoadingScreenArgs::OpenItem("x")).request);
  EXPECT_TRUE(ItemOpenerPresenter::FindQuizArgument(ScreenArgs{std::string("a"), QuizStartOptions{}}));
  EXPECT_FALSE(ItemOpenerPresenter::FindQuizArgument(LoadingScreenArgs::OpenSelection("a")));
  // Takes what follows the last underscore and lowers its case; an id without an underscore is its
  // own key, and an empty one stays empty.
  EXPECT_EQ(ItemOpenerPresenter::RegionKeyFromContentId("bone_ligament_HEAD"), "head");
  EXPECT_EQ(ItemOpenerPresenter::RegionKeyFromContentId("plain"), "plain");
  EXPECT_EQ(ItemOpenerPresenter::RegionKeyFromContentId(""), "");
}

TEST_F(ItemOpenerTest, AnEmptyArgumentListStartsNothing) {
  OpenLoading(ScreenArgs{});
  EXPECT_TRUE(loader_->requests.empty());
  EXPECT_FALSE(Opener()->ViewShown());
}

TEST_F(ItemOpenerTest, FailedLoadLeavesTheLoadingScreenThenShowsTheMessage) {
  OpenLoading(LoadingScreenArgs::OpenSelection("bone_full"));
  loader_->Finish(false);
  Frames(2);
  EXPECT_EQ(TopScreen(), "StartView");
  ASSERT_EQ(status_->notices.size(), 1u);
  EXPECT_EQ(status_->notices[0], ItemOpenerPresenter::kOpenFailedFallback);
  ASSERT_FALSE(log_->Errors().empty());
  // The logged error has to name the content, or the log would not tell which load failed.
  EXPECT_NE(log_->Errors().back().message.find("bone_full"), std::string::npos);
}

TEST_F(ItemOpenerTest, NewerOpenCancelsTheRunningLoadQuietly) {
  OpenLoading(LoadingScreenArgs::OpenSelection("bone_full"));
  // Kept before the second open, because loader_->pending stands for the newer load afterwards.
  auto first = loader_->pending;
  // Goes to the opener itself rather than through navigation, so the same loading screen takes the
  // second request.
  Opener()->Open(LoadingScreenArgs::OpenSelection("muscle_full"));
  Frames(2);
  EXPECT_TRUE(first->GetTask().IsCanceled());
  ASSERT_EQ(loader_->requests.size(), 2u);
  loader_->Finish();
  Frames(2);
  EXPECT_EQ(TopScreen(), "MainViewerView");
  EXPECT_EQ(keyState_->ContentId(), "muscle_full");
  // A cancelled load is not a failed one: it must leave no notice and no error.
  EXPECT_TRUE(status_->notices.empty());
  EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(ItemOpenerTest, NoConnectionNoticeOnlyWhenTheLoadOutlastsThreeSeconds) {
  engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
  OpenLoading(LoadingScreenArgs::OpenSelection("bone_full"));
  Seconds(2.5);
  loader_->Finish();
  // Together with the 2.5 seconds before, this passes the three-second mark, so a timer that
  // outlived its load would warn here.
  Seconds(2.0);
  EXPECT_TRUE(log_->Warnings().empty());

  OpenLoading(LoadingScreenArgs::OpenSelection("bone_full"));
  Seconds(3.2);
  ASSERT_EQ(log_->Warnings().size(), 1u);
  loader_->Finish();
  Frames(2);
  // The warning does not end the load, which still opens the viewer when it finishes.
  EXPECT_EQ(TopScreen(), "MainViewerView");
  // The override is static state and would otherwise stay in force for tests that run later.
  engine::Application::SetInternetReachabilityOverride(std::nullopt);
}

TEST_F(ItemOpenerTest, ItemRequestLoadsTheEntrysPartsAsTheSceneAndOpensTheLesson) {
  // Covers the forms a list of names can take: split at commas, trimmed, blanks dropped, repeats
  // dropped. The three texts come down to Femur.lt and Tibia.lt, joined by "+" in the request
  // below.
  entries_->Add("knee", {"Femur.lt, Tibia.lt", " ", "Femur.lt"});
  auto root = engine::GameObject::Create("Model");
  auto old = engine::GameObject::Create("Old part");
  old->GetTransform()->SetParent(root->GetTransform(), false);
  objects_->root = root;

  OpenLoading(LoadingScreenArgs::OpenItem("knee"));
  // One full load of the parts (each once), so the scene registers them.
  ASSERT_EQ(loader_->requests.size(), 1u);
  EXPECT_TRUE(loader_->additional.empty());
  EXPECT_EQ(loader_->requests[0].ContentId(), "Femur.lt+Tibia.lt");
  EXPECT_FALSE(loader_->requests[0].FocusAfterLoad());
  // Checked before Finish: the old parts go when the load starts, while the root object stays.
  EXPECT_EQ(root->GetTransform()->GetChildCount(), 0);
  EXPECT_TRUE(old->IsDestroyed());
  loader_->progress.Invoke(0.5f);
  EXPECT_FLOAT_EQ(LoadingView()->Progress(), 0.5f);

  loader_->Finish();
  Frames(2);
  EXPECT_EQ(TopScreen(), "LessonScreenView");
  EXPECT_EQ(TopArgs().Get<std::string>(0), "knee");
  EXPECT_EQ(TopArgs().Get<bool>(1), true);
  // The structures' one region; the camera starts afresh on the whole model.
  EXPECT_EQ(keyState_->RegionKey(), "leg");
  EXPECT_TRUE(Journaled("camera reset"));
  EXPECT_TRUE(Journaled("focus model"));
  // The loader's events after the open no longer reach the view.
  loader_->progress.Invoke(0.2f);
  // Progress stands at 1 after the open; a listener still attached would have pulled it down to
  // 0.2.
  EXPECT_FLOAT_EQ(LoadingView()->Progress(), 1.0f);
}

TEST_F(ItemOpenerTest, ItemEdgeCases) {
  // Names of two regions give the default region key.
  entries_->Add("mixed", {"Femur.lt,Skull"});
  OpenLoading(LoadingScreenArgs::OpenItem("mixed"));
  loader_->Finish();
  Frames(2);
  EXPECT_EQ(keyState_->RegionKey(), "body");
  EXPECT_EQ(TopScreen(), "LessonScreenView");
  Navigation().NavigateBack();
  Frames(1);

  // A failed load goes back and says so.
  OpenLoading(LoadingScreenArgs::OpenItem("mixed"));
  loader_->Finish(false);
  Frames(2);
  EXPECT_EQ(TopScreen(), "StartView");
  ASSERT_EQ(status_->notices.size(), 1u);
  EXPECT_EQ(status_->notices[0], ItemOpenerPresenter::kItemFailedFallback);

  // An entry without names opens the lesson at once at full progress.
  entries_->Add("text-only", {});
  OpenLoading(LoadingScreenArgs::OpenItem("text-only"));
  // No Finish comes before this check: with nothing to load, the opener does not wait for the
  // loader.
  EXPECT_EQ(TopScreen(), "LessonScreenView");
  EXPECT_FLOAT_EQ(LoadingView()->Progress(), 1.0f);

  // An unknown item goes back without showing the loading view.
  Navigation().NavigateBack();
  Frames(1);
  OpenLoading(LoadingScreenArgs::OpenItem("missing"));
  EXPECT_EQ(TopScreen(), "StartView");
  EXPECT_FALSE(log_->Warnings().empty());
}

TEST_F(ItemOpenerTest, AFailedOpenLeavesTheLoadingScreenEvenWithTheNoConnectionPanelUp) {
  engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
  entries_->Add("knee", {"Femur.lt"});
  // Both kinds of open take the same path here, since an item and a content selection must each
  // leave the loading screen on failure.
  for (auto args : {LoadingScreenArgs::OpenItem("knee"), LoadingScreenArgs::OpenSelection("bone_full")}) {
    OpenLoading(args);
    Seconds(3.2);
    ASSERT_TRUE(status_->panelUp);
    loader_->Finish(false);
    Frames(2);
    EXPECT_EQ(TopScreen(), "StartView");
    EXPECT_FALSE(LoadingView());
    // Lowered by hand so that the next round's assertion shows a panel raised by that round's own
    // load.
    status_->panelUp = false;
  }
  EXPECT_EQ(status_->notices.size(), 2u);
  engine::Application::SetInternetReachabilityOverride(std::nullopt);
}

TEST_F(ItemOpenerTest, ASupersededOrDisposedItemOpenNeverNavigates) {
  entries_->Add("first", {"Femur.lt"});
  entries_->Add("second", {"Tibia.lt"});
  OpenLoading(LoadingScreenArgs::OpenItem("first"));
  auto first = loader_->pending;
  Opener()->Open(LoadingScreenArgs::OpenItem("second"));
  Frames(2);
  EXPECT_TRUE(first->GetTask().IsCanceled());
  loader_->Finish();
  Frames(2);
  EXPECT_EQ(TopScreen(), "LessonScreenView");
  EXPECT_EQ(TopArgs().Get<std::string>(0), "second");
  // A lesson opened by the superseded item as well would show up as a further entry.
  EXPECT_EQ(History().History().size(), 3u);

  // The user goes back while an item loads: the open ends quietly there.
  Navigation().ResetAndOpen<testing::StartView>();
  OpenLoading(LoadingScreenArgs::OpenItem("first"));
  // A weak pointer, so that the test does not keep the opener alive itself; its expiry shows that
  // going back released the last owner.
  std::weak_ptr<ItemOpenerPresenter> opener = Opener();
  Navigation().NavigateBack();
  Frames(2);
  EXPECT_EQ(TopScreen(), "StartView");
  EXPECT_EQ(History().History().size(), 1u);
  EXPECT_TRUE(opener.expired());
  EXPECT_TRUE(status_->notices.empty());
  EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(ItemOpenerTest, AProgressReportQueuedBeforeAFailureReachesNoFreedOpener) {
  entries_->Add("knee", {"Femur.lt"});
  OpenLoading(LoadingScreenArgs::OpenItem("knee"));
  std::weak_ptr<ItemOpenerPresenter> opener = Opener();
  // The scene loader delivers its reports through the main thread's queue:
  // one is still on its way when the load fails.
  engine::MainThreadDispatcher::EnqueueOnMainThread([&] { loader_->progress.Invoke(0.7f); });
  loader_->Finish(false);
  // Checked before any further frame runs, so the opener is already gone when the queued report is
  // delivered.
  EXPECT_TRUE(opener.expired());
  // The queue is worked off here; the report of 0.7 must find no listener that belongs to the
  // freed opener.
  Frames(3);
  EXPECT_EQ(TopScreen(), "StartView");
}

}  // namespace
}  // namespace velmora
