/*
 * Serves the settings from one record in memory, while the setters that compare, store and
 * announce are in the .cpp. Until LoadSettingsAsync has finished, the getters return the defaults
 * of SettingsRecord or what was set since. Some getters translate the field on reading, namely the
 * theme, EnumValue, the two 0/1 settings and the sound mask, whereas Record() gives the raw
 * values.
 */
#pragma once

#include <memory>

#include "app/settings/ISettingsService.h"
#include "app/settings/ISettingsStore.h"
#include "app/settings/SettingsRecord.h"
#include "engine/core/Container.h"

namespace velmora {

class SettingsService : public ISettingsService {
 public:
  // Floats closer than this count as equal.
  static constexpr float kFloatTolerance = 0.0001f;

  using Deps = engine::Inject<ISettingsStore>;
  // Takes shared ownership of the store but loads nothing yet. The store must not be null, since
  // loading, saving and HasUserChosenTheme use it without a check.
  explicit SettingsService(std::shared_ptr<ISettingsStore> store);

  // Hands out the service's own event, so the reference is valid only while the service lives.
  engine::Event<const std::string&>& SettingChanged() override { return settingChanged_; }
  engine::Task<void> LoadSettingsAsync() override;
  engine::Task<void> SaveSettingsAsync() override;
  // Asks the store, not the record, so SetTheme alone does not change the answer before a save.
  bool HasUserChosenTheme() override { return store_->HasUserChosenTheme(); }

  // Text settings are returned as copies, so a caller's string does not follow later changes.
  std::string GetLanguageCode() override { return record_.LanguageCode; }
  void SetLanguageCode(std::string_view value) override;
  int GetTheme() override { return NormalizeTheme(record_.Theme); }
  void SetTheme(int value) override;
  bool GetRenderToggle() override { return record_.RenderToggle; }
  void SetRenderToggle(bool value) override;
  int GetSessionValue() override { return record_.SessionValue; }
  void SetSessionValue(int value) override;
  // Only 1 reads as true; a stored 0, 2 or -1 reads as false.
  bool GetFocusOnIsolate() override { return record_.FocusOnIsolate == 1; }
  void SetFocusOnIsolate(bool value) override;
  bool GetFlagA() override { return record_.FlagA; }
  void SetFlagA(bool value) override;
  int GetPercentValue() override { return record_.PercentValue; }
  void SetPercentValue(int value) override;
  bool GetFlagB() override { return record_.FlagB; }
  void SetFlagB(bool value) override;
  bool GetFlagC() override { return record_.FlagC; }
  void SetFlagC(bool value) override;
  int GetNumberA() override { return record_.NumberA; }
  void SetNumberA(int value) override;
  std::string GetSecureTextA() override { return record_.SecureTextA; }
  void SetSecureTextA(std::string_view value) override;
  bool GetSessionFlag() override { return record_.SessionFlag; }
  void SetSessionFlag(bool value) override;
  bool GetMultiSelectMode() override { return record_.MultiSelectMode; }
  void SetMultiSelectMode(bool value) override;
  bool GetFlagD() override { return record_.FlagD; }
  void SetFlagD(bool value) override;
  bool GetFlagE() override { return record_.FlagE; }
  void SetFlagE(bool value) override;
  std::string GetSecureTextB() override { return record_.SecureTextB; }
  void SetSecureTextB(std::string_view value) override;
  std::string GetSecureTextC() override { return record_.SecureTextC; }
  void SetSecureTextC(std::string_view value) override;
  std::string GetSecureTextD() override { return record_.SecureTextD; }
  void SetSecureTextD(std::string_view value) override;
  bool GetFlagF() override { return record_.FlagF; }
  void SetFlagF(bool value) override;
  std::string GetLastRoute() override { return record_.LastRoute; }
  void SetLastRoute(std::string_view value) override;
  std::string GetLastSection() override { return record_.LastSection; }
  void SetLastSection(std::string_view value) override;
  std::string GetTextE() override { return record_.TextE; }
  void SetTextE(std::string_view value) override;
  // An undefined number stays in the record and is saved again, but reads as 0 here: 7 gives 0, 2
  // gives 2.
  int GetEnumValue() override { return IsDefinedEnumSetting(record_.EnumValue) ? record_.EnumValue : 0; }
  void SetEnumValue(int value) override;
  // One open hold is enough to make this 0, whatever mask the record has.
  int GetSoundKindMask() override { return silentHolds_ > 0 ? 0 : record_.SoundKindMask; }
  void SetSoundKindMask(int value) override;
  void HoldSoundsSilent() override;
  void ReleaseSoundsSilent() override;
  int GetQuizAnswerMode() override { return record_.QuizAnswerMode; }
  void SetQuizAnswerMode(int value) override;
  float GetCameraSpeedFactor() override { return record_.CameraSpeedFactor; }
  void SetCameraSpeedFactor(float value) override;
  bool GetPivotOnSelection() override { return record_.PivotOnSelection == 1; }
  void SetPivotOnSelection(bool value) override;
  bool GetShowTips() override { return record_.ShowTips; }
  void SetShowTips(bool value) override;

  // The record as it stands (what the next save writes): the user's sound
  // mask even while sounds are held silent.
  const SettingsRecord& Record() const { return record_; }

 private:
  // Defined in the .cpp, so it can be used only there. T is the field's type and V the setter's;
  // they differ for text, where a std::string field takes a string_view.
  template <class T, class V>
  void Change(T& field, const V& value, std::string_view changeKey);
  void ChangeFlagInt(int& field, bool value, std::string_view changeKey);
  void Raise(std::string_view changeKey);

  std::shared_ptr<ISettingsStore> store_;
  SettingsRecord record_ = SettingsRecord::CreateDefaultSettings();
  engine::Event<const std::string&> settingChanged_;
  // Number of holds open now. It is a count, not a flag, so that owners can overlap: after two
  // holds, one release leaves 1 and the sounds stay silent. It is not part of the record, so it is
  // neither loaded nor saved.
  int silentHolds_ = 0;
};

}  // namespace velmora
