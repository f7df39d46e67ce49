/*
 * Declares a view that keeps the screen's state in plain fields and mirrors it on the document's
 * controls. Values come in through the Set methods and go out as events when the user acts.
 * Several arrays are joined by position: the switches by SwitchIndex, the language buttons by the
 * order in SettingsLanguages, and the captions by the order of their keys. Registrations are
 * remembered so that they can be undone when the view is disabled.
 */
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/VisualElement.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
// The event types appear here just as reference parameters and the controls behind shared
// pointers, so declarations are enough for this header.
class Button;
class Label;
class PointerDownEvent;
class PointerMoveEvent;
class PointerUpEvent;
class GeometryChangedEvent;
}  // namespace engine::ui

namespace velmora {

// The settings screen: the interface language (a row that opens a list of
// the available languages), the light or dark theme, three switches and the
// camera speed slider. Every control raises its event at once; the presenter
// writes and saves. The third switch is shown, reported and raised only.
class SettingsScreenView : public ScreenView {
 public:
  // Constants ending in Class are looked up as style classes; the others are element names, except
  // the prefix, which is completed with a number.
  struct Names {
    static constexpr std::string_view Back = "back-button";
    static constexpr std::string_view LanguageRow = "settings-language-row";
    static constexpr std::string_view LanguageNameClass = "settings-language-name";
    static constexpr std::string_view LightClass = "settings-theme-light";
    static constexpr std::string_view DarkClass = "settings-theme-dark";
    static constexpr std::string_view ThirdSwitch = "settings-switch-third";
    static constexpr std::string_view IsolationSwitch = "settings-switch-isolation";
    static constexpr std::string_view HighlightSwitch = "settings-switch-highlight";
    static constexpr std::string_view KnobClass = "settings-switch__knob";
    static constexpr std::string_view SpeedTrack = "settings-speed-track";
    static constexpr std::string_view SpeedFill = "settings-speed-fill";
    static constexpr std::string_view LanguagePanel = "settings-language-panel";
    // The row and the panel above share this prefix. The number added to it is what keeps the
    // language buttons apart from them.
    static constexpr std::string_view LanguageButtonPrefix = "settings-language-";
    // The nine captions, each with its own key.
    static constexpr std::array<std::string_view, 9> Captions = {
        "settings-caption-title", "settings-caption-language", "settings-caption-theme",
        "settings-caption-light", "settings-caption-dark",     "settings-caption-third",
        "settings-caption-isolation", "settings-caption-highlight", "settings-caption-speed"};
    // Joined to Captions by index, so both lists must keep the same order. Position 5, for
    // instance, gives "settings-caption-third" the key "settings.sounds".
    static constexpr std::array<std::string_view, 9> CaptionKeys = {
        "settings.title",  "settings.language", "settings.theme",     "settings.theme.light", "settings.theme.dark",
        "settings.sounds", "settings.isolation_focus", "settings.selection_highlight", "settings.camera_speed"};
  };
  // On and off, or selected and unselected, are both real classes, and setting one clears the
  // other. A language button has just the selected class.
  struct Classes {
    static constexpr std::string_view Selected = "settings-option--selected";
    static constexpr std::string_view Unselected = "settings-option--unselected";
    static constexpr std::string_view On = "settings-switch--on";
    static constexpr std::string_view Off = "settings-switch--off";
    static constexpr std::string_view KnobOn = "settings-switch__knob--on";
    static constexpr std::string_view KnobOff = "settings-switch__knob--off";
    static constexpr std::string_view LanguageSelected = "settings-language--selected";
  };
  // Analytics names.
  static constexpr std::string_view LanguageActionPrefix = "settings_language_";
  // Completed with the theme's number, as in "settings_theme_3", while the language prefix takes
  // the code, as in "settings_language_de".
  static constexpr std::string_view ThemeActionPrefix = "settings_theme_";
  static constexpr std::string_view BackAction = "settings_back";
  // Ordered by SwitchIndex, since FlipSwitch picks the name with the switch's index.
  static constexpr std::array<std::string_view, 3> SwitchNames = {"settings_third", "settings_isolation_focus",
                                                                  "settings_selection_highlight"};

  engine::Event<> BackRequested;
  // Carries an index into SettingsLanguages, not a language code.
  engine::Event<int> LanguageChosen;
  engine::Event<bool> IsolationFocusChanged;
  engine::Event<bool> SelectionHighlightChanged;
  engine::Event<int> ThemeChosen;
  // Raised on the press and again on each move of a drag, with values from 0.4 to 2.0.
  engine::Event<float> CameraSpeedChanged;
  engine::Event<bool> ThirdSwitchChanged;

  void OnEnable() override;
  void OnDisable() override;
  void ShowScreenView() override;

  // The index is stored unchecked. One out of range keeps the old name on the row and leaves no
  // language button selected.
  void SetLanguageIndex(int index);
  void SetThemeCode(int code);
  void SetIsolationFocus(bool on);
  void SetSelectionHighlight(bool on);
  void SetCameraSpeed(float speed);

  int LanguageIndex() const { return languageIndex_; }
  int ThemeCode() const { return theme_; }
  float CameraSpeed() const { return speed_; }
  // The literals here and below stand for Isolation, Highlight and Third, so a change to
  // SwitchIndex has to be made here too.
  bool IsolationFocus() const { return switches_[1]; }
  bool SelectionHighlight() const { return switches_[2]; }
  bool ThirdSwitch() const { return switches_[0]; }
  bool LanguagePanelShown() const;

  // Sets the speed from a pointer at x px in the track (what a press or a
  // drag does) and raises CameraSpeedChanged.
  void SetSpeedFromPointer(float x);

 private:
  // Unscoped, so that the values can index the switch arrays without a cast.
  enum SwitchIndex { Third = 0, Isolation = 1, Highlight = 2 };

  void LookUpElements();
  void ApplyCaptions();
  void ShowLanguageName();
  void ShowSelectedLanguageButton();
  void BuildLanguageList();
  void ChooseLanguage(int index);
  void ShowTheme();
  void ChooseTheme(int code);
  void ShowSwitch(int index);
  void FlipSwitch(int index);
  void DrawSpeed();
  void ShowState();
  void Unregister();
  void Bind(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action);
  void OnTrackDown(engine::ui::PointerDownEvent& event);
  void OnTrackMove(engine::ui::PointerMoveEvent& event);
  void OnTrackUp(engine::ui::PointerUpEvent& event);
  void OnTrackGeometry(engine::ui::GeometryChangedEvent& event);

  // Kept from the last lookup so that the theme handler can restyle the whole document.
  std::shared_ptr<engine::ui::VisualElement> root_;
  std::shared_ptr<engine::ui::Button> back_;
  std::shared_ptr<engine::ui::Button> languageRow_;
  std::shared_ptr<engine::ui::Label> languageName_;
  std::shared_ptr<engine::ui::Button> light_;
  std::shared_ptr<engine::ui::Button> dark_;
  std::array<std::shared_ptr<engine::ui::Button>, 3> switchElements_{};
  std::shared_ptr<engine::ui::VisualElement> track_;
  std::shared_ptr<engine::ui::VisualElement> fill_;
  std::shared_ptr<engine::ui::VisualElement> languagePanel_;
  std::array<std::shared_ptr<engine::ui::Button>, 5> languageButtons_{};
  std::array<std::shared_ptr<engine::ui::Label>, 9> captions_{};

  // These values are what the controls show until the setters are called: switches off, speed 1.0,
  // the light theme and the first language.
  std::array<bool, 3> switches_{false, false, false};
  bool dragging_ = false;
  // Meaningful just while dragging_ is true.
  int dragPointer_ = -1;
  float speed_ = 1.0f;
  int theme_ = 3;
  int languageIndex_ = 0;

  // Shares ownership of the button, so it still exists when its handler is removed.
  struct Binding {
    std::shared_ptr<engine::ui::Button> button;
    engine::EventToken token;
  };
  std::vector<Binding> bindings_;
  engine::EventToken languageToken_{};
  engine::EventToken themeToken_{};
  // Tells a track that was merely found from one that has callbacks on it, so Unregister takes off
  // just what was put on.
  bool trackRegistered_ = false;
};

}  // namespace velmora
