/*
 * Hands out preprocessor values through functions. The two folders and the version text must be
 * defined when this compiles, while a missing VELMORA_DEBUG_BUILD simply means false.
 */
#include "engine/core/BuildPaths.h"

namespace engine {

std::filesystem::path BuildPaths::DefaultAssetsDir() { return VELMORA_DEFAULT_ASSETS_DIR; }
std::filesystem::path BuildPaths::DefaultGeneratedAssetsDir() { return VELMORA_DEFAULT_GENERATED_ASSETS_DIR; }
std::string BuildPaths::VersionText() { return VELMORA_VERSION_TEXT; }

bool BuildPaths::IsDebugBuild() {
#ifdef VELMORA_DEBUG_BUILD
  return true;
#else
  return false;
#endif
}

}  // namespace engine
