#pragma once

#include <string_view>

namespace velmora {

// The kinds of relations between structures in the relation data. A
// relation points from a structure to its targets.
struct RelationKinds {
  // Its parent structure (the first target is the parent).
  static constexpr std::string_view kParent = "parent";
  // A muscle's bones of origin and of insertion.
  static constexpr std::string_view kOrigin = "origin";
  static constexpr std::string_view kInsertion = "insertion";
  // The nerves of an organ, of a cartilage, and those running with a vein.
  static constexpr std::string_view kInnervation = "innervation";
  static constexpr std::string_view kCartilageInnervation = "cartilage_innervation";
  static constexpr std::string_view kAccompanyingNerve = "accompanying_nerve";
  // What serves the teeth: nerves, arteries, veins and the bone that holds them.
  static constexpr std::string_view kDentalInnervation = "dental_innervation";
  static constexpr std::string_view kDentalSupply = "dental_supply";
  static constexpr std::string_view kDentalDrainage = "dental_drainage";
  static constexpr std::string_view kDentalSocket = "dental_socket";
};

}  // namespace velmora
