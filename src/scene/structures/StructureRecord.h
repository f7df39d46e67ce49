#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/JsonRecord.h"
#include "ui/localization/LocalizedTextPair.h"

namespace velmora {

struct Vector3Data {
  float x = 0;
  float y = 0;
  float z = 0;
};
VELMORA_JSON_RECORD(Vector3Data, x, y, z)

struct QuaternionData {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;
};
VELMORA_JSON_RECORD(QuaternionData, x, y, z, w)

// One structure of the anatomical model, as the structure catalogue holds it.
struct StructureRecord {
  // "<type word>_<readable name>": what follows the first '_' is shown as
  // the structure's identifier (the lesson's structure caption, the
  // information panel), so the built-in records give the model's name with
  // the side as a marker ("bone_Humerus (L)", "organ_Heart"). Filled as
  // "<type word>_<name>" ("bone_Humerus.lt") when the data leaves it empty.
  std::string Id;
  // The side markers that end the ids of paired structures: a left-side id
  // with the right marker in its place is the id of its mirror structure.
  static constexpr std::string_view kLeftIdMarker = "(L)";
  static constexpr std::string_view kRightIdMarker = "(R)";
  // The engine name of the structure's scene object ("Humerus.lt").
  std::string Name;
  // Localization keys of the name and the description (structure string table).
  std::string NameKey;
  std::string DescriptionKey;
  // Comma-separated structure-type tokens, the type word first ("organ, digestive").
  std::string Type;
  // Comma-separated categories ("skeleton, upper limb").
  std::string Categories;
  // Comma-separated body-region words ("upperlimb").
  std::string Regions;
  // "left", "right" or empty.
  std::string Side;
  // The structure's group (its system package, possibly with a side ending,
  // "muscle.lt"); opened as content by the structure information loader.
  std::string Group;
  // A stored camera view of the structure (both or neither apply).
  std::optional<Vector3Data> CameraPosition;
  std::optional<QuaternionData> CameraRotation;
  // The localized name and description, filled from the structure string
  // tables when the catalogue is built (not read from the record's JSON).
  std::optional<LocalizedTextPair> Names;
  std::optional<LocalizedTextPair> Descriptions;
};
VELMORA_JSON_RECORD(StructureRecord, Id, Name, NameKey, DescriptionKey, Type, Categories, Regions, Side, Group,
                    CameraPosition, CameraRotation)

}  // namespace velmora
