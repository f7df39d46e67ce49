// Velmora's entry point: reads the command line, starts the engine and runs
// the application until it quits.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace {

struct CommandLine {
  bool headless = false;
  long frames = -1;
  std::string dataDir;
  std::string assetsDir;
  bool help = false;
};

void PrintUsage() {
  std::puts(
      "Usage: velmora [options]\n"
      "  --headless          run without a window, on the simulated clock\n"
      "  --frames N          stop after N frames\n"
      "  --data-dir PATH     folder for preferences, logs and caches\n"
      "  --assets PATH       folder of the built-in content\n"
      "  --help              this text");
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
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else {
      std::fprintf(stderr, "Unknown option: %s\n", argv[i]);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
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
  engine::Runtime runtime(options);
  engine::Debug::Log("Velmora " + engine::Application::Version() + " started; data folder " +
                     runtime.PersistentDataPath().string());
  auto frames = runtime.Run(line.frames < 0 && line.headless ? 1 : line.frames);
  engine::Debug::Log("Ran " + std::to_string(frames) + " frames.");
  return 0;
}
