#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// Puts downloaded installer bytes where nobody else can touch them before
// they are started: a new folder with an unpredictable name (mkdtemp, mode
// 0700) under the engine's temporary folder, and in it a file created
// exclusively (never through an existing file or link).
class InstallerFile {
 public:
  // The file's path, or nothing with the reason in `error`.
  static std::optional<std::filesystem::path> WritePrivate(std::span<const std::uint8_t> bytes,
                                                           std::string_view fileName, std::string* error);
};

}  // namespace velmora
