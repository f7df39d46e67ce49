/*
 * Carries values between the settings service and the view in both directions. Opening loads the
 * settings, copies them into the view and then shows it. In the other direction, a handler
 * compares the view's value with the stored one, drops it if nothing changed, and otherwise writes
 * it and sees to the saving. The service holds the current values, so the presenter keeps no copy
 * of its own.
 */
#include "settings_tools/settings/SettingsScreenPresenter.h"

#include <cmath>

#include "engine/core/Text.h"
#include "engine/ui/localization/LocalizationSettings.h"
#include "settings_tools/settings/CameraSpeedTrack.h"
#include "settings_tools/settings/SettingsLanguages.h"

namespace velmora {

SettingsScreenPresenter::SettingsScreenPresenter(std::shared_ptr<INavigationService> navigation,
                                                 std::shared_ptr<SettingsScreenView> view,
                                                 std::shared_ptr<ISettingsService> settings,
                                                 std::shared_ptr<ILocalizationService> localization,
                                                 std::shared_ptr<ThemeController> theme,
                                                 std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      settings_(std::move(settings)),
      localization_(std::move(localization)),
      theme_(std::move(theme)) {
  // Without a view there is nothing to subscribe to, and OnDispose leaves at the same test.
  if (!view_) return;
  backToken_ = view_->BackRequested.Add([this] {
    if (auto navigation = NavigationPtr()) navigation->NavigateBack();
  });
  languageToken_ = view_->LanguageChosen.Add([this](int index) { OnLanguageChosen(index); });
  themeToken_ = view_->ThemeChosen.Add([this](int code) { OnThemeChosen(code); });
  highlightToken_ = view_->SelectionHighlightChanged.Add([this](bool on) { OnSelectionHighlightChanged(on); });
  isolationToken_ = view_->IsolationFocusChanged.Add([this](bool on) { OnIsolationFocusChanged(on); });
  speedToken_ = view_->CameraSpeedChanged.Add([this](float speed) { OnCameraSpeedChanged(speed); });
}

// The handlers capture a bare this while the view is shared and may outlive the presenter, so they
// have to be taken off here.
void SettingsScreenPresenter::OnDispose() {
  if (!view_) return;
  view_->BackRequested.Remove(backToken_);
  view_->LanguageChosen.Remove(languageToken_);
  view_->ThemeChosen.Remove(themeToken_);
  view_->SelectionHighlightChanged.Remove(highlightToken_);
  view_->IsolationFocusChanged.Remove(isolationToken_);
  view_->CameraSpeedChanged.Remove(speedToken_);
}

void SettingsScreenPresenter::Open(const ScreenArgs&) {
  RunSafeAsync([this] { return OpenAsync(); }, "Open").Forget();
}

engine::Task<void> SettingsScreenPresenter::OpenAsync() {
  // Holds the presenter through the await, so its members can still be read when the coroutine
  // resumes.
  auto self = engine::KeepAlive(this);
  co_await settings_->LoadSettingsAsync();
  // The screen may have been disposed or its view destroyed during the load. Filling comes before
  // showing, so the view does not appear with old values.
  if (IsDisposed() || !engine::IsAlive(view_)) co_return;
  RefreshFromSettings();
  view_->ShowScreenView();
}

void SettingsScreenPresenter::Close() {
  if (engine::IsAlive(view_)) view_->HideScreenView();
}

// A blank code counts as none and falls through to the next source. With no locale, a blank
// localization code and "de" stored, the result is "de".
std::string SettingsScreenPresenter::CurrentLanguageCode() const {
  if (auto locale = engine::localization::LocalizationSettings::SelectedLocale();
      locale && !engine::text::IsBlank(locale->Code())) {
    return locale->Code();
  }
  if (localization_) {
    std::string code = localization_->LanguageCode();
    if (!engine::text::IsBlank(code)) return code;
  }
  std::string stored = settings_->GetLanguageCode();
  if (!engine::text::IsBlank(stored)) return stored;
  return std::string(SettingsLanguages::Codes[0]);
}

void SettingsScreenPresenter::RefreshFromSettings() {
  if (!engine::IsAlive(view_)) return;
  // The code has to match exactly, so "en-US" or "fr" gives index 0, as an unknown code does.
  view_->SetLanguageIndex(SettingsLanguages::IndexOf(CurrentLanguageCode()));
  view_->SetThemeCode(ThemeController::NormalizeTheme(settings_->GetTheme()));
  view_->SetSelectionHighlight(settings_->GetRenderToggle());
  view_->SetIsolationFocus(settings_->GetFocusOnIsolate());
  view_->SetCameraSpeed(CameraSpeedTrack::Clamp(settings_->GetCameraSpeedFactor()));
}

void SettingsScreenPresenter::StartSave() {
  // Not awaited: a failed save is logged once and the value stays applied.
  auto settings = settings_;
  RunSafeAsync([settings] { return settings->SaveSettingsAsync(); }, "SaveSettings").Forget();
}

void SettingsScreenPresenter::OnLanguageChosen(int index) {
  // Must come before the array access below, which does no range check of its own.
  if (!SettingsLanguages::IsIndex(index)) return;
  const std::string code(SettingsLanguages::Codes[static_cast<std::size_t>(index)]);
  if (code == settings_->GetLanguageCode()) return;
  settings_->SetLanguageCode(code);
  if (localization_) localization_->SetLanguage(code);
  StartSave();
}

// The comparison uses the normalized code, and so does the final call, which brings the view in
// line with what was passed on. With a controller present, this method itself neither writes the
// setting nor starts a save.
void SettingsScreenPresenter::OnThemeChosen(int code) {
  const int normalized = ThemeController::NormalizeTheme(code);
  if (normalized == settings_->GetTheme()) return;
  if (theme_) {
    theme_->SetThemeByUser(normalized);
  } else {
    // Without a theme controller the choice is still stored.
    settings_->SetTheme(normalized);
    StartSave();
  }
  if (engine::IsAlive(view_)) view_->SetThemeCode(normalized);
}

void SettingsScreenPresenter::OnSelectionHighlightChanged(bool on) {
  // The selection highlight is stored as the service's render toggle.
  if (on == settings_->GetRenderToggle()) return;
  settings_->SetRenderToggle(on);
  StartSave();
}

void SettingsScreenPresenter::OnIsolationFocusChanged(bool on) {
  if (on == settings_->GetFocusOnIsolate()) return;
  settings_->SetFocusOnIsolate(on);
  StartSave();
}

void SettingsScreenPresenter::OnCameraSpeedChanged(float speed) {
  // A drag raises many values. A step from 1.2 to 1.20005 is dropped, while one to 1.21 is written
  // and starts its own save.
  if (std::abs(speed - settings_->GetCameraSpeedFactor()) < SpeedTolerance) return;
  settings_->SetCameraSpeedFactor(speed);
  StartSave();
}

}  // namespace velmora
