/*
 * Decides what counts as a marker, by tag on objects and by word in type lists, and uses the tag
 * test to measure objects without their pins and labels. BoundsWithoutMarkers walks the renderers
 * below each object and asks IsInsideMarker about each one.
 */
#include "viewer/selection/MarkerTag.h"

#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "engine/scene/Renderer.h"

namespace velmora::MarkerTag {

bool IsMarker(const engine::GameObject* object) { return engine::IsAlive(object) && object->CompareTag(kTag); }

bool IsInsideMarker(const engine::GameObject& object, const engine::GameObject* top) {
  for (const engine::GameObject* current = &object; current;) {
    // Tested before the comparison with top, so that a tag on top itself still counts.
    if (current->CompareTag(kTag)) return true;
    if (current == top) return false;
    auto* parent = current->transform().ParentPtr();
    current = parent ? parent->GameObjectPtr() : nullptr;
  }
  return false;
}

bool TypeListHasMarkerWord(std::string_view typeList) {
  if (engine::text::IsBlank(typeList)) return false;
  for (const auto& word : engine::text::Split(typeList, ',')) {
    // Compares whole words with exact case; a longer word that contains the marker word does not
    // match.
    if (engine::text::Trim(word) == kTypeWord) return true;
  }
  return false;
}

std::optional<engine::Bounds> BoundsWithoutMarkers(const std::vector<std::shared_ptr<engine::GameObject>>& objects) {
  std::optional<engine::Bounds> bounds;
  for (const auto& object : objects) {
    if (!engine::IsAlive(object)) continue;
    for (const auto& renderer : object->GetComponentsInChildren<engine::Renderer>()) {
      auto* owner = renderer->GameObjectPtr();
      // Stopping at the given object means a marker above it does not exclude its renderers.
      if (!owner || IsInsideMarker(*owner, object.get())) continue;
      if (bounds) {
        bounds->Encapsulate(renderer->GetBounds());
      } else {
        // The first box is taken as it is; growing a default box instead could pull the origin
        // into the result.
        bounds = renderer->GetBounds();
      }
    }
  }
  return bounds;
}

}  // namespace velmora::MarkerTag
