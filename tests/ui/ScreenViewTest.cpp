#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/canvas/Button.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "ui/ShellTest.h"
#include "ui/layout/ScreenShape.h"

namespace velmora::testing {
namespace {

class ScreenViewTest : public ShellTest {
 protected:
  template <class TView>
  ScreenRecord Create() {
    return container_.Resolve<IScreenFactory>()->Create(registry_->Find<TView>());
  }
  static float Alpha(const ScreenRecord& record) { return record.view->GetCanvasGroup()->Alpha(); }
  static float RootOpacity(const ScreenRecord& record) {
    return record.view->DocumentRoot()->InlineStyleValues().opacity.value();
  }
};

TEST_F(ScreenViewTest, CreatedScreensAreInactiveAndTransparent) {
  auto record = Create<TestView>();
  EXPECT_FALSE(record.gameObject->ActiveSelf());
  EXPECT_EQ(record.gameObject->GetName(), "TestView");
  EXPECT_FLOAT_EQ(Alpha(record), 0.0f);
  EXPECT_NE(record.presenter, nullptr);
}

TEST_F(ScreenViewTest, ShowFadesFromTheCurrentAlphaAndASecondShowRestartsFromThere) {
  auto record = Create<TestView>();
  record.view->GetCanvasGroup()->SetAlpha(0.4f);
  record.view->ShowScreenView();
  EXPECT_TRUE(record.gameObject->ActiveSelf());
  EXPECT_NEAR(Alpha(record), 0.4f, 1e-4f) << "no frame has passed yet";
  EXPECT_EQ(analytics_->screens, std::vector<std::string>{"TestView"});

  Frames(3);  // half of the 0.1 s fade
  EXPECT_NEAR(Alpha(record), 0.7f, 1e-3f);
  EXPECT_NEAR(RootOpacity(record), Alpha(record), 1e-6f) << "the document fades with the canvas group";

  record.view->ShowScreenView();
  float restarted = Alpha(record);
  EXPECT_GE(restarted, 0.7f - 1e-3f) << "a second show goes on from where the fade is";
  EXPECT_LT(restarted, 0.8f);
  EXPECT_TRUE(record.view->IsFading());
  Frames(4);
  EXPECT_LT(Alpha(record), 1.0f) << "the new fade takes its own 0.1 s";
  Frames(2);
  EXPECT_FLOAT_EQ(Alpha(record), 1.0f);
  EXPECT_FALSE(record.view->IsFading());
  EXPECT_EQ(analytics_->screens.size(), 2u);
}

TEST_F(ScreenViewTest, HidingAnInactiveViewSendsNoEventWhileHidingAShownOneSendsTheShowEvent) {
  auto record = Create<TestView>();
  record.view->GetCanvasGroup()->SetAlpha(0.5f);
  record.view->HideScreenView();
  EXPECT_FALSE(record.gameObject->ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(record), 0.0f);
  EXPECT_TRUE(analytics_->screens.empty());

  record.view->ShowScreenView();
  Seconds(0.2);
  record.view->HideScreenView();
  EXPECT_EQ(analytics_->screens, (std::vector<std::string>{"TestView", "TestView"}));
  EXPECT_TRUE(record.gameObject->ActiveSelf()) << "it fades out first";
  Seconds(0.2);
  EXPECT_FALSE(record.gameObject->ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(record), 0.0f);
}

TEST_F(ScreenViewTest, ASlideRunsWhileTheTimeScaleIsZeroAndTheFadeDoesNot) {
  auto record = Create<TestView>();
  record.view->ShowScreenView();
  Engine().SetTimeScale(0.0);
  record.view->GetCanvasGroup()->SetAlpha(0.3f);
  record.view->ShowScreenView();
  auto panel = record.view->DocumentRoot()->Q("inner");
  auto slide = record.view->StartSlideTransition(panel, true, {}, -120.0f, 0.18f);
  Frames(1);
  EXPECT_NE(panel->InlineStyleValues().translate.value().y.value, -120.0f) << "the slide has moved";
  Seconds(0.25);
  EXPECT_FALSE(slide.IsRunning());
  EXPECT_FLOAT_EQ(panel->InlineStyleValues().opacity.value(), 1.0f);
  EXPECT_FLOAT_EQ(panel->InlineStyleValues().translate.value().y.value, 0.0f);
  EXPECT_NEAR(Alpha(record), 0.3f, 1e-6f) << "the fade waits for scaled time";
  EXPECT_TRUE(record.view->IsFading());

  // Sliding out with no duration jumps to the end state.
  record.view->StartSlideTransition(panel, false, slide, -120.0f, 0.0f);
  EXPECT_FLOAT_EQ(panel->InlineStyleValues().opacity.value(), 0.0f);
  EXPECT_FLOAT_EQ(panel->InlineStyleValues().translate.value().y.value, -120.0f);
}

TEST_F(ScreenViewTest, TheShownViewFollowsLanguageChangesUntilItIsHidden) {
  localization_->texts["en"]["test.title"] = "Title";
  localization_->texts["ru"]["test.title"] = "Заголовок";
  auto record = Create<TestView>();
  record.view->ShowScreenView();
  auto title = record.view->DocumentRoot()->Q<engine::ui::Label>("title");
  EXPECT_EQ(title->Text(), "Title");
  localization_->SetLanguage("ru");
  EXPECT_EQ(title->Text(), "Заголовок");

  record.view->HideScreenView();
  EXPECT_FALSE(record.view->IsSubscribedToLanguage());
  localization_->SetLanguage("en");
  EXPECT_EQ(title->Text(), "Заголовок");
}

TEST_F(ScreenViewTest, TheDocumentRootCarriesTheShapeAndThemeClasses) {
  auto landscape = Create<TestView>();
  landscape.view->ShowScreenView();
  auto root = landscape.view->DocumentRoot();
  EXPECT_TRUE(root->ClassListContains(ScreenShape::LandscapeClass));
  EXPECT_FALSE(root->ClassListContains(ScreenShape::NearSquareClass));
  EXPECT_TRUE(root->ClassListContains(ThemeController::LightClass));
  EXPECT_EQ(root->GetPickingMode(), engine::ui::PickingMode::Ignore);

  Theme().ApplyTheme(2);
  EXPECT_TRUE(root->ClassListContains(ThemeController::DarkClass));
  EXPECT_FALSE(root->ClassListContains(ThemeController::LightClass));

  engine::Screen::SetSize(900, 800);
  auto nearSquare = Create<TestView>();
  nearSquare.view->ShowScreenView();
  auto squareRoot = nearSquare.view->DocumentRoot();
  EXPECT_TRUE(squareRoot->ClassListContains(ScreenShape::PortraitClass));
  EXPECT_TRUE(squareRoot->ClassListContains(ScreenShape::NearSquareClass));
  EXPECT_TRUE(squareRoot->ClassListContains(ThemeController::DarkClass));
  EXPECT_EQ(squareRoot->Q("floating")->Parent(), squareRoot.get()) << "floating elements are lifted to the root";
  EXPECT_NE(root->Q("floating")->Parent(), root.get());
}

TEST_F(ScreenViewTest, BoundCanvasButtonsReportTheirPressAndRunOneAction) {
  auto record = Create<TestView>();
  record.view->ShowScreenView();
  auto buttonObject = engine::GameObject::Create("close-button");
  auto button = buttonObject->AddComponent<engine::canvas::Button>();
  int earlier = 0;
  int clicks = 0;
  button->OnClick().AddListener([&] { ++earlier; });
  record.view->BindButton(button, [&] { ++clicks; });
  button->Press();
  EXPECT_EQ(earlier, 0) << "binding replaces the button's listeners";
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(analytics_->actions, std::vector<std::string>{"close-button"});
}

}  // namespace
}  // namespace velmora::testing
