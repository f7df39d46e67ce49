/*
 * Holds the working copy of the settings and tells listeners about changes. Loading replaces the
 * record from the store, and saving hands a copy back. Setters go through Change or ChangeFlagInt,
 * except for the sound mask during a silent hold. No setter saves by itself, so a change is kept
 * for the next run only after SaveSettingsAsync.
 */
#include "app/settings/SettingsService.h"

#include <cmath>

#include "app/settings/SettingsKeys.h"

namespace velmora {

using Keys = SettingsChangeKeys;

SettingsService::SettingsService(std::shared_ptr<ISettingsStore> store) : store_(std::move(store)) {}

engine::Task<void> SettingsService::LoadSettingsAsync() {
  // The local copy shares ownership, so the store stays alive across the await; the service must
  // live on too, because the result is written to its record.
  auto store = store_;
  SettingsRecord loaded = co_await store->Load();
  // Replaces every field, the run-only ones included, and raises no SettingChanged, so users of
  // the settings must read them again after a load.
  record_ = std::move(loaded);
  record_.Theme = NormalizeTheme(record_.Theme);
}

engine::Task<void> SettingsService::SaveSettingsAsync() {
  auto store = store_;
  co_await store->Save(record_);
}

void SettingsService::Raise(std::string_view changeKey) {
  if (!settingChanged_.Empty()) settingChanged_.Invoke(std::string(changeKey));
}

template <class T, class V>
void SettingsService::Change(T& field, const V& value, std::string_view changeKey) {
  if constexpr (std::is_same_v<T, float>) {
    // Measured against the stored value: from 1.0, a step to 1.00005 is dropped, while a step to
    // 1.001 is stored and announced.
    if (std::fabs(field - value) < kFloatTolerance) return;
  } else {
    if (field == value) return;
  }
  // Stored before Raise, so a listener that calls the getter sees the new value. T(value) also
  // builds the owned string from a string_view.
  field = T(value);
  Raise(changeKey);
}

void SettingsService::ChangeFlagInt(int& field, bool value, std::string_view changeKey) {
  // Compares what the field reads as, not its number: a stored 2 reads as false, so setting false
  // leaves the 2 in place and setting true writes 1.
  if ((field == 1) == value) return;
  field = value ? 1 : 0;
  Raise(changeKey);
}

void SettingsService::SetLanguageCode(std::string_view value) { Change(record_.LanguageCode, value, Keys::LanguageCode); }
// Normalised before the comparison, so passing 1 while 2 is stored changes and announces nothing.
void SettingsService::SetTheme(int value) { Change(record_.Theme, NormalizeTheme(value), Keys::Theme); }
void SettingsService::SetRenderToggle(bool value) { Change(record_.RenderToggle, value, Keys::RenderToggle); }
void SettingsService::SetSessionValue(int value) { Change(record_.SessionValue, value, Keys::SessionValue); }
void SettingsService::SetFocusOnIsolate(bool value) {
  ChangeFlagInt(record_.FocusOnIsolate, value, Keys::FocusOnIsolate);
}
void SettingsService::SetFlagA(bool value) { Change(record_.FlagA, value, Keys::FlagA); }
void SettingsService::SetPercentValue(int value) { Change(record_.PercentValue, value, Keys::PercentValue); }
void SettingsService::SetFlagB(bool value) { Change(record_.FlagB, value, Keys::FlagB); }
void SettingsService::SetFlagC(bool value) { Change(record_.FlagC, value, Keys::FlagC); }
void SettingsService::SetNumberA(int value) { Change(record_.NumberA, value, Keys::NumberA); }
void SettingsService::SetSecureTextA(std::string_view value) { Change(record_.SecureTextA, value, Keys::SecureTextA); }
void SettingsService::SetSessionFlag(bool value) { Change(record_.SessionFlag, value, Keys::SessionFlag); }
void SettingsService::SetMultiSelectMode(bool value) {
  Change(record_.MultiSelectMode, value, Keys::MultiSelectMode);
}
void SettingsService::SetFlagD(bool value) { Change(record_.FlagD, value, Keys::FlagD); }
void SettingsService::SetFlagE(bool value) { Change(record_.FlagE, value, Keys::FlagE); }
void SettingsService::SetSecureTextB(std::string_view value) { Change(record_.SecureTextB, value, Keys::SecureTextB); }
void SettingsService::SetSecureTextC(std::string_view value) { Change(record_.SecureTextC, value, Keys::SecureTextC); }
void SettingsService::SetSecureTextD(std::string_view value) { Change(record_.SecureTextD, value, Keys::SecureTextD); }
void SettingsService::SetFlagF(bool value) { Change(record_.FlagF, value, Keys::FlagF); }
void SettingsService::SetLastRoute(std::string_view value) { Change(record_.LastRoute, value, Keys::LastRoute); }
void SettingsService::SetLastSection(std::string_view value) { Change(record_.LastSection, value, Keys::LastSection); }
void SettingsService::SetTextE(std::string_view value) { Change(record_.TextE, value, Keys::TextE); }
void SettingsService::SetEnumValue(int value) { Change(record_.EnumValue, value, Keys::EnumValue); }
void SettingsService::SetSoundKindMask(int value) {
  if (silentHolds_ == 0) {
    Change(record_.SoundKindMask, value, Keys::SoundKindMask);
    return;
  }
  // Silent meanwhile: what the mask reads stays 0, the choice is kept.
  record_.SoundKindMask = value;
}

void SettingsService::HoldSoundsSilent() {
  // The count goes up before Raise, so listeners already read 0. With mask 5, two overlapping
  // holds raise one event; with mask 0 nothing changes for readers and none is raised.
  if (silentHolds_++ == 0 && record_.SoundKindMask != 0) Raise(Keys::SoundKindMask);
}

void SettingsService::ReleaseSoundsSilent() {
  // A release without a hold is ignored, which keeps the count from going below zero.
  if (silentHolds_ == 0) return;
  // Only the last release brings the mask back, with any choice made meanwhile: 5 changed to 3
  // during the hold is announced here and reads 3.
  if (--silentHolds_ == 0 && record_.SoundKindMask != 0) Raise(Keys::SoundKindMask);
}
void SettingsService::SetQuizAnswerMode(int value) { Change(record_.QuizAnswerMode, value, Keys::QuizAnswerMode); }
void SettingsService::SetCameraSpeedFactor(float value) {
  Change(record_.CameraSpeedFactor, value, Keys::CameraSpeedFactor);
}
void SettingsService::SetPivotOnSelection(bool value) {
  ChangeFlagInt(record_.PivotOnSelection, value, Keys::PivotOnSelection);
}
void SettingsService::SetShowTips(bool value) { Change(record_.ShowTips, value, Keys::ShowTips); }

}  // namespace velmora
