#pragma once

#include "app/settings/SettingsRecord.h"
#include "engine/core/Task.h"

namespace velmora {

// Where the settings record is kept between runs.
class ISettingsStore {
 public:
  virtual ~ISettingsStore() = default;
  virtual bool HasUserChosenTheme() = 0;
  // Both complete at once.
  virtual engine::Task<SettingsRecord> Load() = 0;
  virtual engine::Task<void> Save(SettingsRecord record) = 0;
};

}  // namespace velmora
