// The application itself in a window: `velmora --frames N --screenshot FILE`.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "DesktopTest.h"
#include "LeakSuppressions.h"
#include "WindowSession.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Files.h"
#include "engine/scene/ImageCodec.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

// Runs the program with this environment, plus the leak checker's
// suppressions for the window system's libraries (sanitizer builds); with
// `errors`, its standard error goes to that file.
int RunProgram(std::vector<std::string> args, const std::filesystem::path& folder,
               const std::filesystem::path& errors = {}) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  auto suppressions = folder / "lsan.supp";
  std::ofstream(suppressions) << velmora::testing::kDesktopLeakSuppressions;
  std::vector<std::string> variables;
  std::string leakOptions = "LSAN_OPTIONS=suppressions=" + suppressions.string();
  for (char** variable = environ; *variable; ++variable) {
    std::string_view text = *variable;
    if (text.starts_with("LSAN_OPTIONS=")) {
      leakOptions += ":" + std::string(text.substr(13));
    } else {
      variables.emplace_back(text);
    }
  }
  variables.push_back(leakOptions);
  std::vector<char*> envp;
  for (auto& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errors.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool Near(engine::Color a, engine::Color b) { return velmora::testing::ColoursNear(a, b, 1); }

// The stand-alone viewer loads the sample model over its first frames and
// frames it; the main viewer's panels cover the screen's edges.
TEST(ApplicationWindowTest, TheApplicationRendersTheSampleModelAndWritesTheScreenshot) {
  std::string reason;
  if (!velmora::testing::WindowSession::DisplayAvailable(reason)) GTEST_SKIP() << reason;
  velmora::testing::TempDir data;
  auto shot = data.Path() / "shot.png";
  ASSERT_EQ(RunProgram({VELMORA_EXECUTABLE, "--viewer", "--data-dir", data.Path().string(), "--frames", "120", "--screenshot",
                        shot.string()},
                       data.Path()),
            0);
  auto image = engine::ImageCodec::DecodeFile(shot);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->Width(), 1280);
  ASSERT_EQ(image->Height(), 800);
  // The 3D view's background on both sides of the body, clear of the main
  // viewer's panels (the theme may have changed its colour), and the model
  // between them.
  auto background = image->GetPixel(450, 500);
  EXPECT_TRUE(Near(image->GetPixel(1080, 650), background));
  int modelPixels = 0;
  int samples = 0;
  for (int y = 150; y < 650; y += 10) {
    for (int x = 450; x < 1080; x += 10, ++samples) {
      if (!Near(image->GetPixel(x, y), background)) ++modelPixels;
    }
  }
  EXPECT_GT(modelPixels, samples / 10) << "the framed model fills the middle of the view";
}

// A screen opened over the viewer by name, in Russian, as the window shows it.
std::shared_ptr<engine::Texture2D> ShootScreen(const char* screen, velmora::testing::TempDir& data) {
  auto shot = data.Path() / "shot.png";
  EXPECT_EQ(RunProgram({VELMORA_EXECUTABLE, "--viewer", "--data-dir", data.Path().string(), "--frames", "150", "--open",
                        screen, "--language", "ru", "--screenshot", shot.string()},
                       data.Path()),
            0);
  return engine::ImageCodec::DecodeFile(shot);
}

// The tutorial's card lies over the live model at the bottom.
TEST(ApplicationWindowTest, TheTutorialCardLiesOverTheLiveModel) {
  std::string reason;
  if (!velmora::testing::WindowSession::DisplayAvailable(reason)) GTEST_SKIP() << reason;
  velmora::testing::TempDir tutorialData;
  auto tutorial = ShootScreen("TutorialView", tutorialData);
  ASSERT_NE(tutorial, nullptr);
  // Rows count from the bottom: the card's middle, then the body above it.
  auto background = tutorial->GetPixel(150, 500);
  // The card's colour follows the start theme: one colour across it, not the view's.
  const engine::Color card = tutorial->GetPixel(460, 120);
  EXPECT_FALSE(Near(card, background)) << "the card";
  EXPECT_TRUE(Near(tutorial->GetPixel(440, 60), card)) << "the card reaches down to the bottom";
  int modelPixels = 0;
  int samples = 0;
  for (int y = 300; y < 700; y += 10) {
    for (int x = 450; x < 830; x += 10, ++samples) {
      if (!Near(tutorial->GetPixel(x, y), background)) ++modelPixels;
    }
  }
  EXPECT_GT(modelPixels, samples / 10) << "the model shows above the card";
}

// The settings screen covers the whole window.
TEST(ApplicationWindowTest, TheSettingsScreenCoversTheModel) {
  std::string reason;
  if (!velmora::testing::WindowSession::DisplayAvailable(reason)) GTEST_SKIP() << reason;
  velmora::testing::TempDir settingsData;
  auto settings = ShootScreen("SettingsScreenView", settingsData);
  ASSERT_NE(settings, nullptr);
  // The page's colour follows the start theme; one colour fills the window
  // around the card where the model would otherwise show.
  const engine::Color page = settings->GetPixel(100, 400);
  for (auto [x, y] : {std::pair{640, 150}, std::pair{1180, 700}, std::pair{640, 250}, std::pair{200, 100}}) {
    EXPECT_TRUE(Near(settings->GetPixel(x, y), page)) << x << "," << y << ": the page covers the model";
  }
  EXPECT_FALSE(Near(settings->GetPixel(640, 500), page)) << "the settings card stands out of the page";
}

TEST(ApplicationWindowTest, AHeadlessScreenshotFailsWithoutWritingAFile) {
  velmora::testing::TempDir data;
  auto shot = data.Path() / "shot.png";
  EXPECT_EQ(RunProgram({VELMORA_EXECUTABLE, "--viewer", "--headless", "--data-dir", data.Path().string(), "--screenshot",
                        shot.string()},
                       data.Path()),
            1);
  EXPECT_FALSE(std::filesystem::exists(shot));
}

// The files of a folder with their contents.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    auto text = entry.is_regular_file() ? engine::files::ReadAllText(entry.path()) : std::optional<std::string>("/");
    contents[std::filesystem::relative(entry.path(), folder).string()] = text.value_or("?");
  }
  return contents;
}

// A second start on a data folder that a running copy holds says so in the
// language of the folder's settings, on the console and in the window, and
// ends without writing to the folder.
TEST(ApplicationWindowTest, ASecondCopyOnAFolderInUseSaysSoAndWritesNothing) {
  velmora::testing::TempDir scratch;
  const auto data = scratch.Path() / "data";
  std::filesystem::create_directories(data);
  ASSERT_TRUE(engine::files::WriteAtomically(
      data / "preferences.json",
      R"({"version":1,"entries":{"settings.LanguageCode":{"type":"string","value":"ru"}}})"));
  engine::DataFolderLock running(data);
  ASSERT_TRUE(running.Held()) << running.Error();
  const auto before = FolderContents(data);
  const auto errors = scratch.Path() / "errors.txt";

  for (bool headless : {true, false}) {
    std::vector<std::string> args{VELMORA_EXECUTABLE, "--data-dir", data.string()};
    auto shot = scratch.Path() / "notice.png";
    if (headless) {
      args.push_back("--headless");
    } else {
      std::string reason;
      if (!velmora::testing::WindowSession::DisplayAvailable(reason)) GTEST_SKIP() << reason;
      for (std::string extra : {"--frames", "20", "--screenshot"}) args.push_back(extra);
      args.push_back(shot.string());
    }
    ASSERT_EQ(RunProgram(args, scratch.Path(), errors), 3) << (headless ? "headless" : "in a window");
    auto said = engine::files::ReadAllText(errors).value_or("");
    EXPECT_NE(said.find("Velmora уже открыта"), std::string::npos) << said;
    EXPECT_NE(said.find("Другое окно Velmora уже работает с этой папкой данных."), std::string::npos) << said;
    EXPECT_NE(said.find(data.string()), std::string::npos) << said;
    EXPECT_EQ(FolderContents(data), before) << "nothing was written to the folder";
    if (headless) continue;
    // The notice is drawn in the middle of the window.
    auto image = engine::ImageCodec::DecodeFile(shot);
    ASSERT_NE(image, nullptr);
    const auto corner = image->GetPixel(5, 5);
    int inked = 0;
    for (int x = image->Width() / 4; x < image->Width() * 3 / 4; x += 4) {
      if (!Near(image->GetPixel(x, image->Height() / 2), corner)) ++inked;
    }
    EXPECT_GT(inked, 10) << "a card with text across the middle";
  }
}

}  // namespace
