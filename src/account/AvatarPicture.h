#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Texture2D.h"

namespace velmora {

// The profile's avatar picture of this device: one PNG file in the data
// folder, found again through its path in the preferences. A picked image
// is decoded, scaled down to at most 2048 pixels a side and written
// atomically; the preferences point to it only after a successful write.
class AvatarPicture {
 public:
  static constexpr std::string_view kFileName = "profile-avatar.png";
  static constexpr std::string_view kPathKey = "profile.avatar_path";
  static constexpr int kMaxSize = 2048;
  // Larger files are refused before they are read.
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{32} * 1024 * 1024;

  enum class Outcome { Saved, Missing, TooLarge, NotImage, WriteFailed };
  struct SaveResult {
    Outcome outcome = Outcome::Missing;
    std::shared_ptr<engine::Texture2D> texture;
    // What went wrong, for the log.
    std::string detail;
  };

  static std::filesystem::path TargetPath();
  // Decodes, scales and stores the image at the path; a blank path or a
  // missing file is Missing and changes nothing.
  static SaveResult SaveFromPath(const std::string& path);
  // The stored picture; null when no path is remembered, its file is gone
  // or it cannot be decoded (then `error` says why).
  static std::shared_ptr<engine::Texture2D> LoadSaved(std::string* error = nullptr);
  // Forgets the path and deletes the avatar file it names (when there is one).
  static void Remove();
  // The remembered path when its file exists; empty otherwise.
  static std::string SavedPath();
};

}  // namespace velmora
