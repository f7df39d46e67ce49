#pragma once

#include <memory>
#include <string_view>

#include "engine/core/GameObject.h"

namespace velmora::learning {

// Walks of the model's object tree shared by the part loader and the cue
// application. Inactive objects are included everywhere.
class LessonSceneTree {
 public:
  using ObjectPtr = std::shared_ptr<engine::GameObject>;

  // The first object of that exact name, the root included, depth first.
  static ObjectPtr FindObjectByName(const ObjectPtr& root, std::string_view name);
  static ObjectPtr Parent(const ObjectPtr& object);
  // The ancestor (or the object) whose parent is the root; the object itself
  // when it is not under the root, null when either is null.
  static ObjectPtr TopLevelUnder(const ObjectPtr& object, const ObjectPtr& root);
  static bool IsMarker(const ObjectPtr& object);
  // The structure above a marker object, passing over marker parents; null
  // for an object that is no marker.
  static ObjectPtr MarkerOwner(const ObjectPtr& object);
  // The object and its ancestors below the root, activated top-most first
  // (only the object when it is not under the root).
  static void ActivateWithAncestors(const ObjectPtr& object, const ObjectPtr& root);
};

}  // namespace velmora::learning
