#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/Vector3.h"
#include "quiz/IStructureReferences.h"
#include "scene/structures/IStructureObjectList.h"

namespace velmora {

// Structure ids: a structure is "str:" + its name, a marker object (pin or
// sub-part, carrying the marker tag) "mrk:" + its parent's name + '|' + its
// name. Reading compares names in a normalised form (trimmed, lower case,
// copy suffixes and repeated blanks removed), so an id still finds its
// object when the case or the spacing differ; the prefixes are compared
// exactly. Also the nearest-neighbour order in which a quiz asks its
// structures.
class StructureReferences : public IStructureReferences {
 public:
  using ObjectPtr = std::shared_ptr<engine::GameObject>;
  static constexpr std::string_view StructurePrefix = "str:";
  static constexpr std::string_view MarkerPrefix = "mrk:";

  using Deps = engine::Inject<IStructureObjectList>;
  explicit StructureReferences(std::shared_ptr<IStructureObjectList> structures);

  std::string GetStructureId(const ObjectPtr& object) override { return StructureId(object.get()); }
  std::vector<ObjectPtr> ResolveStructureIds(const std::vector<std::string>& ids) override;

  static std::string StructureId(const engine::GameObject* object);
  static bool IsMarker(const engine::GameObject* object);
  // The id without its prefix; blank ids give the empty text.
  static std::string StripIdPrefix(std::string_view id);
  // The comparison form of a name.
  static std::string NormalizeStructureId(std::string_view text);
  // Whether a candidate's normalised parent name matches a wanted one: an
  // empty wanted name matches any parent, else equality or containment
  // either way.
  static bool ParentMatches(std::string_view candidate, std::string_view wanted);
  // The normalised name of an object's parent (empty without a parent).
  static std::string NormalizedParentName(const engine::GameObject& object);
  static ObjectPtr ResolveStructureId(std::string_view id, const std::vector<ObjectPtr>& candidates);
  // Every object of the runtime's scene, inactive ones included, depth first.
  static std::vector<ObjectPtr> AllSceneObjects();
  // A random tour of the objects (nulls and repeats dropped) that always
  // continues with one of the k nearest remaining ones (k <= 0 counts as 1).
  static std::vector<ObjectPtr> OrderByNearestNeighbour(const std::vector<ObjectPtr>& objects,
                                                        const std::function<engine::Vector3(const ObjectPtr&)>& centreOf,
                                                        int k);
  // The centre of a structure's renderers (pins and labels left out), else
  // its position; zero for null.
  static engine::Vector3 GetStructureCentre(const ObjectPtr& object);

 private:
  std::shared_ptr<IStructureObjectList> structures_;
};

// Removes nulls, destroyed objects and repeats, keeping the first occurrence.
std::vector<std::shared_ptr<engine::GameObject>> DistinctAlive(
    const std::vector<std::shared_ptr<engine::GameObject>>& objects);

}  // namespace velmora
