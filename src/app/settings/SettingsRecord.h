#pragma once

#include <string>
#include <string_view>

namespace velmora {

struct LanguageCodes {
  // What the language setting holds until the user (or the start-up) chooses one.
  static constexpr std::string_view NotChosen = "none";
  // The built-in default language.
  static constexpr std::string_view Default = "ru";
};

// Theme codes: 2 is the dark theme, 3 the light one; 1 is an older code for 2.
struct ThemeCodes {
  static constexpr int LegacyDark = 1;
  static constexpr int Dark = 2;
  static constexpr int Light = 3;
};

// The values EnumValue may hold; any other stored number reads as 0.
enum class EnumSetting : int { Value0 = 0, Value1 = 1, Value2 = 2 };
inline bool IsDefinedEnumSetting(int value) { return value >= 0 && value <= 2; }

// The user's settings, as one record in memory. DefaultLanguageCode,
// SessionValue and SessionFlag live only for the run; the four SecureText
// fields are kept encrypted. FocusOnIsolate and PivotOnSelection hold 0/1.
struct SettingsRecord {
  int Theme = ThemeCodes::Light;
  bool RenderToggle = true;
  int FocusOnIsolate = 1;
  bool FlagA = false;
  std::string LanguageCode{LanguageCodes::NotChosen};
  std::string DefaultLanguageCode{LanguageCodes::Default};
  int SessionValue = 0;
  int PercentValue = 0;
  bool FlagB = false;
  bool FlagC = false;
  int NumberA = 0;
  std::string SecureTextA;
  std::string SecureTextB;
  std::string SecureTextC;
  std::string SecureTextD;
  std::string LastRoute;
  std::string LastSection;
  std::string TextE;
  int EnumValue = 0;
  bool FlagD = false;
  bool FlagE = false;
  bool FlagF = false;
  int SoundKindMask = 0;
  int QuizAnswerMode = 0;
  bool SessionFlag = false;
  bool MultiSelectMode = false;
  float CameraSpeedFactor = 1.0f;
  int PivotOnSelection = 0;
  bool ShowTips = true;

  static SettingsRecord CreateDefaultSettings() { return SettingsRecord{}; }
  bool operator==(const SettingsRecord&) const = default;
};

// 1 or 2 gives 2 (dark); every other code gives 3 (light).
inline int NormalizeTheme(int theme) {
  return theme == ThemeCodes::LegacyDark || theme == ThemeCodes::Dark ? ThemeCodes::Dark : ThemeCodes::Light;
}

}  // namespace velmora
