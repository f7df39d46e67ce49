#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Task.h"

namespace velmora {

// The user's settings for the whole run. Getters read the record in memory;
// a setter stores a value that differs from the current one and then raises
// SettingChanged with the setting's change key (SettingsChangeKeys). Setters
// never save: call SaveSettingsAsync after a change.
//
//   settings_->SetCameraSpeedFactor(1.5f);
//   settings_->SaveSettingsAsync().Forget();
class ISettingsService {
 public:
  virtual ~ISettingsService() = default;

  virtual engine::Event<const std::string&>& SettingChanged() = 0;
  // Replaces the record with the stored one (theme normalised).
  virtual engine::Task<void> LoadSettingsAsync() = 0;
  // Writes the record into the preferences; the preferences file follows
  // off the main thread at the end of the frame (one write for every save
  // of a frame) and at shutdown. A failed write is logged as an error.
  virtual engine::Task<void> SaveSettingsAsync() = 0;
  virtual bool HasUserChosenTheme() = 0;

  virtual std::string GetLanguageCode() = 0;
  virtual void SetLanguageCode(std::string_view value) = 0;
  // 2 (dark) or 3 (light).
  virtual int GetTheme() = 0;
  virtual void SetTheme(int value) = 0;
  virtual bool GetRenderToggle() = 0;
  virtual void SetRenderToggle(bool value) = 0;
  virtual int GetSessionValue() = 0;
  virtual void SetSessionValue(int value) = 0;
  virtual bool GetFocusOnIsolate() = 0;
  virtual void SetFocusOnIsolate(bool value) = 0;
  virtual bool GetFlagA() = 0;
  virtual void SetFlagA(bool value) = 0;
  virtual int GetPercentValue() = 0;
  virtual void SetPercentValue(int value) = 0;
  virtual bool GetFlagB() = 0;
  virtual void SetFlagB(bool value) = 0;
  virtual bool GetFlagC() = 0;
  virtual void SetFlagC(bool value) = 0;
  virtual int GetNumberA() = 0;
  virtual void SetNumberA(int value) = 0;
  virtual std::string GetSecureTextA() = 0;
  virtual void SetSecureTextA(std::string_view value) = 0;
  virtual bool GetSessionFlag() = 0;
  virtual void SetSessionFlag(bool value) = 0;
  virtual bool GetMultiSelectMode() = 0;
  virtual void SetMultiSelectMode(bool value) = 0;
  virtual bool GetFlagD() = 0;
  virtual void SetFlagD(bool value) = 0;
  virtual bool GetFlagE() = 0;
  virtual void SetFlagE(bool value) = 0;
  virtual std::string GetSecureTextB() = 0;
  virtual void SetSecureTextB(std::string_view value) = 0;
  virtual std::string GetSecureTextC() = 0;
  virtual void SetSecureTextC(std::string_view value) = 0;
  virtual std::string GetSecureTextD() = 0;
  virtual void SetSecureTextD(std::string_view value) = 0;
  virtual bool GetFlagF() = 0;
  virtual void SetFlagF(bool value) = 0;
  virtual std::string GetLastRoute() = 0;
  virtual void SetLastRoute(std::string_view value) = 0;
  virtual std::string GetLastSection() = 0;
  virtual void SetLastSection(std::string_view value) = 0;
  virtual std::string GetTextE() = 0;
  virtual void SetTextE(std::string_view value) = 0;
  // 0 unless the stored value is a defined EnumSetting.
  virtual int GetEnumValue() = 0;
  virtual void SetEnumValue(int value) = 0;
  // A sound of kind k plays when (mask & k) == k. While sounds are held
  // silent the mask reads 0; a value set meanwhile is the user's new mask.
  virtual int GetSoundKindMask() = 0;
  virtual void SetSoundKindMask(int value) = 0;
  // Interface sounds off while something plays that must be heard alone (a
  // lesson): in memory only, so every save writes the user's own mask, and
  // it comes back when the last hold is released. Holds are counted; a
  // change of what the mask reads raises SettingChanged.
  virtual void HoldSoundsSilent() = 0;
  virtual void ReleaseSoundsSilent() = 0;
  // 1: typed answers; any other value: choosing among options.
  virtual int GetQuizAnswerMode() = 0;
  virtual void SetQuizAnswerMode(int value) = 0;
  // Multiplies the orbit camera's zoom and pan steps; changes below 0.0001 are no change.
  virtual float GetCameraSpeedFactor() = 0;
  virtual void SetCameraSpeedFactor(float value) = 0;
  // The orbit camera pivots at the selection.
  virtual bool GetPivotOnSelection() = 0;
  virtual void SetPivotOnSelection(bool value) = 0;
  virtual bool GetShowTips() = 0;
  virtual void SetShowTips(bool value) = 0;
};

}  // namespace velmora
