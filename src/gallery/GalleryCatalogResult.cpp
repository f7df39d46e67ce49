#include "gallery/GalleryCatalogResult.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Text.h"

namespace velmora {

GalleryCatalogResult::GalleryCatalogResult(std::string sourceName, std::string rootFolder, std::string title,
                                           std::vector<GalleryEntry> entries, std::string statusText)
    : sourceName_(std::move(sourceName)),
      rootFolder_(std::move(rootFolder)),
      title_(std::move(title)),
      entries_(std::move(entries)),
      statusText_(std::move(statusText)) {}

std::string GalleryCatalogResult::ResolveFilePath(const GalleryEntry* entry) const {
  if (!entry || engine::text::IsBlank(entry->ImagePath)) return {};
  std::string relative = entry->ImagePath;
  std::replace(relative.begin(), relative.end(), '\\', '/');
  // Catalogue paths stay inside the root: an absolute path or a ".." step
  // resolves to nothing, so a catalogue cannot point at any other file.
  std::filesystem::path path(relative);
  if (path.has_root_path() || relative.starts_with('/')) return {};
  for (const auto& part : path) {
    if (part == "..") return {};
  }
  return (std::filesystem::path(rootFolder_) / path).string();
}

}  // namespace velmora
