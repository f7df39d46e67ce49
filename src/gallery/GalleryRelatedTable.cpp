/*
 * Holds the related items in two function-local statics, a one-item default list and a map from
 * category to items, each built on first use and unchanged afterwards. Lookups hand out references
 * into these statics, so no item is copied and a caller may keep a reference between calls. The
 * category search itself sits in ItemsFor; FirstFor and Find build on it and so share its fallback
 * to the default list.
 */
#include "gallery/GalleryRelatedTable.h"

#include <map>
#include <string>

#include "engine/core/Text.h"

namespace velmora {

namespace {

// The map's ordering doubles as its key equality: two keys of which neither sorts before the other
// are the same entry. "Muscles" and "muscles" compare as 0, so either one finds the same list.
struct IgnoreCaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return engine::text::CompareIgnoreCase(a, b) < 0; }
};

using Table = std::map<std::string, std::vector<GalleryRelatedItem>, IgnoreCaseLess>;

const std::vector<GalleryRelatedItem>& DefaultList() {
  static const std::vector<GalleryRelatedItem> list = {
      {"about", "About this image", "Overview", "A view of the sample model from the anatomy gallery."}};
  return list;
}

// The lambda fills a local map so that the finished table can be const. C++ runs this initialiser
// once, even when several threads make the first call together.
const Table& TheTable() {
  static const Table table = [] {
    Table t;
    t["skeleton"] = {
        {"bone-shape", "Shape of bones", "Overview", "Long, short, flat and irregular bones carry the body."},
        {"bone-marrow", "Bone marrow", "Function", "Red marrow in spongy bone makes the blood cells."},
        {"bone-landmarks", "Bony landmarks", "Landmark", "Ridges and notches where muscles and vessels meet bone."}};
    t["muscles"] = {
        {"muscle-layers", "Muscle layers", "Overview", "Superficial muscles cover the deeper ones in layers."},
        {"muscle-action", "How muscles act", "Function", "A muscle shortens and pulls its insertion toward its origin."},
        {"muscle-injury", "Strains", "Clinical note", "Overstretched fibres tear most often near the tendon."}};
    t["vessels"] = {
        {"vessel-paths", "Arteries and veins", "Overview", "Arteries carry blood from the heart, veins back to it."},
        {"vessel-pulse", "Pulse points", "Landmark", "Where an artery runs over bone its pulse can be felt."},
        {"vessel-wall", "Vessel walls", "Structure", "Three layers: the inner lining, muscle and a fibrous coat."}};
    t["nerves"] = {
        {"nerve-roots", "Nerve roots", "Overview", "Spinal nerves leave the cord between the vertebrae."},
        {"nerve-plexus", "Plexuses", "Network", "Roots join and part again before they reach the limbs."},
        {"nerve-entrapment", "Entrapment", "Clinical note", "A nerve pressed in a narrow passage causes numbness."}};
    t["organs"] = {
        {"organ-cavities", "Body cavities", "Overview", "The chest, abdomen and pelvis hold the internal organs."},
        {"organ-systems", "Organ systems", "Systems", "Organs work together in the digestive, urinary and other systems."},
        {"organ-surface", "Surface projection", "Projection", "Where each organ lies under the skin of the trunk."}};
    t["skin"] = {
        {"skin-layers", "Layers of the skin", "Overview", "Epidermis, dermis and the fat beneath them."},
        {"skin-regions", "Skin regions", "Regions", "The skin is thicker on the palms and soles."},
        {"skin-lines", "Tension lines", "Surgery", "Cuts along the tension lines heal with thinner scars."}};
    return t;
  }();
  return table;
}

}  // namespace

const GalleryRelatedItem& GalleryRelatedTable::DefaultItem() { return DefaultList().front(); }

const std::vector<GalleryRelatedItem>& GalleryRelatedTable::ItemsFor(std::string_view category) {
  if (engine::text::IsBlank(category)) return DefaultList();
  const auto& table = TheTable();
  // The comparator takes std::string and is not transparent, so the view has to become a string
  // for the search.
  auto found = table.find(std::string(category));
  return found == table.end() ? DefaultList() : found->second;
}

const GalleryRelatedItem& GalleryRelatedTable::FirstFor(std::string_view category) {
  const auto& items = ItemsFor(category);
  // Guards front(), which is undefined on an empty list.
  return items.empty() ? DefaultItem() : items.front();
}

const GalleryRelatedItem& GalleryRelatedTable::Find(std::string_view category, std::string_view id) {
  // An id matches only inside the given category: "nerve-roots" asked for under "skin" falls
  // through to "skin-layers", and so does "Skin-Lines", because the comparison is exact.
  if (!engine::text::IsBlank(id)) {
    for (const auto& item : ItemsFor(category)) {
      if (item.Id == id) return item;
    }
  }
  return FirstFor(category);
}

}  // namespace velmora
