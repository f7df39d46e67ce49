#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "scene/names/StructureNameResolver.h"

namespace velmora {

// Marker objects (pins and labels placed on a structure) carry one fixed tag,
// the word the scene model's name resolver also treats as a marker. The same
// word in a structure's type list marks structures that join the selection
// instead of replacing it.
namespace MarkerTag {

inline constexpr std::string_view kTag = StructureNameResolver::kMarkerWord;
inline constexpr std::string_view kTypeWord = StructureNameResolver::kMarkerWord;

// A present object carrying the marker tag.
bool IsMarker(const engine::GameObject* object);
// Whether the object, or one of its parents up to and including `top`,
// carries the marker tag (a null `top` walks up to the root).
bool IsInsideMarker(const engine::GameObject& object, const engine::GameObject* top);
// Whether a comma-separated type list holds the marker type word (each
// word trimmed).
bool TypeListHasMarkerWord(std::string_view typeList);

// The union of the renderer bounds of the objects' active renderers, leaving
// out those inside a marker (pins and labels are not part of a structure's
// extent); none when no renderer is left.
std::optional<engine::Bounds> BoundsWithoutMarkers(const std::vector<std::shared_ptr<engine::GameObject>>& objects);

}  // namespace MarkerTag

}  // namespace velmora
