/*
 * Replaces the viewer's selection, camera, material and object registry services with in-memory
 * versions whose state tests read and set directly. FakeSelection writes through to a shared
 * FakeSelectedSet, which raises its Changed event after the items are updated, so listeners see
 * the new selection. The camera records its moves and takes on the target at once, while the
 * material library and object registry answer from tables and lists a test fills in. The free
 * functions at the end build materials, model parts and a settings service.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/GameObject.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Shader.h"
#include "scene/names/ChildNameRegistry.h"
#include "viewer/selection/MarkerTag.h"
#include "scene/services/ISceneObjectRegistry.h"
#include "viewer/camera/IOrbitCamera.h"
#include "viewer/selection/ISelectedSet.h"
#include "viewer/selection/ISelectionService.h"

// Stand-ins for the viewer services of the selection and the camera, and a
// small model to work on.
namespace velmora::testing {

// Items and marker are separate: the methods here change the items without touching the marker,
// and assigning marker directly raises no event, so whoever sets it also invokes changed.
class FakeSelectedSet : public ISelectedSet {
 public:
  std::vector<std::shared_ptr<engine::GameObject>> Items() const override { return items; }
  std::shared_ptr<engine::GameObject> Marker() const override { return marker; }
  engine::Event<>& Changed() override { return changed; }
  void Add(const std::shared_ptr<engine::GameObject>& object) override {
    items.push_back(object);
    changed.Invoke();
  }
  void Clear() override { Set({}); }
  // Erases every entry equal to the object and compares sizes to see whether there was one. From
  // {a, b, a}, removing a leaves {b}, raises Changed once and returns true; removing an absent
  // object raises nothing.
  bool Remove(const std::shared_ptr<engine::GameObject>& object) override {
    auto before = items.size();
    std::erase(items, object);
    if (items.size() == before) return false;
    changed.Invoke();
    return true;
  }

  // Raises Changed even when the new list equals the old one, so clearing an empty set also
  // notifies.
  void Set(std::vector<std::shared_ptr<engine::GameObject>> objects) {
    items = std::move(objects);
    changed.Invoke();
  }

  std::vector<std::shared_ptr<engine::GameObject>> items;
  std::shared_ptr<engine::GameObject> marker;
  engine::Event<> changed;
};

// Selects into a FakeSelectedSet, marker-tagged objects as its marker.
class FakeSelection : public ISelectionService {
 public:
  // The set must not be null, as the methods use it unchecked. Inside the parentheses the name
  // means the parameter, so the argument is what moves into the member.
  explicit FakeSelection(std::shared_ptr<FakeSelectedSet> set) : set(std::move(set)) {}
  void Select(const std::shared_ptr<engine::GameObject>& object) override {
    calls.push_back("select " + object->GetName());
    // Dropped before Set raises Changed, so a listener does not see the new item beside the old
    // marker.
    set->marker.reset();
    set->Set({object});
  }
  void AddToSelection(const std::shared_ptr<engine::GameObject>& object) override {
    calls.push_back("add " + object->GetName());
    if (object->CompareTag(MarkerTag::kTag)) {
      set->marker = object;
      set->changed.Invoke();
    } else {
      auto items = set->items;
      items.push_back(object);
      set->Set(items);
    }
  }
  // Ignores the flag and the filter mode, takes the objects as given, and leaves both the marker
  // and the call log alone.
  void SelectMany(const std::vector<std::shared_ptr<engine::GameObject>>& objects, bool, SelectionFilterMode) override {
    set->Set(objects);
  }
  void ClearSelection() override { set->Set({}); }
  void SetSelection(const std::vector<std::shared_ptr<engine::GameObject>>& objects) override { set->Set(objects); }
  std::vector<std::shared_ptr<engine::GameObject>> Selected() override { return set->items; }
  void SelectOnly(const std::shared_ptr<engine::GameObject>& object) override { Select(object); }
  engine::Event<std::shared_ptr<engine::GameObject>>& SelectionChanged() override { return selectionChanged; }
  engine::Event<std::shared_ptr<engine::GameObject>>& ObjectSelected() override { return objectSelected; }

  std::shared_ptr<FakeSelectedSet> set;
  std::vector<std::string> calls;
  // This event and the next are handed out to subscribers but not raised by the methods here; a
  // test invokes them itself.
  engine::Event<std::shared_ptr<engine::GameObject>> selectionChanged;
  engine::Event<std::shared_ptr<engine::GameObject>> objectSelected;
};

class FakeOrbitCamera : public IOrbitCamera {
 public:
  // The fields keep the order of MoveTo's parameters, because MoveTo fills them by position.
  struct Move {
    engine::Vector3 position;
    engine::Quaternion rotation;
    std::optional<engine::Vector3> pivot;
    bool immediate;
    float durationScale;
    bool frameByTranslation;
    bool positionAlreadyFramed;
  };
  // Arrives at once whatever immediate and durationScale say; they are only recorded. A move
  // without a pivot keeps the earlier one.
  void MoveTo(engine::Vector3 position, engine::Quaternion rotation, std::optional<engine::Vector3> pivot,
              bool immediate, float durationScale, bool frameByTranslation, bool positionAlreadyFramed) override {
    moves.push_back({position, rotation, pivot, immediate, durationScale, frameByTranslation, positionAlreadyFramed});
    targetPosition = position;
    targetRotation = rotation;
    if (pivot) pivotPoint = *pivot;
  }
  engine::Vector3 PivotPoint() const override { return pivotPoint; }
  engine::Vector3 TargetPosition() const override { return targetPosition; }
  engine::Quaternion TargetRotation() const override { return targetRotation; }
  void RecomputePivot() override {}
  void SyncRigToCamera() override {}
  void FocusOnPoint(engine::Vector3, bool) override {}
  void FocusOnBounds(const engine::Bounds&, bool) override {}
  void SetVerticalOffset(float) override {}
  void SetScreenOffset(float, float) override {}
  void SetViewportInsets(float, float) override {}
  engine::Vector3 CameraPosition() const override { return targetPosition; }
  engine::Quaternion CameraRotation() const override { return targetRotation; }
  void FocusOnObject(const std::shared_ptr<engine::GameObject>&, float) override {}
  void ResetCameraView() override {}

  engine::Vector3 pivotPoint{0, 1.5f, 0};
  engine::Vector3 targetPosition{0, 1.5f, -3};
  engine::Quaternion targetRotation = engine::Quaternion::Identity();
  std::vector<Move> moves;
};

// Variant and tint materials by (key, dark theme).
class FakeMaterialLibrary : public IMaterialLibrary {
 public:
  std::shared_ptr<engine::Material> FindVariant(std::string_view key, int themeCode) override {
    return Find(variants, key, themeCode);
  }
  std::shared_ptr<engine::Material> FindTint(std::string_view key, int themeCode) override {
    return Find(tints, key, themeCode);
  }
  using Table = std::map<std::pair<std::string, bool>, std::shared_ptr<engine::Material>>;
  static std::shared_ptr<engine::Material> Find(const Table& table, std::string_view key, int themeCode) {
    // Codes 1 and 2 both look up the dark entry and any other code the light one, so one row
    // serves several codes. A missing pair gives null.
    auto found = table.find({std::string(key), themeCode == 1 || themeCode == 2});
    return found == table.end() ? nullptr : found->second;
  }
  Table variants;
  Table tints;
};

// The loaded model as the viewer's registry gives it.
class FakeObjectRegistry : public ISceneObjectRegistry {
 public:
  std::vector<std::shared_ptr<engine::GameObject>> AllStructures() override { return structures; }
  std::shared_ptr<engine::GameObject> ModelRoot() override { return root; }
  VisibilitySnapshot CaptureVisibility() override { return VisibilitySnapshot::Capture(structures, {}); }
  void RestoreVisibility(const VisibilitySnapshot* s) override { if (s) VisibilitySnapshot::Restore(structures, *s); }
  std::shared_ptr<engine::GameObject> root;
  std::vector<std::shared_ptr<engine::GameObject>> structures;
};

// Each call makes a new object, so two materials of the same name and colour still compare unequal
// as pointers.
inline std::shared_ptr<engine::Material> NewMaterial(std::string name, engine::Color colour = engine::Color::White(),
                                                     std::string_view shader = "Standard") {
  auto material = std::make_shared<engine::Material>(engine::Shader::Find(shader), std::move(name));
  material->SetMainColor(colour);
  return material;
}

// A part of the model: an object under the parent with a mesh renderer of
// the given materials.
inline std::shared_ptr<engine::GameObject> NewPart(const std::string& name, engine::GameObject* parent,
                                                   std::vector<std::shared_ptr<engine::Material>> materials) {
  // With a null parent the object is left unparented. The renderer is added even for an empty list
  // of materials, which gives a part with no slots.
  auto object = engine::GameObject::Create(name);
  if (parent) object->transform().SetParent(&parent->transform(), false);
  object->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(std::move(materials));
  return object;
}

// Each service gets its own new store, so no two services made here share one.
inline std::shared_ptr<SettingsService> NewSettings() {
  return std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
}

}  // namespace velmora::testing
