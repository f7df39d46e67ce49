/*
 * Holds the current theme, tells listeners when it changes and puts the matching class on UI
 * roots. Construct picks the starting theme and then follows the settings; a user's choice goes
 * through SetThemeByUser, which also saves it. Both paths end in ApplyTheme, which raises the
 * event only on a real change.
 */
#include "ui/theme/ThemeController.h"

#include "app/settings/SettingsKeys.h"
#include "app/settings/SettingsRecord.h"
#include "engine/core/Debug.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Runtime.h"
#include "engine/ui/VisualElement.h"
#include "ui/screens/UiHost.h"

namespace velmora {

namespace {

// The settings are taken by value so the coroutine keeps them alive until the save ends. Failures
// are caught here because the caller forgets the task.
engine::Task<void> SaveThemeAsync(std::shared_ptr<ISettingsService> settings) {
  try {
    co_await settings->SaveSettingsAsync();
  } catch (const std::exception& error) {
    engine::Debug::LogWarning(std::string("ThemeController: the settings could not be saved: ") + error.what());
  }
}

}  // namespace

void ThemeController::Construct(std::shared_ptr<ISettingsService> settings, std::shared_ptr<ISettingsStore> store) {
  // Must precede the assignment: the token belongs to the old settings object. FindOrCreate
  // injects an existing controller again, so an earlier subscription is possible.
  StopFollowingSettings();
  settings_ = std::move(settings);
  int theme = settings_ ? settings_->GetTheme() : theme_;
  if (store) {
    try {
      auto stored = store->Load();
      // A stored theme wins over the settings' one, but only if the load has already finished; a
      // pending load is not waited for.
      if (stored.IsCompletedSuccessfully()) theme = stored.Result().Theme;
    } catch (const std::exception& error) {
      engine::Debug::LogWarning(std::string("ThemeController: the stored theme could not be read: ") + error.what());
    }
  }
  ApplyTheme(theme);
  FollowSettings();
}

void ThemeController::OnDestroy() { StopFollowingSettings(); }

void ThemeController::FollowSettings() {
  if (!settings_) return;
  std::weak_ptr<engine::Object> weak = weak_from_this();
  settingToken_ = settings_->SettingChanged().Add([this, weak](const std::string& key) {
    // The weak pointer is tested before any member is touched, since the handler holds only a raw
    // this.
    if (key != SettingsChangeKeys::Theme || weak.expired()) return;
    ApplyTheme(settings_->GetTheme());
  });
}

void ThemeController::StopFollowingSettings() {
  if (settings_ && settingToken_) settings_->SettingChanged().Remove(settingToken_);
  settingToken_ = {};
}

std::shared_ptr<ThemeController> ThemeController::FindOrCreate(engine::Container& container) {
  auto controller = engine::Runtime::Current().GetScene().FindObjectOfType<ThemeController>(true);
  if (!controller) {
    auto host = UiHost::FindOrCreate();
    controller = host->GetGameObject()->AddComponent<ThemeController>();
  }
  container.InjectInto(*controller);
  return controller;
}

int ThemeController::NormalizeTheme(int code) { return IsDark(code) ? ThemeCodes::Dark : ThemeCodes::Light; }

void ThemeController::ApplyTheme(int code) {
  int normalized = NormalizeTheme(code);
  if (normalized == theme_) return;
  // Set before the event, as listeners may read the current theme instead of the argument.
  theme_ = normalized;
  themeChanged_.Invoke(theme_);
}

void ThemeController::SetThemeByUser(int code) {
  if (!settings_) return;
  // Recorded before the comparison below, so picking dark while dark is already active still
  // counts as the user's choice.
  engine::PlayerPrefs::SetInt(SettingsPrefKeys::ThemeChosenByUser, 1);
  engine::PlayerPrefs::Save();
  int normalized = NormalizeTheme(code);
  if (normalized == theme_) return;
  settings_->SetTheme(normalized);
  SaveThemeAsync(settings_).Forget();
  // Does nothing if the settings' change event has already applied the theme, so listeners hear of
  // it once.
  ApplyTheme(normalized);
}

void ThemeController::ApplyThemeClass(const ThemeController* controller, engine::ui::VisualElement* root) {
  ApplyThemeClass(controller ? controller->CurrentTheme() : ThemeCodes::Light, root);
}

void ThemeController::ApplyThemeClass(int theme, engine::ui::VisualElement* root) {
  if (!root) return;
  // All three classes go first, so a root styled earlier never keeps two themes at once.
  root->RemoveFromClassList(DarkClass);
  root->RemoveFromClassList(LightClass);
  root->RemoveFromClassList(RetiredClass);
  root->AddToClassList(IsDark(theme) ? DarkClass : LightClass);
}

}  // namespace velmora
