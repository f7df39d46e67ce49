// Velmora's entry point: reads the command line, starts the engine and runs
// the full application (or, with --viewer, the stand-alone 3D viewer on the
// built-in content) until it quits.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "backend/BackendAddresses.h"
#include "root/DataFolderInUseNotice.h"
#include "root/FullApplicationScene.h"
#include "root/StandaloneViewerScene.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/navigation/INavigationService.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/scene/ScreenCapture.h"
#include "engine/web/CurlLibrary.h"
#include "engine/web/WebRequestDriver.h"

namespace {

struct CommandLine {
  bool headless = false;
  long frames = -1;
  std::string dataDir;
  std::string assetsDir;
  std::string screenshot;
  std::string openScreen;
  std::string language;
  bool viewer = false;
  bool help = false;
};

void PrintUsage() {
  std::puts(
      "Usage: velmora [options]\n"
      "  --viewer            start the stand-alone 3D viewer instead of the full\n"
      "                      application\n"
      "  --headless          run without a window, on the simulated clock, until\n"
      "                      the start has finished (or for --frames N)\n"
      "  --frames N          stop after N frames\n"
      "  --screenshot FILE   after the last frame, write it to FILE as PNG\n"
      "                      (1 frame when --frames is not given)\n"
      "  --data-dir PATH     folder for preferences, logs and caches\n"
      "  --open SCREEN       once the first screen is shown, open a screen by its\n"
      "                      view name (SearchScreenView, SettingsScreenView, ...)\n"
      "  --language CODE     switch the interface language once the first screen is shown\n"
      "  --assets PATH       folder of the built-in content\n"
      "  --help              this text\n"
      "A data folder that a running copy uses is not opened a second time: the\n"
      "start says so and ends with exit status 3.");
}

bool Parse(int argc, char** argv, CommandLine& line) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--viewer") {
      line.viewer = true;
    } else if (arg == "--frames") {
      std::string text;
      if (!value(text)) return false;
      char* end = nullptr;
      line.frames = std::strtol(text.c_str(), &end, 10);
      if (end == text.c_str() || *end != '\0' || line.frames < 0) return false;
    } else if (arg == "--data-dir") {
      if (!value(line.dataDir)) return false;
    } else if (arg == "--assets") {
      if (!value(line.assetsDir)) return false;
    } else if (arg == "--screenshot") {
      if (!value(line.screenshot) || line.screenshot.empty()) return false;
    } else if (arg == "--open") {
      if (!value(line.openScreen) || line.openScreen.empty()) return false;
    } else if (arg == "--language") {
      if (!value(line.language) || line.language.empty()) return false;
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else {
      std::fprintf(stderr, "Unknown option: %s\n", argv[i]);
      return false;
    }
  }
  return true;
}

// A headless run without a frame count ends once the start has finished,
// at the latest after this much simulated time.
constexpr double kHeadlessStartLimitSeconds = 600.0;
// The longest a headless frame waits for network activity while requests
// are in flight.
constexpr int kHeadlessNetworkWaitMs = 5;

// The window of the notice that the data folder is in use, and the exit
// code of that start.
constexpr int kNoticeWindowWidth = 720;
constexpr int kNoticeWindowHeight = 420;
constexpr int kDataFolderInUseExitCode = 3;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Writes the last frame to the file of --screenshot.
bool WriteScreenshot(const CommandLine& line) {
  if (line.screenshot.empty()) return true;
  // A path on the command line is taken from the working folder.
  auto file = std::filesystem::absolute(line.screenshot);
  if (!engine::ScreenCapture::CaptureScreenshot(file)) return false;
  engine::Debug::Log("Screenshot written to " + file.string());
  return true;
}

// Runs the frames the command line asks for; a headless run without a count
// ends once `started` holds, and two frames later.
std::int64_t RunFrames(engine::Runtime& runtime, const CommandLine& line, const std::function<bool()>& started) {
  // Simulated frames take no time, so while requests are in flight each one
  // waits a moment for the network: an answer from a server on this machine
  // then arrives before the simulated clock has run past its time-out.
  std::optional<engine::EventToken> networkWait;
  if (line.headless) {
    networkWait = runtime.AddFrameHook(engine::FramePhase::EndOfFrame, [] {
      auto& driver = engine::WebRequestDriver::Instance();
      if (driver.ActiveCount() > 0) driver.WaitForActivity(kHeadlessNetworkWaitMs);
    });
  }
  struct RemoveHook {
    engine::Runtime& runtime;
    std::optional<engine::EventToken>& token;
    ~RemoveHook() {
      if (token) runtime.RemoveFrameHook(engine::FramePhase::EndOfFrame, *token);
    }
  } removeHook{runtime, networkWait};
  if (line.headless && line.frames < 0) {
    runtime.RunUntil(started, kHeadlessStartLimitSeconds);
    runtime.RunFrames(2);
    return runtime.FrameCount();
  }
  long frameLimit = line.frames;
  if (frameLimit < 0 && !line.screenshot.empty()) frameLimit = 1;
  return runtime.Run(frameLimit);
}

// The stand-alone viewer: straight into the main viewer on the start content.
int RunViewer(engine::Runtime& runtime, const CommandLine& line, std::chrono::steady_clock::time_point processStart) {
  // The viewer's scene goes before the runtime.
  auto viewer = velmora::StandaloneViewerScene::Load();
  // The moments the start content is in the scene and the main viewer is
  // shown, in wall time since the process started (read by the start-up
  // benchmark).
  bool loaded = false;
  bool shown = false;
  auto shownHook = runtime.AddFrameHook(engine::FramePhase::EndOfFrame, [&] {
    if (!loaded && viewer->LoadedStructureCount() > 0) {
      loaded = true;
      std::printf("Start content loaded after %.1f ms (frame %lld)\n", MillisecondsSince(processStart),
                  static_cast<long long>(runtime.FrameCount()));
      std::fflush(stdout);
    }
    if (shown || !viewer->IsMainViewerShown()) return;
    shown = true;
    std::printf("Main viewer shown after %.1f ms (frame %lld)\n", MillisecondsSince(processStart),
                static_cast<long long>(runtime.FrameCount()));
    std::fflush(stdout);
    if (!line.language.empty()) viewer->Container().Resolve<velmora::ILocalizationService>()->SetLanguage(line.language);
    if (!line.openScreen.empty()) viewer->Container().Resolve<velmora::INavigationService>()->OpenByName(line.openScreen);
  });

  const auto& loader = *viewer->Loader();
  // Two frames after the start, so that the saved view is put back.
  auto frames = RunFrames(runtime, line, [&] { return loader.StartTask().IsValid() && loader.StartTask().IsCompleted(); });
  engine::Debug::Log("Ran " + std::to_string(frames) + " frames.");
  std::printf("Loaded '%s': %zu structures; the main viewer is %s\n", viewer->Loader()->ChosenContentId().c_str(),
              viewer->LoadedStructureCount(), viewer->IsMainViewerShown() ? "shown" : "not shown");
  std::fflush(stdout);
  runtime.RemoveFrameHook(engine::FramePhase::EndOfFrame, shownHook);

  return WriteScreenshot(line) ? 0 : 1;
}

// The full application: the launch finds a server or starts offline and opens
// the first screen its start-route decider chooses.
int RunFullApplication(engine::Runtime& runtime, const CommandLine& line,
                       std::chrono::steady_clock::time_point processStart) {
  // The application's scene goes before the runtime.
  auto app = velmora::FullApplicationScene::Load();
  // The moment the first screen is shown, in wall time since the process
  // started (read by the whole-process benchmark).
  std::string firstScreen;
  auto shownHook = runtime.AddFrameHook(engine::FramePhase::EndOfFrame, [&] {
    if (!firstScreen.empty()) return;
    auto name = app->ShownScreenName();
    if (name.empty() || name == "LoadingScreenView") return;
    firstScreen = name;
    std::printf("First screen %s shown after %.1f ms (frame %lld)\n", name.c_str(), MillisecondsSince(processStart),
                static_cast<long long>(runtime.FrameCount()));
    std::fflush(stdout);
    if (!line.language.empty()) app->Container().Resolve<velmora::ILocalizationService>()->SetLanguage(line.language);
    if (!line.openScreen.empty()) app->Container().Resolve<velmora::INavigationService>()->OpenByName(line.openScreen);
  });
  const auto& launcher = *app->Launcher();
  auto frames = RunFrames(runtime, line, [&] {
    auto outcome = launcher.Outcome();
    if (outcome == velmora::LaunchOutcome::Running) return false;
    if (outcome != velmora::LaunchOutcome::Started && outcome != velmora::LaunchOutcome::StartedOffline) return true;
    auto shown = app->ShownScreenName();
    return !shown.empty() && shown != "LoadingScreenView";
  });
  engine::Debug::Log("Ran " + std::to_string(frames) + " frames.");
  std::printf("Launch %s; the screen shown is %s\n",
              launcher.Outcome() == velmora::LaunchOutcome::Started          ? "started online"
              : launcher.Outcome() == velmora::LaunchOutcome::StartedOffline ? "started offline"
              : launcher.Outcome() == velmora::LaunchOutcome::Running        ? "still running"
                                                                              : "ended without a start",
              app->ShownScreenName().empty() ? "none" : app->ShownScreenName().c_str());
  std::fflush(stdout);
  runtime.RemoveFrameHook(engine::FramePhase::EndOfFrame, shownHook);
  return WriteScreenshot(line) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  auto processStart = std::chrono::steady_clock::now();
  CommandLine line;
  if (!Parse(argc, argv, line)) {
    PrintUsage();
    return 2;
  }
  if (line.help) {
    PrintUsage();
    return 0;
  }
  engine::RuntimeOptions options;
  options.clock = line.headless ? engine::ClockMode::Simulated : engine::ClockMode::Real;
  options.persistentDataPath = line.dataDir;
  options.assetsPath = line.assetsDir;
  // Two copies on one data folder would each rewrite the other's
  // preferences from memory: the second one says so and ends.
  options.claimDataFolder = true;
  engine::Runtime runtime(options);
  if (runtime.DataFolderInUse()) {
    std::unique_ptr<engine::DesktopFrontEnd> noticeWindow;
    if (!line.headless) {
      engine::DesktopOptions window;
      window.width = kNoticeWindowWidth;
      window.height = kNoticeWindowHeight;
      window.rememberPlacement = false;
      window.audio = false;
      std::string error;
      noticeWindow = engine::DesktopFrontEnd::Open(window, error);
    }
    velmora::DataFolderInUseNotice::Tell(runtime.PersistentDataPath(), noticeWindow != nullptr, line.frames);
    if (noticeWindow) WriteScreenshot(line);
    return kDataFolderInUseExitCode;
  }
  engine::Debug::Log("Velmora " + engine::Application::Version() + " started; data folder " +
                     runtime.PersistentDataPath().string());
  // A start that talks to a server loads the HTTP client beside the window
  // and the scene rather than at its first request.
  if (!line.viewer && velmora::BackendAddresses::FromPreferences().HasBackend()) engine::CurlLibrary::LoadInBackground();

  // Declared after the runtime, so that the window closes before it ends.
  std::unique_ptr<engine::DesktopFrontEnd> frontEnd;
  if (!line.headless) {
    std::string error;
    frontEnd = engine::DesktopFrontEnd::Open({}, error);
    if (!frontEnd) {
      std::fprintf(stderr, "Cannot open the window: %s\n(--headless runs without one.)\n", error.c_str());
      return 1;
    }
  }

  return line.viewer ? RunViewer(runtime, line, processStart) : RunFullApplication(runtime, line, processStart);
}
