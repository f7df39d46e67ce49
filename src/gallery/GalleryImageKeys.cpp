/*
 * Builds content keys from catalogue paths and lists indices in loading order, nearest first. The
 * entry overloads give an empty key for a null entry and otherwise defer to the path overloads.
 */
#include "gallery/GalleryImageKeys.h"

#include <algorithm>

#include "engine/core/Text.h"

namespace velmora {

namespace {

std::string NormalisedPath(std::string_view imagePath) {
  std::string path(imagePath);
  std::replace(path.begin(), path.end(), '\\', '/');
  std::size_t start = path.find_first_not_of('/');
  return start == std::string::npos ? std::string() : path.substr(start);
}

}  // namespace

std::string GalleryImageKeys::FullImageKey(std::string_view imagePath) {
  if (engine::text::IsBlank(imagePath)) return {};
  return std::string(kFullPrefix) + NormalisedPath(imagePath);
}

std::string GalleryImageKeys::PreviewImageKey(std::string_view imagePath) {
  if (engine::text::IsBlank(imagePath)) return {};
  std::string path = NormalisedPath(imagePath);
  // Tested after normalising, so "\images\skin\a.png" loses the folder too and becomes
  // "gallery/preview/skin/a.png".
  if (path.starts_with(kSourceFolderPrefix)) path.erase(0, kSourceFolderPrefix.size());
  return std::string(kPreviewPrefix) + path;
}

std::string GalleryImageKeys::FullImageKey(const GalleryEntry* entry) {
  return entry ? FullImageKey(entry->ImagePath) : std::string();
}

std::string GalleryImageKeys::PreviewImageKey(const GalleryEntry* entry) {
  return entry ? PreviewImageKey(entry->ImagePath) : std::string();
}

std::vector<int> GalleryImageKeys::NeighbourIndices(int count, int centre, int radius) {
  std::vector<int> order;
  // Count 5, centre 1 and radius 2 give 2, 0, 3; the index -1 is left out. A negative radius gives
  // nothing.
  for (int k = 1; k <= std::max(0, radius); ++k) {
    if (centre + k < count) order.push_back(centre + k);
    if (centre - k >= 0) order.push_back(centre - k);
  }
  return order;
}

std::vector<int> GalleryImageKeys::IndicesByDistance(int count, int centre) {
  std::vector<int> order;
  if (centre >= 0 && centre < count) order.push_back(centre);
  // Going up to count - 1 reaches the far end even from a centre at the edge: count 4 and centre 0
  // give 0, 1, 2, 3.
  for (int k = 1; k < count; ++k) {
    if (centre + k < count) order.push_back(centre + k);
    if (centre - k >= 0) order.push_back(centre - k);
  }
  return order;
}

}  // namespace velmora
