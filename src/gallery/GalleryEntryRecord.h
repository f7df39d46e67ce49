#pragma once

#include <cstdint>
#include <string>

#include "engine/core/JsonRecord.h"

namespace velmora {

// The JSON object of one gallery entry, as both catalogue forms hold it.
struct GalleryEntryRecord {
  std::int32_t Index = 0;
  std::string Category;
  std::string Caption;
  std::string ImagePath;
  std::int32_t AuxInt1 = 0;
  std::int32_t AuxInt2 = 0;
  float Fraction = 0.0f;
  std::int32_t AuxInt3 = 0;
  float AuxFloat = 0.0f;
};
VELMORA_JSON_RECORD(GalleryEntryRecord, (Index, "index"), (Category, "category"), (Caption, "caption"),
                    (ImagePath, "image"), (AuxInt1, "aux1"), (AuxInt2, "aux2"), (Fraction, "fraction"),
                    (AuxInt3, "aux3"), (AuxFloat, "auxFloat"))

}  // namespace velmora
