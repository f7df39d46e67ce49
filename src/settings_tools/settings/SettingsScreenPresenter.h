#pragma once

#include <memory>
#include <string>

#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "engine/core/Task.h"
#include "settings_tools/settings/SettingsScreenView.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/theme/ThemeController.h"

namespace velmora {

// The settings screen's presenter: each open reloads the stored settings and
// shows them; each change from the view is written through the settings
// service and saved at once (the save is started, not awaited; a failed
// save is logged and the value stays applied for the session). The language
// also switches the localization, the theme goes through the theme
// controller.
class SettingsScreenPresenter : public ScreenPresenter {
 public:
  // Two speeds closer than this are the same.
  static constexpr float SpeedTolerance = 0.0001f;

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<SettingsScreenView>>,
                              ISettingsService, ILocalizationService, engine::InjectOptional<ThemeController>,
                              ILogService>;
  SettingsScreenPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<SettingsScreenView> view,
                          std::shared_ptr<ISettingsService> settings,
                          std::shared_ptr<ILocalizationService> localization, std::shared_ptr<ThemeController> theme,
                          std::shared_ptr<ILogService> log);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  // Shows the settings in memory on the view.
  void RefreshFromSettings();
  // The language shown as current: the engine's selected locale, then the
  // localization's, then the stored one, then Russian.
  std::string CurrentLanguageCode() const;

  void OnLanguageChosen(int index);
  void OnThemeChosen(int code);
  void OnSelectionHighlightChanged(bool on);
  void OnIsolationFocusChanged(bool on);
  void OnCameraSpeedChanged(float speed);

 protected:
  void OnDispose() override;

 private:
  engine::Task<void> OpenAsync();
  void StartSave();

  std::shared_ptr<SettingsScreenView> view_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<ThemeController> theme_;
  engine::EventToken backToken_, languageToken_, themeToken_, highlightToken_, isolationToken_, speedToken_;
};

}  // namespace velmora
