#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Facts fixed when the project was configured: where the built-in and the
// generated content lie, the version text and whether this is a debug build.
// They live in one translation unit, so that only it changes with the build's
// folders.
struct BuildPaths {
  static std::filesystem::path DefaultAssetsDir();
  static std::filesystem::path DefaultGeneratedAssetsDir();
  static std::string VersionText();
  static bool IsDebugBuild();
};

}  // namespace engine
