/*
 * Binds the core service interfaces to their implementations as single instances; JsonRecordStore
 * takes an ILogService in its constructor, which the container fills with the FileLogService bound
 * here.
 */
#include "app/root/CoreServicesInstaller.h"

#include "app/logging/FileLogService.h"
#include "app/prefs/JsonRecordStore.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"

namespace velmora {

void CoreServicesInstaller::InstallBindings() {
  container_.Bind<ILogService>().To<FileLogService>().AsSingle();
  container_.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
  container_.Bind<ISettingsService>().To<SettingsService>().AsSingle();
  container_.Bind<IJsonRecordStore>().To<JsonRecordStore>().AsSingle();
}

}  // namespace velmora
