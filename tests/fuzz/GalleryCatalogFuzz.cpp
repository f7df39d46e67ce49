// The gallery catalogue text in its two forms (a document, and one record a
// line, as text and as a stream), cleaned up into a catalogue result and
// walked the way the gallery screen and its image caches walk it.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "gallery/GalleryCatalogResult.h"
#include "gallery/GalleryCatalogText.h"
#include "gallery/GalleryCategoryNames.h"
#include "gallery/GalleryImageKeys.h"
#include "gallery/GalleryRelatedTable.h"

namespace {

using namespace velmora;

// Each input is parsed three ways, and every list that parses goes through Walk, which cleans it
// up, builds a catalogue result and does the lookups for each entry. Walk traps on entries out of
// Index order, an empty image path, or a neighbour index outside the catalogue.
void Walk(std::vector<GalleryEntry> entries) {
  GalleryCatalogText::CleanUp(entries);
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].Index < entries[i - 1].Index) __builtin_trap();
  }
  // The entries are moved away here, so the count and the loops below must use the result's own
  // list.
  const auto result = GalleryCatalogText::Parsed(GalleryCatalogText::kContentSourceName, "gallery",
                                                 GalleryCatalogText::TitleOrDefault(" title "), std::move(entries));
  const int count = static_cast<int>(result->Entries().size());
  for (const auto& entry : result->Entries()) {
    if (entry.ImagePath.empty()) __builtin_trap();
    (void)GalleryImageKeys::FullImageKey(&entry);
    (void)GalleryImageKeys::PreviewImageKey(&entry);
    (void)result->ResolveFilePath(&entry);
    (void)GalleryCategoryNames::Find(entry.Category);
    (void)GalleryRelatedTable::Find(entry.Category, "");
  }
  // Five entries give the centres 0, 2 and 4. An empty catalogue gives 0, 0 and -1, and then any
  // index returned at all traps, since none is below a count of 0.
  for (int centre : {0, count / 2, count - 1}) {
    for (int index : GalleryImageKeys::NeighbourIndices(count, centre, 72)) {
      if (index < 0 || index >= count) __builtin_trap();
    }
    for (int index : GalleryImageKeys::IndicesByDistance(count, centre)) {
      if (index < 0 || index >= count) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    Walk(GalleryCatalogText::ParseDocument(text));
  } catch (const engine::json::JsonParseError&) {
  }
  // Each form has its own try, so text that one parser rejects still reaches the next; an
  // exception of another type is not caught and ends the run.
  try {
    Walk(GalleryCatalogText::ParseLines(text));
  } catch (const engine::json::JsonParseError&) {
  }
  try {
    std::istringstream lines{std::string(text)};
    Walk(GalleryCatalogText::ParseLines(lines));
  } catch (const engine::json::JsonParseError&) {
  }
  (void)GalleryCatalogText::TitleOrDefault(text);
  return 0;
}
