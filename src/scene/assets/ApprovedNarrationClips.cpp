/*
 * Maps a narration key to an MP3 file under the persistent data path and decodes that file on
 * request, with a null clip as the answer to every failure.
 */
#include "scene/assets/ApprovedNarrationClips.h"

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/scene/AudioDecoder.h"
#include "engine/web/Url.h"

namespace velmora {

std::filesystem::path ApprovedNarrationClips::FileFor(const std::filesystem::path& folder, std::string_view key) {
  return folder / (engine::url::EscapeDataString(key) + std::string(kExtension));
}

std::filesystem::path ApprovedNarrationClips::Folder() {
  return engine::Application::PersistentDataPath() / std::string(kFolder);
}

std::shared_ptr<engine::AudioClip> ApprovedNarrationClips::Load(std::string_view key, ILogService* log) {
  if (key.empty()) return nullptr;
  auto file = FileFor(Folder(), key);
  std::error_code ec;
  // The error_code overload keeps a file system error from throwing; it counts as no file.
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  auto bytes = engine::files::ReadAllBytes(file);
  // This text stays in the warning when reading fails, since Decode, which can replace it, is then
  // not called.
  std::string error = "cannot read the file";
  std::shared_ptr<engine::AudioClip> clip;
  if (bytes) clip = engine::AudioDecoder::Decode(*bytes, std::string(key), engine::AudioType::Mpeg, &error);
  if (!clip && log) log->Warning("Approved narration clip " + file.string() + " does not decode: " + error);
  return clip;
}

}  // namespace velmora
