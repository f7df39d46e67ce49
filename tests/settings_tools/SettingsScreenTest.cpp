/*
 * Checks the camera speed track's arithmetic on its own, then the settings screen over the real
 * settings service and preferences. The screen is driven through buttons, pointer events or direct
 * presenter calls, and the outcome is read from the view, from the service and, where saving
 * matters, from a second service that loads the preferences again. Values meant to appear on
 * opening have to be stored before Open, and saves need frames to finish before they are read
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/ui/Panel.h"
#include "engine/ui/localization/LocalizationSettings.h"
#include "settings_tools/settings/CameraSpeedTrack.h"
#include "settings_tools/settings/SettingsLanguages.h"
#include "settings_tools/settings/SettingsScreenPresenter.h"
#include "settings_tools/settings/SettingsScreenView.h"
#include "settings_tools/support/ToolScreensTest.h"

namespace velmora::testing {
namespace {

using Names = SettingsScreenView::Names;
using Classes = SettingsScreenView::Classes;

TEST(CameraSpeedTrackTest, PointerPositionsAndFillWidthsOnTheirBoundaries) {
  struct Press {
    float x, width, speed;
  };
  // The travel runs from 10 to w - 10 and maps onto speeds 0.4 to 2.0. At x 110 on 220 that is
  // (110 - 10) / 200 = 0.5, and 0.4 + 0.5 x 1.6 = 1.2. On a width of 20 no travel is left, so with
  // a divisor of 1 an x of 15 gives 5, which is clamped to the end.
  const Press presses[] = {
      {0, 220, 0.4f},    {10, 220, 0.4f},  // at and before the left margin
      {110, 220, 1.2f},                    // the middle
      {210, 220, 2.0f},  {300, 220, 2.0f},  // at w - 10 and beyond
      {15, 20, 2.0f},    {10, 20, 0.4f},    // a degenerate track divides by 1
  };
  for (const auto& p : presses) {
    EXPECT_NEAR(CameraSpeedTrack::SpeedAt(p.x, p.width), p.speed, 1e-5f) << p.x << " on " << p.width;
  }
  struct Fill {
    float width, speed;
    std::optional<float> fill;
  };
  // The full fill is the width less 20: at 220 and speed 1.2 it is (1.2 - 0.4) / 1.6 x 200 = 100.
  // At exactly 20 there is nothing to draw, which is a missing value and not 0.
  const Fill fills[] = {
      {20, 1.0f, std::nullopt}, {20.5f, 2.0f, 0.5f},  // drawn only past 20 px
      {220, 0.4f, 0.0f},        {220, 1.2f, 100.0f}, {220, 2.0f, 200.0f},
      {220, 5.0f, 200.0f},      {220, 0.1f, 0.0f},   // speeds outside the range are clamped
  };
  for (const auto& f : fills) {
    auto fill = CameraSpeedTrack::FillWidth(f.width, f.speed);
    ASSERT_EQ(fill.has_value(), f.fill.has_value()) << f.width;
    if (fill) EXPECT_NEAR(*fill, *f.fill, 1e-3f) << f.width << " at " << f.speed;
  }
}

class SettingsScreenTest : public ToolScreensTest {
 protected:
  void Open() {
    settings_ = OpenScreen<SettingsScreenView, SettingsScreenPresenter>("SettingsScreenView");
    view_ = settings_;
    ASSERT_TRUE(settings_);
  }
  // Stores values as an earlier session would have.
  void Store(float speed, bool highlight, bool focus, int theme) {
    Settings().SetCameraSpeedFactor(speed);
    Settings().SetRenderToggle(highlight);
    Settings().SetFocusOnIsolate(focus);
    Settings().SetTheme(theme);
    auto save = Settings().SaveSettingsAsync();
    Frames(1);
    ASSERT_TRUE(save.IsCompleted());
  }
  // What a new session reads from the preferences.
  std::shared_ptr<ISettingsService> Reloaded() {
    // A separate service and store hold none of the values the screen has set in memory, so what
    // they return comes from the preferences.
    auto fresh = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
    auto load = fresh->LoadSettingsAsync();
    Frames(1);
    // Not an ASSERT, because a fatal one cannot be used in a function that returns a value.
    EXPECT_TRUE(load.IsCompleted());
    return fresh;
  }
  float FillWidth() { return Element(Names::SpeedFill)->InlineStyleValues().width.value().value; }
  // Turns an x measured from the track's left edge into a panel position at half the track's
  // height. It reads the track's world bounds, so the screen must be open and laid out.
  engine::ui::PointerData At(float xInTrack) {
    auto bound = Element(Names::SpeedTrack)->WorldBound();
    engine::ui::PointerData pointer;
    pointer.position = {bound.x + xInTrack, bound.y + bound.height / 2};
    return pointer;
  }

  std::shared_ptr<SettingsScreenView> settings_;
};

TEST_F(SettingsScreenTest, OpeningShowsTheStoredValuesWithTheSpeedClampedAndLeavesThemStored) {
  Store(3.5f, false, true, 2);
  Open();
  EXPECT_FLOAT_EQ(settings_->CameraSpeed(), 2.0f);
  EXPECT_FLOAT_EQ(Settings().GetCameraSpeedFactor(), 3.5f) << "shown clamped, stored as it was";
  EXPECT_FALSE(settings_->SelectionHighlight());
  EXPECT_TRUE(Has(Names::HighlightSwitch, Classes::Off));
  EXPECT_TRUE(settings_->IsolationFocus());
  EXPECT_TRUE(Has(Names::IsolationSwitch, Classes::On));
  auto knob = Element(Names::IsolationSwitch)->Q({}, Names::KnobClass);
  EXPECT_TRUE(knob->ClassListContains(Classes::KnobOn));
  EXPECT_FALSE(settings_->ThirdSwitch()) << "the third switch reads no setting";
  EXPECT_TRUE(Root()->Q({}, Names::DarkClass)->ClassListContains(Classes::Selected));
  EXPECT_TRUE(Root()->Q({}, Names::LightClass)->ClassListContains(Classes::Unselected));
  EXPECT_FALSE(settings_->LanguagePanelShown());
  // The laid-out track is wider than 20 px: the fill is drawn at the end.
  const float track = Element(Names::SpeedTrack)->ResolvedWidth();
  ASSERT_GT(track, 20.0f);
  EXPECT_NEAR(FillWidth(), track - 20.0f, 0.01f);
}

TEST_F(SettingsScreenTest, EverySettingChangedOnTheScreenIsStoredAndSaved) {
  // Starts from values opposite to those expected later, so an ignored click shows: highlight goes
  // from true to false, focus from false to true, theme from 3 to 2.
  Store(1.0f, true, false, 3);
  Open();
  Click(Names::HighlightSwitch);
  Click(Names::IsolationSwitch);
  ClickClass(Names::DarkClass);
  Click(Names::LanguageRow);
  EXPECT_TRUE(settings_->LanguagePanelShown());
  Click(std::string(Names::LanguageButtonPrefix) + "1");
  EXPECT_FALSE(settings_->LanguagePanelShown()) << "choosing closes the list";
  // A press at the left margin and a drag to the middle of the track.
  auto* panel = Root()->GetPanel();
  const float track = Element(Names::SpeedTrack)->ResolvedWidth();
  panel->ProcessPointerDown(At(5));
  EXPECT_FLOAT_EQ(Settings().GetCameraSpeedFactor(), 0.4f);
  // Halfway, (track / 2 - 10) / (track - 20) is 0.5 for any width above 20, hence 1.2 and a fill
  // of half the travel.
  panel->ProcessPointerMove(At(track / 2));
  panel->ProcessPointerUp(At(track / 2));
  // Past the right margin, so a drag still active after the release would store 2.0 in place of
  // 1.2.
  panel->ProcessPointerMove(At(track - 5));
  Frames(2);

  EXPECT_NEAR(Settings().GetCameraSpeedFactor(), 1.2f, 1e-4f) << "a move after the release changes nothing";
  EXPECT_NEAR(FillWidth(), (track - 20) / 2, 0.01f);
  EXPECT_EQ(localization_->code, "en") << "the language switched the localization";
  EXPECT_EQ(Theme().CurrentTheme(), 2);
  EXPECT_TRUE(Settings().HasUserChosenTheme());

  auto stored = Reloaded();
  EXPECT_FALSE(stored->GetRenderToggle());
  EXPECT_TRUE(stored->GetFocusOnIsolate());
  EXPECT_EQ(stored->GetTheme(), 2);
  EXPECT_EQ(stored->GetLanguageCode(), "en");
  EXPECT_NEAR(stored->GetCameraSpeedFactor(), 1.2f, 1e-4f);
  EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(SettingsScreenTest, ChoosingWhatIsAlreadySetWritesNothing) {
  Open();
  // Set before the counter subscribes, so this change is not counted.
  Settings().SetLanguageCode("es");
  int changes = 0;
  Settings().SettingChanged().Add([&](const std::string&) { ++changes; });
  auto& presenter = TopPresenter<SettingsScreenPresenter>();
  presenter.OnThemeChosen(Settings().GetTheme() == 2 ? 1 : 4);  // the same theme under another code
  presenter.OnLanguageChosen(SettingsLanguages::IndexOf(Settings().GetLanguageCode()));
  // Neither 7 nor -1 names a language, and both must be ignored without a change.
  presenter.OnLanguageChosen(7);
  presenter.OnLanguageChosen(-1);
  // Half of the 0.0001 threshold, so it is dropped; the later 0.0002 is then added to a value that
  // has not moved.
  presenter.OnCameraSpeedChanged(Settings().GetCameraSpeedFactor() + 0.00005f);
  presenter.OnSelectionHighlightChanged(Settings().GetRenderToggle());
  presenter.OnIsolationFocusChanged(Settings().GetFocusOnIsolate());
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(Settings().HasUserChosenTheme());
  presenter.OnCameraSpeedChanged(Settings().GetCameraSpeedFactor() + 0.0002f);
  EXPECT_EQ(changes, 1) << "a step of 0.0001 or more is a change";
}

TEST_F(SettingsScreenTest, TheSelectedLocaleWinsAndALanguageChangeReappliesTheCaptions) {
  using engine::localization::LocalizationSettings;
  Settings().SetLanguageCode("de");
  Settings().SaveSettingsAsync().Forget();
  localization_->code = "tr";
  // The three sources now disagree, de in the settings, tr in the localization and ru as the
  // selected locale, so the index shown tells which one won; ru is index 0.
  LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("ru"));
  Open();
  EXPECT_EQ(settings_->LanguageIndex(), 0) << "the engine's selected locale wins over both";
  auto name = Root()->Q<engine::ui::TextElement>({}, Names::LanguageNameClass);
  EXPECT_EQ(name->Text(), "Русский") << "the built-in name without a translation";

  // Added after the screen opened: these texts can appear only if the language change applies the
  // captions anew.
  localization_->texts["en"]["settings.title"] = "Preferences";
  localization_->texts["en"]["settings.language.en"] = "English (UK)";
  localization_->code = "ru";
  Click(Names::LanguageRow);
  Click(std::string(Names::LanguageButtonPrefix) + "1");
  EXPECT_EQ(TextOf(Names::Captions[0]), "Preferences") << "captions follow the language change";
  EXPECT_EQ(name->Text(), "English (UK)");
  EXPECT_EQ(Settings().GetLanguageCode(), "en");
}

TEST_F(SettingsScreenTest, AFailedSaveIsLoggedAndTheValueStaysApplied) {
  Store(1.0f, true, false, 3);
  Open();
  // The preferences file cannot be replaced: its name is taken by a folder.
  const auto file = DataDir() / "data" / "preferences.json";
  std::filesystem::remove(file);
  // The folder is given content so that a plain file removal cannot clear it away.
  std::filesystem::create_directories(file / "blocked");
  Click(Names::IsolationSwitch);
  Frames(2);
  SettleWorkers();  // the file is written off the frame
  EXPECT_TRUE(Settings().GetFocusOnIsolate()) << "the value stays applied for the session";
  EXPECT_TRUE(settings_->IsolationFocus());
  EXPECT_FALSE(Console().Errors().empty()) << "the failed save is logged";
}

}  // namespace
}  // namespace velmora::testing
