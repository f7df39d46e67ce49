/*
 * Reads placement lists from JSON text into records, strict about the document but lenient about
 * its elements. A wrong outer shape throws, whereas an element without two complete vectors is
 * counted and left out. The helpers return nothing for a missing or mistyped value, so absence
 * passes up from axis to vector to element.
 */
#include "scene/records/PlacementRecord.h"

#include <limits>

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"

namespace velmora {

namespace {

using Json = nlohmann::json;

// The pointer leads into the object's own storage, so it is valid only while the parsed document
// lives unchanged. A value that is not an object has no properties, so a list element such as 5
// ends up among the skipped ones.
const Json* Property(const Json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

std::optional<float> ReadAxis(const Json& object, const char* axis) {
  const Json* value = Property(object, axis);
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_number()) {
    double number = value->get<double>();
    // A double beyond the float range, such as 1e39, has no defined conversion to float, so the
    // axis counts as missing.
    if (std::abs(number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(number);
  }
  if (value->is_string()) return engine::text::TryParseFloat(value->get_ref<const std::string&>());
  return std::nullopt;
}

std::string TextOf(const Json& object, const char* name) {
  const Json* value = Property(object, name);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

std::optional<engine::Vector3> PlacementReader::ReadVector3Property(const Json* value) {
  if (!value) return std::nullopt;
  auto x = ReadAxis(*value, "x");
  auto y = ReadAxis(*value, "y");
  auto z = ReadAxis(*value, "z");
  // Tests presence, not value: an axis of 0 is accepted, while one missing axis drops the whole
  // vector.
  if (!x || !y || !z) return std::nullopt;
  return engine::Vector3(*x, *y, *z);
}

std::vector<PlacementRecord> PlacementReader::ReadPlacementRecords(std::string_view text, int& skipped) {
  // Reset first, so that the early return for a blank text also reports 0.
  skipped = 0;
  std::vector<PlacementRecord> records;
  if (engine::text::IsBlank(text)) return records;
  Json document = engine::json::Parse(text);
  // Passing data() works because the key views a string literal, which ends in a null character.
  const Json* list = document.is_array() ? &document : Property(document, kArrayKey.data());
  if (!list || !list->is_array()) {
    throw engine::json::JsonParseError("A placement list is an array, or an object holding the array under \"" +
                                       std::string(kArrayKey) + "\".");
  }
  for (const auto& element : *list) {
    auto position = ReadVector3Property(Property(element, "position"));
    auto rotation = ReadVector3Property(Property(element, "rotation"));
    // Of three elements where one has no rotation, two come back as records and skipped is 1.
    if (!position || !rotation) {
      ++skipped;
      continue;
    }
    PlacementRecord record;
    record.Name = TextOf(element, "name");
    record.Owner = TextOf(element, "owner");
    record.Position = *position;
    record.Rotation = *rotation;
    // An order written as 2.0 or "2" is not an integer to the JSON library, so the record keeps
    // its default 0.
    if (const Json* order = Property(element, "order"); order && order->is_number_integer()) {
      record.Order = order->get<std::int32_t>();
    }
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace velmora
