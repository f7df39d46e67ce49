/*
 * Maps the settings record to the engine's preferences and back, one key at a time. Load and Save
 * mirror each other: a persisted field needs a line in both, with the same key and matching
 * accessors, or its value does not survive a restart. DefaultLanguageCode, SessionValue and
 * SessionFlag appear in neither, so a loaded record has their defaults. HasUserChosenTheme reads
 * the preferences directly and needs no load first.
 */
#include "app/settings/SettingsStore.h"

#include "app/prefs/EncryptedPrefs.h"
#include "app/settings/SettingsKeys.h"
#include "engine/core/PreferencesSaver.h"
#include "engine/core/PreferencesStore.h"

namespace velmora {

namespace {

using engine::PlayerPrefs;
using Keys = SettingsPrefKeys;

// Only a stored 1 is true, so a stored 2 gives false. The default is an int as well: passing 1
// makes a setting true while its key is absent.
bool GetBool(std::string_view key, int defaultValue = 0) { return PlayerPrefs::GetInt(key, defaultValue) == 1; }
void SetBool(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

}  // namespace

bool SettingsStore::HasUserChosenTheme() {
  if (PlayerPrefs::GetInt(Keys::ThemeChosenByUser, 0) == 1) return true;
  // Without the flag, a stored theme counts only when it is not light. Save writes the theme
  // whether or not anyone picked it, so a stored 3 may be just the default, while a stored 1 or 2
  // gives true.
  return PlayerPrefs::HasKey(Keys::Theme) && PlayerPrefs::GetInt(Keys::Theme, ThemeCodes::Light) != ThemeCodes::Light;
}

engine::Task<SettingsRecord> SettingsStore::Load() {
  SettingsRecord record = SettingsRecord::CreateDefaultSettings();
  // May still be the older code 1 here; the service normalises it after the load.
  record.Theme = PlayerPrefs::GetInt(Keys::Theme, ThemeCodes::Light);
  record.RenderToggle = GetBool(Keys::RenderToggle, 1);
  record.FocusOnIsolate = PlayerPrefs::GetInt(Keys::FocusOnIsolate, 1);
  record.FlagA = GetBool(Keys::FlagA);
  // Turns the older form into the value: 2500 becomes 25, while 1000 is returned as it is.
  record.PercentValue = NormalizePercentValue(PlayerPrefs::GetInt(Keys::PercentValue, 0));
  record.FlagB = GetBool(Keys::FlagB);
  record.FlagC = GetBool(Keys::FlagC);
  record.NumberA = PlayerPrefs::GetInt(Keys::NumberA, 0);
  record.SoundKindMask = PlayerPrefs::GetInt(Keys::SoundKindMask, 0);
  record.SecureTextA = EncryptedPrefs::GetEncryptedPref(Keys::SecureTextA, "");
  record.SecureTextB = EncryptedPrefs::GetEncryptedPref(Keys::SecureTextB, "");
  record.SecureTextC = EncryptedPrefs::GetEncryptedPref(Keys::SecureTextC, "");
  record.SecureTextD = EncryptedPrefs::GetEncryptedPref(Keys::SecureTextD, "");
  record.LastRoute = PlayerPrefs::GetString(Keys::LastRoute, "");
  record.LastSection = PlayerPrefs::GetString(Keys::LastSection, "");
  record.TextE = PlayerPrefs::GetString(Keys::TextE, "");
  // Loaded even when it is outside the defined values; the check is in the service's GetEnumValue.
  record.EnumValue = PlayerPrefs::GetInt(Keys::EnumValue, 0);
  record.FlagD = GetBool(Keys::FlagD);
  record.MultiSelectMode = GetBool(Keys::MultiSelectMode);
  record.FlagE = GetBool(Keys::FlagE);
  record.FlagF = GetBool(Keys::FlagF);
  record.LanguageCode = PlayerPrefs::GetString(Keys::LanguageCode, "");
  record.QuizAnswerMode = PlayerPrefs::GetInt(Keys::QuizAnswerMode, 0);
  record.CameraSpeedFactor = PlayerPrefs::GetFloat(Keys::CameraSpeedFactor, 1.0f);
  record.PivotOnSelection = PlayerPrefs::GetInt(Keys::PivotOnSelection, 0);
  record.ShowTips = GetBool(Keys::ShowTips, 1);
  co_return record;
}

// Takes the record by value, so the coroutine works on its own copy. ThemeChosenByUser is not
// written here, as the record has no field for it.
engine::Task<void> SettingsStore::Save(SettingsRecord record) {
  PlayerPrefs::SetInt(Keys::Theme, record.Theme);
  SetBool(Keys::RenderToggle, record.RenderToggle);
  PlayerPrefs::SetInt(Keys::FocusOnIsolate, record.FocusOnIsolate);
  SetBool(Keys::FlagA, record.FlagA);
  PlayerPrefs::SetInt(Keys::PercentValue, record.PercentValue);
  SetBool(Keys::FlagB, record.FlagB);
  SetBool(Keys::FlagC, record.FlagC);
  PlayerPrefs::SetInt(Keys::NumberA, record.NumberA);
  PlayerPrefs::SetInt(Keys::SoundKindMask, record.SoundKindMask);
  EncryptedPrefs::SetEncryptedPref(Keys::SecureTextA, record.SecureTextA);
  EncryptedPrefs::SetEncryptedPref(Keys::SecureTextB, record.SecureTextB);
  EncryptedPrefs::SetEncryptedPref(Keys::SecureTextC, record.SecureTextC);
  EncryptedPrefs::SetEncryptedPref(Keys::SecureTextD, record.SecureTextD);
  PlayerPrefs::SetString(Keys::LastRoute, record.LastRoute);
  PlayerPrefs::SetString(Keys::LastSection, record.LastSection);
  PlayerPrefs::SetString(Keys::TextE, record.TextE);
  PlayerPrefs::SetInt(Keys::EnumValue, record.EnumValue);
  SetBool(Keys::FlagD, record.FlagD);
  SetBool(Keys::MultiSelectMode, record.MultiSelectMode);
  SetBool(Keys::FlagE, record.FlagE);
  PlayerPrefs::SetString(Keys::LanguageCode, record.LanguageCode);
  SetBool(Keys::FlagF, record.FlagF);
  PlayerPrefs::SetInt(Keys::QuizAnswerMode, record.QuizAnswerMode);
  PlayerPrefs::SetFloat(Keys::CameraSpeedFactor, record.CameraSpeedFactor);
  PlayerPrefs::SetInt(Keys::PivotOnSelection, record.PivotOnSelection);
  SetBool(Keys::ShowTips, record.ShowTips);
  // Off the frame: every screen change saves the settings, and an fsync'd
  // write is too slow for the main thread. Saves of one frame share a write.
  engine::PreferencesSaver::SaveSoon();
  // The body awaits nothing, so this co_return is what makes the function a coroutine and lets it
  // produce a Task.
  co_return;
}

}  // namespace velmora
