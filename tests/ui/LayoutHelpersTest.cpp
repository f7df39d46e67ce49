/*
 * Tests the small layout helpers around the screens: shape classification, orientation policy,
 * theme classes, section navigation bar and keyboard avoidance. Most helpers read static engine
 * state such as Screen, Application and OnScreenKeyboard, so a test sets that state first, calls
 * the helper, then reads the result back from the engine or from the element's classes and inline
 * styles. The keyboard tests use fixed element rectangles, which makes the expected lifts plain
 * arithmetic.
 */
#include <gtest/gtest.h>

#include "app/settings/SettingsKeys.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Application.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiEvents.h"
#include "ui/ShellTest.h"
#include "ui/layout/KeyboardAvoider.h"
#include "ui/layout/OnScreenKeyboard.h"
#include "ui/layout/OrientationPolicy.h"
#include "ui/layout/ScreenShape.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/theme/ThemeController.h"
#include "../engine/ui/UiTestSupport.h"

namespace velmora::testing {
namespace {

TEST(ScreenShapeTest, LandscapeAndNearSquareFollowTheRatio) {
  struct Case {
    int width, height;
    bool landscape, nearSquare;
  };
  // The pairs sit on both sides of each border. 1150/1000 = 1.15 is already landscape while
  // 1149/1000 is near-square; 600/1000 = 0.6 is still near-square while 599/1000 is neither. A
  // zero width or height gives false for both questions, so no ratio is taken from it.
  for (const Case& c : {Case{1920, 1080, true, false}, Case{1150, 1000, true, false}, Case{1149, 1000, false, true},
                        Case{1000, 1000, false, true}, Case{600, 1000, false, true}, Case{599, 1000, false, false},
                        Case{0, 1000, false, false}, Case{1000, 0, false, false}}) {
    EXPECT_EQ(ScreenShape::IsLandscape(c.width, c.height), c.landscape) << c.width << "x" << c.height;
    EXPECT_EQ(ScreenShape::IsNearSquare(c.width, c.height), c.nearSquare) << c.width << "x" << c.height;
  }
}

class OrientationPolicyTest : public EngineTest {};

TEST_F(OrientationPolicyTest, PhonesStayUprightTabletsTurnTheDesktopIsLeftAlone) {
  // Without the mobile override the policy must not touch the orientation, so a value it would not
  // pick itself is set beforehand.
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  OrientationPolicy::ApplyOrientationPolicy();
  EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::LandscapeLeft);

  engine::Application::SetMobilePlatformOverride(true);
  // Size in inches tells the two devices apart: 1170x2532 at 460 dpi is about 2.5 by 5.5 inches,
  // 2048x2732 at 264 dpi about 7.8 by 10.3. Density and size are both set before the policy runs.
  engine::Screen::SetDpi(460.0f);
  engine::Screen::SetSize(1170, 2532);
  OrientationPolicy::ApplyOrientationPolicy();
  EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::Portrait);
  engine::Screen::SetDpi(264.0f);
  engine::Screen::SetSize(2048, 2732);
  OrientationPolicy::ApplyOrientationPolicy();
  EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::AutoRotation);
}

class ThemeControllerTest : public EngineTest {};

TEST_F(ThemeControllerTest, TheUsersThemeIsRememberedStoredAndApplied) {
  auto settings = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  auto controller = engine::GameObject::Create("theme")->AddComponent<ThemeController>();
  controller->Construct(settings);
  EXPECT_EQ(controller->CurrentTheme(), 3);
  std::vector<int> changes;
  controller->AddThemeChanged([&](int theme) { changes.push_back(theme); });

  controller->SetThemeByUser(1);
  EXPECT_EQ(controller->CurrentTheme(), 2) << "1 is the older code of the dark theme";
  EXPECT_EQ(settings->GetTheme(), 2);
  EXPECT_TRUE(settings->HasUserChosenTheme());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SettingsPrefKeys::Theme, 0), 2) << "saved";
  // Theme 2 is already current after the older code was mapped to it, so this call must not notify
  // again: the list holds one 2, not two.
  controller->SetThemeByUser(2);
  EXPECT_EQ(changes, std::vector<int>{2});

  engine::ui::VisualElement root;
  // Two theme classes are put on at once to show that applying a theme clears the others; the
  // whole class list is compared, so a leftover would fail.
  root.AddToClassList(ThemeController::RetiredClass);
  root.AddToClassList(ThemeController::LightClass);
  controller->ApplyThemeClass(&root);
  EXPECT_EQ(root.GetClasses(), std::vector<std::string>{std::string(ThemeController::DarkClass)});
  // Without a controller the root falls back to the light class, replacing the dark one set just
  // before.
  ThemeController::ApplyThemeClass(nullptr, &root);
  EXPECT_EQ(root.GetClasses(), std::vector<std::string>{std::string(ThemeController::LightClass)});

  // This controller never gets Construct, so the user's choice has nowhere to go and the theme
  // keeps its initial value.
  auto unsettled = engine::GameObject::Create("theme2")->AddComponent<ThemeController>();
  unsettled->SetThemeByUser(2);
  EXPECT_EQ(unsettled->CurrentTheme(), 3) << "nothing without settings";
}

class SectionNavBarTest : public ShellTest {};

TEST_F(SectionNavBarTest, ItemsOpenTheirScreensAndTheCurrentOneIsMarked) {
  auto root = std::make_shared<engine::ui::VisualElement>("root");
  for (const auto& item : SectionNavBar::Items) {
    // The bar finds its buttons by element name, so the test builds one per item with exactly
    // those names.
    auto button = std::make_shared<engine::ui::Button>();
    button->SetName(std::string(item.elementName));
    button->AddToClassList(SectionNavBar::ItemClass);
    root->Add(button);
  }
  SectionNavBar::InstallSectionNavBar(root.get(), container_.Resolve<INavigationService>(), SectionNavBar::SearchItem);
  for (const auto& item : SectionNavBar::Items) {
    auto element = root->Q(item.elementName);
    bool current = item.elementName == SectionNavBar::SearchItem;
    EXPECT_EQ(element->ClassListContains(SectionNavBar::CurrentClass), current) << item.elementName;
    EXPECT_EQ(element->ClassListContains(SectionNavBar::CurrentTextClass), current) << item.elementName;
  }
  // An empty section name matches no item, which takes the mark off the one that had it.
  SectionNavBar::MarkCurrentSection(root.get(), "");
  EXPECT_FALSE(root->Q(SectionNavBar::SearchItem)->ClassListContains(SectionNavBar::CurrentClass));

  // The sections' screens are not registered here: a click asks for them by name.
  engine::ui::ClickEvent click;
  root->Q(SectionNavBar::HomeItem)->SendEvent(click);
  // The single error naming the home screen is the proof that the click reached the navigation
  // service.
  ASSERT_EQ(log_->Errors().size(), 1u);
  EXPECT_NE(log_->Errors()[0].message.find("'HomeScreenView'"), std::string::npos);
}

class KeyboardAvoiderTest : public UiTest {
 protected:
  KeyboardAvoiderTest() {
    // Automatic layout would overwrite the rectangles set by hand below, and the lifts are
    // computed from them.
    panel_->SetAutomaticLayout(false);
    root_->SetLayout({0, 0, 800, 600});
    form_ = AddChild(*root_, "form");
    form_->SetLayout({0, 300, 800, 300});
    field_ = AddChild<engine::ui::TextField>(*form_, "email");
    field_->SetLayout({0, 200, 800, 40});  // bottom edge at 540 of 600
  }
  std::shared_ptr<engine::ui::VisualElement> form_;
  std::shared_ptr<engine::ui::TextField> field_;
};

TEST_F(KeyboardAvoiderTest, TheFormRisesAboveTheKeyboardWhileItsFieldHasTheFocus) {
  // The 16 is the gap kept between the field and the keyboard; it comes back in both expected
  // lifts.
  KeyboardAvoider avoider(root_, form_, 16.0f, 0.0f, 1, {field_});
  std::vector<bool> shown;
  avoider.AddKeyboardShown([&](bool up) { shown.push_back(up); });
  avoider.AttachKeyboardAvoider();

  OnScreenKeyboard::SetState(true, 240.0f);
  avoider.Check();
  EXPECT_FLOAT_EQ(avoider.CurrentLift(), 0.0f) << "no field has the focus";
  field_->Focus();
  // The keyboard's top edge is at 600 - 240 = 360 and the field should end 16 above it, so the
  // lift is 556 - 360 = 196. Focusing is enough to apply it, without another Check. The form moves
  // by a negative y translation of the same amount.
  EXPECT_FLOAT_EQ(avoider.CurrentLift(), 540.0f + 16.0f - (600.0f - 240.0f));
  EXPECT_FLOAT_EQ(form_->InlineStyleValues().translate.value().y.value, -avoider.CurrentLift());
  EXPECT_EQ(shown, std::vector<bool>{true});

  OnScreenKeyboard::SetState(false, 0.0f);
  Frames(6);  // the 50 ms check notices the keyboard went
  EXPECT_FLOAT_EQ(avoider.CurrentLift(), 0.0f);
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));

  // A visible keyboard with height 0 means its height is unknown, so 0.42 of the panel stands in:
  // 252 + 16 = 268. The whole-panel lift ignores where the field is; by the field's edge it would
  // be 556 - 348 = 208.
  OnScreenKeyboard::SetState(true, 0.0f);
  avoider.SetWholePanelLift(true);
  avoider.Check();
  EXPECT_FLOAT_EQ(avoider.CurrentLift(), 0.42f * 600.0f + 16.0f) << "an estimated keyboard, whole-panel lift";
  // Detaching with the keyboard still up must also report it as gone, which is the last false in
  // the list; the true before it came from the estimated keyboard.
  avoider.DetachKeyboardAvoider();
  EXPECT_TRUE(form_->InlineStyleValues().translate.IsNull()) << "the element is restored";
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace velmora::testing
