#include "app/root/CoreServicesInstaller.h"

#include <gtest/gtest.h>

#include "app/logging/FileLogService.h"
#include "app/prefs/JsonRecordStore.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "support/EngineTest.h"

namespace velmora {
namespace {

class CoreServicesInstallerTest : public testing::EngineTest {
 protected:
  CoreServicesInstallerTest() { FileLogService::ResetProcessState(); }
  ~CoreServicesInstallerTest() override { FileLogService::ResetProcessState(); }
};

TEST_F(CoreServicesInstallerTest, TheCoreContractsResolveToSingleInstances) {
  engine::Container container;
  CoreServicesInstaller(container).InstallBindings();

  auto log = container.Resolve<ILogService>();
  EXPECT_NE(std::dynamic_pointer_cast<FileLogService>(log), nullptr);
  EXPECT_EQ(container.Resolve<ILogService>(), log);
  EXPECT_NE(std::dynamic_pointer_cast<SettingsStore>(container.Resolve<ISettingsStore>()), nullptr);
  auto settings = container.Resolve<ISettingsService>();
  EXPECT_NE(std::dynamic_pointer_cast<SettingsService>(settings), nullptr);
  EXPECT_EQ(container.Resolve<ISettingsService>(), settings);
  auto records = container.Resolve<IJsonRecordStore>();
  EXPECT_NE(std::dynamic_pointer_cast<JsonRecordStore>(records), nullptr);

  // The resolved services work together.
  auto load = settings->LoadSettingsAsync();
  EXPECT_TRUE(load.IsCompletedSuccessfully());
  log->Info("core services ready");
  EXPECT_TRUE(Console().Contains("[INFO] core services ready (CoreServicesInstallerTest.TestBody:"));
}

}  // namespace
}  // namespace velmora
