#pragma once

#include "app/settings/ISettingsStore.h"

namespace velmora {

// Keeps the settings record in the engine's preferences, one key per
// persisted setting (SettingsPrefKeys), the SecureText fields encrypted.
class SettingsStore : public ISettingsStore {
 public:
  bool HasUserChosenTheme() override;
  engine::Task<SettingsRecord> Load() override;
  engine::Task<void> Save(SettingsRecord record) override;

  // Stored values above 1000 are an older form, a hundred times the value.
  static int NormalizePercentValue(int stored) { return stored <= 1000 ? stored : stored / 100; }
};

}  // namespace velmora
