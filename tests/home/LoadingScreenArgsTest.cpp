/*
 * Fixes the positional layout of the loading screen's argument lists, the one-time viewer return
 * flag and the screen list of the application. The first test reads each builder's result back by
 * position, so a builder that moves or drops an argument fails here. The other two use the flag's
 * static calls and a freshly created registry.
 */
#include <gtest/gtest.h>

#include "home/LoadingScreenArgs.h"
#include "root/ApplicationScreens.h"
#include "ui/loading/LoadingScreenView.h"
#include "home/ViewerReturnFlag.h"
#include "support/EngineTest.h"

namespace velmora {
namespace {

using testing::EngineTest;
using LoadingScreenArgsTest = EngineTest;

TEST_F(LoadingScreenArgsTest, BuildersLayTheArgumentsOutByPosition) {
  auto selection = LoadingScreenArgs::OpenSelection("skeleton+muscles");
  ASSERT_EQ(selection.Size(), 7u);
  EXPECT_EQ(selection.GetOr<std::string>(LoadingScreenArgs::ContentIndex, ""), "skeleton+muscles");
  // An unset payload still takes up one of the seven positions: Has is false there although Size
  // counts it.
  EXPECT_FALSE(selection.Has(LoadingScreenArgs::PayloadIndex));
  EXPECT_EQ(selection.Get<bool>(LoadingScreenArgs::FocusIndex), true);
  EXPECT_EQ(selection.Get<bool>(LoadingScreenArgs::NotifyIndex), true);
  EXPECT_EQ(selection.Get<bool>(LoadingScreenArgs::ReturnIndex), false);
  EXPECT_EQ(selection.Get<bool>(LoadingScreenArgs::ResetViewIndex), true);

  auto quiz = LoadingScreenArgs::OpenQuiz("skeleton", QuizLaunchArgument("q-1"));
  // A quiz launch adds one argument to the seven of a plain selection.
  ASSERT_EQ(quiz.Size(), 8u);
  EXPECT_EQ(quiz.Get<QuizLaunchArgument>(LoadingScreenArgs::QuizIndex)->QuizId, "q-1");

  auto back = LoadingScreenArgs::ReturnToRegion("skeleton_head");
  EXPECT_EQ(back.Get<bool>(LoadingScreenArgs::ReturnIndex), true);
  EXPECT_FALSE(back.Has(5));

  auto payload = LoadingScreenArgs::OpenWithPayload("module_bones", "femur");
  ASSERT_EQ(payload.Size(), 2u);
  EXPECT_EQ(payload.Get<std::string>(LoadingScreenArgs::PayloadIndex), "femur");

  auto item = LoadingScreenArgs::OpenItem("lesson-7");
  ASSERT_EQ(item.Size(), 1u);
  EXPECT_EQ(item.Get<ItemOpenRequest>(0)->ItemId, "lesson-7");
  // A null C string has to become an empty id, since constructing a std::string directly from null
  // is undefined.
  EXPECT_EQ(QuizLaunchArgument(static_cast<const char*>(nullptr)).QuizId, "");
}

TEST_F(LoadingScreenArgsTest, ViewerReturnIsAnsweredOncePerSetting) {
  // Reading the flag clears it, so one setting answers true once and then false again.
  EXPECT_FALSE(ViewerReturnFlag::IsViewerReturn());
  ViewerReturnFlag::SetViewerReturn();
  EXPECT_TRUE(ViewerReturnFlag::IsViewerReturn());
  EXPECT_FALSE(ViewerReturnFlag::IsViewerReturn());
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The application's screen list: the home screen is there for the viewer's
// home button, and the loading screen is driven by the item opener.
TEST(ApplicationScreenListTest, HomeScreensReplaceTheShellsLoadingPresenter) {
  auto registry = ApplicationScreens::CreateRegistry();
  EXPECT_NE(registry->FindByName("HomeScreenView"), nullptr);
  EXPECT_NE(registry->FindByName("BannerView"), nullptr);
  // The presenter's type name is matched as a substring, so a namespace around it makes no
  // difference.
  EXPECT_NE(registry->Find<LoadingScreenView>()->PresenterTypeName().find("ItemOpenerPresenter"), std::string::npos);
}

}  // namespace
}  // namespace velmora
