/*
 * Keeps one avatar picture on disk and its path in the preferences. Saving is a chain of checks,
 * decoding, re-encoding and writing, and the first step that fails returns its own outcome with
 * the preferences untouched. Loading goes through SavedPath, so a remembered path whose file has
 * gone counts as no picture.
 */
#include "account/AvatarPicture.h"

#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"
#include "engine/scene/ImageCodec.h"

namespace velmora {

namespace fs = std::filesystem;

fs::path AvatarPicture::TargetPath() { return engine::Application::PersistentDataPath() / std::string(kFileName); }

AvatarPicture::SaveResult AvatarPicture::SaveFromPath(const std::string& path) {
  SaveResult result;
  std::error_code ec;
  if (engine::text::IsBlank(path) || !fs::is_regular_file(path, ec)) return result;
  const auto size = fs::file_size(path, ec);
  // The limit is inclusive: 33,554,432 bytes pass and one more is refused. The check comes before
  // decoding, so an oversized file isn't loaded.
  if (ec || size > kMaxFileBytes) {
    result.outcome = Outcome::TooLarge;
    result.detail = path;
    return result;
  }
  engine::ImageDecodeOptions options;
  options.name = std::string(kFileName);
  options.maxSize = kMaxSize;
  std::string error;
  auto texture = engine::ImageCodec::DecodeFile(path, options, &error);
  if (!texture) {
    result.outcome = Outcome::NotImage;
    result.detail = path + ": " + error;
    return result;
  }
  auto png = engine::ImageCodec::EncodeToPNG(*texture);
  const fs::path target = TargetPath();
  // The target is the same for every save, so a new picture replaces the old one; mode 0600 lets
  // only the file's owner read and write it.
  if (png.empty() || !engine::files::WriteAtomically(target, std::string(png.begin(), png.end()), &error, 0600)) {
    result.outcome = Outcome::WriteFailed;
    result.detail = error;
    return result;
  }
  engine::PlayerPrefs::SetString(kPathKey, target.string());
  engine::PlayerPrefs::Save();
  result.outcome = Outcome::Saved;
  result.texture = std::move(texture);
  return result;
}

std::string AvatarPicture::SavedPath() {
  std::string path = engine::PlayerPrefs::GetString(kPathKey, "");
  std::error_code ec;
  if (engine::text::IsBlank(path) || !fs::is_regular_file(path, ec)) return {};
  return path;
}

std::shared_ptr<engine::Texture2D> AvatarPicture::LoadSaved(std::string* error) {
  const std::string path = SavedPath();
  if (path.empty()) return nullptr;
  engine::ImageDecodeOptions options;
  options.name = std::string(kFileName);
  options.maxSize = kMaxSize;
  return engine::ImageCodec::DecodeFile(path, options, error);
}

void AvatarPicture::Remove() {
  const std::string path = engine::PlayerPrefs::GetString(kPathKey, "");
  // The key goes before the path is checked: a path that differs from TargetPath() is forgotten
  // while its file stays on disk.
  engine::PlayerPrefs::DeleteKey(kPathKey);
  engine::PlayerPrefs::Save();
  // Only the avatar's own file is ever deleted, whatever the preferences say.
  std::error_code ec;
  if (engine::text::IsBlank(path) || fs::path(path) != TargetPath()) return;
  if (fs::is_regular_file(path, ec)) fs::remove(path, ec);
}

}  // namespace velmora
