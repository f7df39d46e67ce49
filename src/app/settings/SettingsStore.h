#pragma once

#include "app/settings/ISettingsStore.h"

namespace velmora {

// Keeps the settings record in the engine's preferences, one key per
// persisted setting (SettingsPrefKeys), the SecureText fields encrypted.
// Save puts the record into the preferences at once and has the file written
// off the main thread (engine::PreferencesSaver::SaveSoon).
class SettingsStore : public ISettingsStore {
 public:
  bool HasUserChosenTheme() override;
  engine::Task<SettingsRecord> Load() override;
  engine::Task<void> Save(SettingsRecord record) override;

  // Stored values above 1000 are an older form, a hundred times the value.
  static int NormalizePercentValue(int stored) { return stored <= 1000 ? stored : stored / 100; }
};

}  // namespace velmora
