/*
 * Runs the real installers on an empty container and checks what the contracts resolve to. The
 * first test needs only the core installer; the second adds the overlay installer, then creates
 * and validates everything before resolving. Both go on to use the resolved services, since a
 * binding of the right type may still be wired to the wrong partner. The console serves as the
 * final witness: a log line has to arrive there in one test, and no error or warning may appear in
 * the other.
 */
#include "root/CoreServicesInstaller.h"

#include <gtest/gtest.h>

#include "app/logging/FileLogService.h"
#include "app/prefs/JsonRecordStore.h"
#include "root/OverlayServicesInstaller.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "support/EngineTest.h"
#include "telemetry/NullAnalyticsService.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/loading/LoadingTips.h"
#include "ui/localization/LocalizationInitializer.h"
#include "ui/localization/LocalizationService.h"
#include "ui/navigation/NavigationService.h"
#include "ui/overlay/LoadingOverlay.h"
#include "ui/screens/PanelFactory.h"
#include "ui/screens/ScreenFactory.h"
#include "ui/screens/ScreenLayoutProvider.h"
#include "ui/screens/ScreenRegistry.h"
#include "ui/screens/UiHost.h"
#include "ui/status/StatusPanelService.h"
#include "ui/status/StatusPanelView.h"
#include "ui/theme/ThemeController.h"

namespace velmora {
namespace {

class CoreServicesInstallerTest : public testing::EngineTest {
 protected:
  // Log state belongs to the process and not to a container, so it is reset before and after each
  // test to keep one test's logging out of the next.
  CoreServicesInstallerTest() { FileLogService::ResetProcessState(); }
  ~CoreServicesInstallerTest() override { FileLogService::ResetProcessState(); }
};

TEST_F(CoreServicesInstallerTest, TheCoreContractsResolveToSingleInstances) {
  engine::Container container;
  // The installer is a temporary that is gone after this statement, so the bindings have to work
  // without it.
  CoreServicesInstaller(container).InstallBindings();

  auto log = container.Resolve<ILogService>();
  EXPECT_NE(std::dynamic_pointer_cast<FileLogService>(log), nullptr);
  // Comparing shared pointers compares addresses: a binding that built a new object per request
  // would fail here.
  EXPECT_EQ(container.Resolve<ILogService>(), log);
  EXPECT_NE(std::dynamic_pointer_cast<SettingsStore>(container.Resolve<ISettingsStore>()), nullptr);
  auto settings = container.Resolve<ISettingsService>();
  EXPECT_NE(std::dynamic_pointer_cast<SettingsService>(settings), nullptr);
  EXPECT_EQ(container.Resolve<ISettingsService>(), settings);
  auto records = container.Resolve<IJsonRecordStore>();
  EXPECT_NE(std::dynamic_pointer_cast<JsonRecordStore>(records), nullptr);

  // The resolved services work together.
  auto load = settings->LoadSettingsAsync();
  // No frame runs between the call and this check, so the load has to finish within the call
  // itself.
  EXPECT_TRUE(load.IsCompletedSuccessfully());
  log->Info("core services ready");
  // The prefix includes the calling class and method, so renaming the fixture breaks this text. It
  // stops at the colon to leave the line number open.
  EXPECT_TRUE(Console().Contains("[INFO] core services ready (CoreServicesInstallerTest.TestBody:"));
}

// Checks that Contract resolves to an Impl and that a second request returns the same object. The
// type name goes into the message because every failure is reported from these same lines,
// whichever contract was asked for.
template <class Impl, class Contract>
void ExpectSingle(engine::Container& container) {
  auto first = container.Resolve<Contract>();
  EXPECT_NE(std::dynamic_pointer_cast<Impl>(first), nullptr) << engine::TypeName<Contract>();
  EXPECT_EQ(container.Resolve<Contract>(), first) << engine::TypeName<Contract>();
}

TEST_F(CoreServicesInstallerTest, TheUiShellsServicesAreBoundAndWorkTogether) {
  engine::Container container;
  CoreServicesInstaller(container).InstallBindings();
  OverlayServicesInstaller(container).InstallBindings();
  // Both installers have run by now, so bindings of one can be met by the other when objects are
  // created and checked.
  container.CreateNonLazy();
  container.ValidateAll();

  ExpectSingle<NavigationService, INavigationService>(container);
  ExpectSingle<ScreenLayoutProvider, IScreenLayoutProvider>(container);
  ExpectSingle<ScreenFactory, IScreenFactory>(container);
  ExpectSingle<PanelFactory, IPanelFactory>(container);
  ExpectSingle<StatusPanelService, IStatusPanel>(container);
  ExpectSingle<NullAnalyticsService, IAnalyticsService>(container);
  ExpectSingle<LocalizationService, ILocalizationService>(container);
  ExpectSingle<LocalizationInitializer, ILocalizationInitializer>(container);
  ExpectSingle<LoadingTips, ILoadingTips>(container);
  ExpectSingle<LoadingOverlay, ILoadingOverlay>(container);
  EXPECT_EQ(container.Resolve<UiHost>(), UiHost::FindOrCreate()) << "the scene's host";
  EXPECT_EQ(container.Resolve<ThemeController>()->GetGameObject(), UiHost::FindOrCreate()->GetGameObject());

  // The shell's screens are reachable by name, its panels by class.
  auto registry = container.Resolve<ScreenRegistry>();
  // The two lookups report a miss differently: by name with a null pointer, by class with an
  // exception.
  EXPECT_NE(registry->FindByName("LoadingScreenView"), nullptr);
  EXPECT_NO_THROW(registry->Find<StatusPanelView>());

  // The loading screen opens from its layout in the assets; the status panel shows.
  auto navigation = container.Resolve<INavigationService>();
  navigation->OpenByName("LoadingScreenView", {std::string("skeleton")});
  // The cast is unchecked and relies on the NavigationService binding confirmed above.
  auto& history = static_cast<NavigationService&>(*navigation).History();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_TRUE(history[0].record.gameObject->ActiveSelf());
  container.Resolve<IStatusPanel>()->ShowNoConnection();
  EXPECT_TRUE(container.Resolve<IStatusPanel>()->TryHidePanel());
  container.Resolve<IStatusPanel>()->ShowBusy("busy");
  // Nobody answers this question; it is raised only so that its display has a chance to log
  // something.
  container.Resolve<IStatusPanel>()->ConfirmAsync().Forget();
  Frames(2);
  // GoogleTest evaluates the streamed message only on failure, so front() is not called on an
  // empty list.
  EXPECT_TRUE(Console().Errors().empty()) << Console().Errors().front();
  EXPECT_TRUE(Console().Warnings().empty()) << "the shipped layouts and sheets read cleanly: "
                                            << Console().Warnings().front();
}

}  // namespace
}  // namespace velmora
