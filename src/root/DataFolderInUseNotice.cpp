/*
 * Reports that the data folder is held by a running copy. Tell builds a small container of its
 * own, resolves the title and text through it and prints both to standard error in every case.
 * When a window is wanted it also shows them in an error panel and runs the frame loop until a
 * hook sees that the panel is gone.
 */
#include "root/DataFolderInUseNotice.h"

#include <cstdio>

#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "root/ApplicationScreens.h"
#include "ui/localization/LocalizationService.h"
#include "ui/screens/PanelFactory.h"
#include "ui/screens/ScreenLayoutProvider.h"
#include "ui/screens/UiHost.h"
#include "ui/status/StatusPanelService.h"
#include "ui/theme/ThemeController.h"

namespace velmora {

std::string DataFolderInUseNotice::Text(ILocalizationService* localization, const std::filesystem::path& folder) {
  // The path follows on a line of its own: for a folder /tmp/demo the result is the sentence, a
  // line break and /tmp/demo.
  return kText.Resolve(localization) + "\n" + folder.string();
}

void DataFolderInUseNotice::Tell(const std::filesystem::path& folder, bool window, long maxFrames) {
  // Only what shows a notice: the settings are read (the language, the
  // theme) and never saved.
  engine::Container container;
  // The full application binds a file log here; the console log takes its place because this start
  // must not write to a folder another process holds.
  container.Bind<ILogService>().To<ConsoleLogService>().AsSingle();
  container.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
  container.Bind<ISettingsService>().To<SettingsService>().AsSingle();
  container.Bind<ILocalizationService>().To<LocalizationService>().AsSingle();
  container.Bind<ScreenRegistry>()
      .FromMethod([](engine::Container&) { return ApplicationScreens::CreateRegistry(); })
      .AsSingle();
  container.Bind<UiHost>().FromMethod([](engine::Container&) { return UiHost::FindOrCreate(); }).AsSingle();
  container.Bind<IScreenLayoutProvider>().To<ScreenLayoutProvider>().AsSingle();
  container.Bind<IPanelFactory>().To<PanelFactory>().AsSingle();
  container.Bind<ThemeController>()
      .FromMethod([](engine::Container& c) { return ThemeController::FindOrCreate(c); })
      .AsSingle();
  container.Bind<IStatusPanel>().To<StatusPanelService>().AsSingle();

  auto localization = container.Resolve<ILocalizationService>();
  const std::string title = kTitle.Resolve(localization.get());
  const std::string text = Text(localization.get(), folder);
  std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
  if (!window) return;

  auto& runtime = engine::Runtime::Current();
  // The unchecked cast relies on the IStatusPanel binding above, so the two must change together.
  // The concrete type is needed for StatusPanel(), which the hook reads.
  auto status = std::static_pointer_cast<StatusPanelService>(container.Resolve<IStatusPanel>());
  // This has to come before Run, because the hook takes a missing panel as closed and would quit
  // on the first frame.
  status->ShowError(text, title);
  // Until the notice's button hides it or the window is closed.
  auto closed = runtime.AddFrameHook(engine::FramePhase::EndOfFrame, [&] {
    const auto& panel = status->StatusPanel();
    if (!panel || !panel->IsAlive() || !panel->Object()->ActiveSelf()) runtime.RequestQuit();
  });
  runtime.Run(maxFrames);
  // The callback captures locals by reference, so it must be gone before this function returns.
  runtime.RemoveFrameHook(engine::FramePhase::EndOfFrame, closed);
}

}  // namespace velmora
