#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/logging/ILogService.h"
#include "engine/scene/AudioClip.h"

namespace velmora {

// Narration clips approved in the voice-over tool, kept in the data folder's
// "narration" folder as "<escaped key>.mp3". The key is the narration
// address the lessons ask for ("<text>_<language>", with its optional
// suffixes), so the tool writes and the narration player reads one file, and
// an approved clip wins over the built-in or generated one.
class ApprovedNarrationClips {
 public:
  static constexpr std::string_view kFolder = "narration";
  static constexpr std::string_view kExtension = ".mp3";

  // The file of a key in the given folder. Data-string escaping leaves no
  // separator; "." and ".." cannot occur as the whole name because the
  // extension follows.
  static std::filesystem::path FileFor(const std::filesystem::path& folder, std::string_view key);
  // The data folder's narration folder.
  static std::filesystem::path Folder();
  // The approved clip of a key decoded as MPEG audio; none when there is no
  // file (a file that does not decode is logged as a warning).
  static std::shared_ptr<engine::AudioClip> Load(std::string_view key, ILogService* log);
};

}  // namespace velmora
