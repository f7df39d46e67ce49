#pragma once

#include <cstdint>

namespace velmora {

// The type of an anatomical structure, as content data names it by its type
// word. 0 is none or unknown; values 15 to 18 are group types.
enum class StructureType : std::int32_t {
  None = 0,
  Organ = 1,
  Nerve = 2,
  Bone = 3,
  Ligament = 4,
  Artery = 5,
  Gland = 6,
  Plexus = 7,
  Ganglion = 8,
  Brain = 9,
  SpinalCord = 10,
  Lymph = 11,
  Muscle = 12,
  CranialNerve = 13,
  Fascia = 14,
  System = 15,
  Group = 16,
  Region = 17,
  Section = 18,
  NerveRoot = 19,
  Vein = 20,
  Tooth = 21,
  Nucleus = 22,
  Tract = 23,
  Skin = 24,
  Tissue = 25,
  Cartilage = 26,
  Meninges = 27,
};

// The body-region variant of a structure name or region key; 1 is the default
// (the whole body). Upper and lower limbs are paired (left and right).
enum class BaseVariant : std::int32_t {
  None = 0,
  Body = 1,
  UpperLimb = 2,
  Head = 3,
  LowerLimb = 4,
  Neck = 5,
  Trunk = 6,
};

}  // namespace velmora
