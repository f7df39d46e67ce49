/*
 * Names the settings twice: once for where a value is stored and once for what listeners are told.
 * SettingsStore reads and writes the preferences under SettingsPrefKeys, while SettingsService
 * hands a SettingsChangeKeys constant to SettingChanged after a setter changes the record. The two
 * sets agree for only part of the settings, so a listener must compare the text it gets with
 * SettingsChangeKeys, not with the preference key. Stored texts must stay as they are, since a
 * renamed key no longer finds values saved under the old one.
 */
#pragma once

#include <string_view>

namespace velmora {

// Preference keys of the persisted settings; for most settings the key is
// also what SettingChanged announces.
struct SettingsPrefKeys {
  // The store uses this key for two things: Load takes the theme code from it, and
  // HasUserChosenTheme counts a code other than light as a choice.
  static constexpr std::string_view Theme = "settings.Theme";
  static constexpr std::string_view RenderToggle = "settings.RenderToggle";
  static constexpr std::string_view FocusOnIsolate = "settings.FocusOnIsolate";
  static constexpr std::string_view FlagA = "settings.FlagA";
  static constexpr std::string_view LanguageCode = "settings.LanguageCode";
  static constexpr std::string_view PercentValue = "settings.PercentValue";
  static constexpr std::string_view FlagB = "settings.FlagB";
  static constexpr std::string_view FlagC = "settings.FlagC";
  static constexpr std::string_view NumberA = "settings.NumberA";
  // The four SecureText values pass through EncryptedPrefs under these keys, so they must not be
  // read with plain PlayerPrefs calls.
  static constexpr std::string_view SecureTextA = "settings.SecureTextA";
  static constexpr std::string_view SecureTextB = "settings.SecureTextB";
  static constexpr std::string_view SecureTextC = "settings.SecureTextC";
  static constexpr std::string_view SecureTextD = "settings.SecureTextD";
  static constexpr std::string_view LastRoute = "settings.LastRoute";
  static constexpr std::string_view LastSection = "settings.LastSection";
  static constexpr std::string_view TextE = "settings.TextE";
  static constexpr std::string_view EnumValue = "settings.EnumValue";
  static constexpr std::string_view FlagD = "settings.FlagD";
  static constexpr std::string_view FlagE = "settings.FlagE";
  static constexpr std::string_view FlagF = "settings.FlagF";
  static constexpr std::string_view SoundKindMask = "settings.SoundKindMask";
  static constexpr std::string_view QuizAnswerMode = "settings.QuizAnswerMode";
  static constexpr std::string_view MultiSelectMode = "settings.MultiSelectMode";
  static constexpr std::string_view CameraSpeedFactor = "settings.CameraSpeedFactor";
  static constexpr std::string_view PivotOnSelection = "settings.PivotOnSelection";
  static constexpr std::string_view ShowTips = "settings.ShowTips";
  // Set to 1 by the theme controller when the user picks a theme.
  static constexpr std::string_view ThemeChosenByUser = "settings.ThemeChosenByUser";
};

// What SettingChanged carries for each setting.
struct SettingsChangeKeys {
  // This and the next nine constants are short words without the "settings." prefix: a theme
  // change is announced as "Theme", though it is stored under "settings.Theme".
  static constexpr std::string_view Theme = "Theme";
  static constexpr std::string_view RenderToggle = "RenderToggle";
  static constexpr std::string_view FocusOnIsolate = "FocusOnIsolate";
  static constexpr std::string_view LanguageCode = "LanguageCode";
  // Has no counterpart in SettingsPrefKeys, as the value is announced but not saved; SessionFlag
  // below is the same.
  static constexpr std::string_view SessionValue = "SessionValue";
  static constexpr std::string_view PercentValue = "PercentValue";
  static constexpr std::string_view FlagF = "FlagF";
  static constexpr std::string_view SoundKindMask = "SoundKindMask";
  static constexpr std::string_view QuizAnswerMode = "QuizAnswerMode";
  static constexpr std::string_view SessionFlag = "SessionFlag";
  // From here on each announced key is the preference key itself: a listener gets
  // "settings.FlagA", and editing the stored key changes the announced one with it.
  static constexpr std::string_view FlagA = SettingsPrefKeys::FlagA;
  static constexpr std::string_view FlagB = SettingsPrefKeys::FlagB;
  static constexpr std::string_view FlagC = SettingsPrefKeys::FlagC;
  static constexpr std::string_view NumberA = SettingsPrefKeys::NumberA;
  static constexpr std::string_view SecureTextA = SettingsPrefKeys::SecureTextA;
  static constexpr std::string_view SecureTextB = SettingsPrefKeys::SecureTextB;
  static constexpr std::string_view SecureTextC = SettingsPrefKeys::SecureTextC;
  static constexpr std::string_view SecureTextD = SettingsPrefKeys::SecureTextD;
  static constexpr std::string_view LastRoute = SettingsPrefKeys::LastRoute;
  static constexpr std::string_view LastSection = SettingsPrefKeys::LastSection;
  static constexpr std::string_view TextE = SettingsPrefKeys::TextE;
  static constexpr std::string_view EnumValue = SettingsPrefKeys::EnumValue;
  static constexpr std::string_view FlagD = SettingsPrefKeys::FlagD;
  static constexpr std::string_view FlagE = SettingsPrefKeys::FlagE;
  static constexpr std::string_view MultiSelectMode = SettingsPrefKeys::MultiSelectMode;
  static constexpr std::string_view CameraSpeedFactor = SettingsPrefKeys::CameraSpeedFactor;
  static constexpr std::string_view PivotOnSelection = SettingsPrefKeys::PivotOnSelection;
  static constexpr std::string_view ShowTips = SettingsPrefKeys::ShowTips;
};

}  // namespace velmora
