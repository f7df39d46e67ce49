#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// One image of the gallery series.
struct GalleryEntry {
  // Position of the image in the whole series, from 0; the catalogue's sort
  // key (shown as Index + 1 of the total).
  std::int32_t Index = 0;
  // Key of the entry's category (filters and related items use it).
  std::string Category;
  std::string Caption;
  // Path of the image relative to the catalogue's root, '/' or '\' between
  // folders; an entry whose path is blank is dropped by every reader.
  std::string ImagePath;
  // Carried as read; nothing interprets them.
  std::int32_t AuxInt1 = 0;
  std::int32_t AuxInt2 = 0;
  // A share between 0 and 1, shown as a whole percentage.
  float Fraction = 0.0f;
  std::int32_t AuxInt3 = 0;
  float AuxFloat = 0.0f;
};

}  // namespace velmora
