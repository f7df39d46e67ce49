/*
 * Turns an image reference from a lesson text into a texture. LoadImageAsync hands the source to
 * the cache if there is one and otherwise calls LoadBuiltIn, which normalizes the path, checks it
 * and looks for a png or jpeg file to decode.
 */
#include "lesson_screen/LessonImageSource.h"

#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/scene/ImageCodec.h"

namespace velmora {

namespace text = engine::text;

std::string LessonImageSource::NormalizeResourcePath(std::string_view source) {
  if (text::IsBlank(source)) return {};
  std::string path = text::Replace(source, "\\", "/");
  path = text::Replace(text::Replace(path, "\r", ""), "\n", "");
  // White space goes first, so that quotes stand at the very ends where the second trim can reach
  // them.
  path = text::Trim(text::Trim(path), "\"'");
  for (auto prefix : kResourcePrefixes) {
    if (text::StartsWith(path, prefix, text::StringComparison::OrdinalIgnoreCase)) {
      path = path.substr(prefix.size());
      break;
    }
  }
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  // Only a dot after the last slash with something behind it starts an extension: "img/arm.png"
  // becomes "img/arm", while "v1.2/arm" and "arm." stay whole.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot + 1 < path.size()) {
    path.resize(dot);
  }
  return path;
}

bool LessonImageSource::IsWebAddress(std::string_view source) {
  const auto trimmed = text::Trim(source);
  return text::StartsWith(trimmed, "http://", text::StringComparison::OrdinalIgnoreCase) ||
         text::StartsWith(trimmed, "https://", text::StringComparison::OrdinalIgnoreCase);
}

std::shared_ptr<engine::Texture2D> LessonImageSource::LoadBuiltIn(std::string_view source) {
  const auto path = NormalizeResourcePath(source);
  // The path check runs on the normalized path, the same string that Locate gets.
  if (path.empty() || IsWebAddress(source) || !engine::Resources::IsSafePath(path)) return nullptr;
  const auto file = engine::Resources::Locate(path, {".png", ".jpg", ".jpeg"});
  if (!file) return nullptr;
  return engine::ImageCodec::DecodeFile(*file);
}

engine::Task<std::shared_ptr<engine::Texture2D>> LessonImageSource::LoadImageAsync(
    std::shared_ptr<learning::IRemoteImageCache> cache, std::string source, engine::CancellationToken token) {
  if (text::IsBlank(source)) co_return nullptr;
  if (cache) co_return co_await cache->GetImageAsync(std::move(source), token);
  co_return LoadBuiltIn(source);
}

}  // namespace velmora
