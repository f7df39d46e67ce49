#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gallery/GalleryEntry.h"

namespace velmora {

// Content keys of the gallery's images and the orders in which they load.
class GalleryImageKeys {
 public:
  static constexpr std::string_view kFullPrefix = "gallery/full/";
  static constexpr std::string_view kPreviewPrefix = "gallery/preview/";
  // Catalogue paths start with this folder; preview keys leave it out.
  static constexpr std::string_view kSourceFolderPrefix = "images/";

  // Empty for a blank path; otherwise '\' becomes '/', leading '/' go and
  // the full-size prefix is put in front.
  static std::string FullImageKey(std::string_view imagePath);
  // The same normalisation without the source-folder prefix, under the
  // preview prefix.
  static std::string PreviewImageKey(std::string_view imagePath);
  static std::string FullImageKey(const GalleryEntry* entry);
  static std::string PreviewImageKey(const GalleryEntry* entry);

  // centre + k then centre - k for k = 1..radius, inside [0, count); the
  // centre itself is not produced.
  static std::vector<int> NeighbourIndices(int count, int centre, int radius);
  // The centre (when inside [0, count)), then centre + k and centre - k for
  // k = 1..count - 1, inside [0, count).
  static std::vector<int> IndicesByDistance(int count, int centre);
};

}  // namespace velmora
