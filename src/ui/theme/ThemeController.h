#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "app/settings/ISettingsService.h"
#include "app/settings/ISettingsStore.h"
#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"

namespace engine::ui {
class VisualElement;
}

namespace velmora {

// The scene's theme: the current theme code (2 dark, 3 light; 1 is an older
// code for dark), the theme-changed event, and the theme class that every
// screen's document root carries (the style sheets key their colours on it).
//
// The controller starts with the theme the settings store holds, so that
// the first frame already shows the theme of the last run (the settings
// service only loads during the start), and from then on follows every
// change of the settings' theme (the start's theme step, the user's choice).
class ThemeController : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view DarkClass = "theme-dark";
  static constexpr std::string_view LightClass = "theme-light";
  // A class older layouts used for the dark theme; only ever removed.
  static constexpr std::string_view RetiredClass = "dark";

  using Deps = engine::Inject<engine::InjectOptional<ISettingsService>, engine::InjectOptional<ISettingsStore>>;
  void Construct(std::shared_ptr<ISettingsService> settings, std::shared_ptr<ISettingsStore> store = nullptr);
  void OnDestroy() override;

  // The controller of the scene, created on the UI host's object when the
  // scene has none, with its services from the container.
  static std::shared_ptr<ThemeController> FindOrCreate(engine::Container& container);

  // 1 and 2 give 2 (dark), everything else 3 (light).
  static int NormalizeTheme(int code);
  static bool IsDark(int code) { return code == 1 || code == 2; }

  int CurrentTheme() const { return theme_; }
  // Switches to a theme (normalised); raises ThemeChanged when it changed.
  void ApplyTheme(int code);
  // The theme the user picked: remembers that a theme was chosen, and when it
  // differs from the current one stores it in the settings, saves them and
  // applies it. Nothing without a settings service.
  void SetThemeByUser(int code);

  engine::Event<int>& ThemeChanged() { return themeChanged_; }
  engine::EventToken AddThemeChanged(std::function<void(int)> handler) { return themeChanged_.Add(std::move(handler)); }
  void RemoveThemeChanged(engine::EventToken token) { themeChanged_.Remove(token); }

  // Removes the theme classes from the root and adds the current one.
  void ApplyThemeClass(engine::ui::VisualElement* root) const { ApplyThemeClass(this, root); }
  // The same for an optional controller (no controller: the light theme).
  static void ApplyThemeClass(const ThemeController* controller, engine::ui::VisualElement* root);
  static void ApplyThemeClass(int theme, engine::ui::VisualElement* root);

 private:
  void FollowSettings();
  void StopFollowingSettings();

  std::shared_ptr<ISettingsService> settings_;
  engine::EventToken settingToken_;
  int theme_ = 3;
  engine::Event<int> themeChanged_;
};

}  // namespace velmora
