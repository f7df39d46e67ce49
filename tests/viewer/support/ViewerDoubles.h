/*
 * Supplies scene objects and service doubles from which viewer tests put together a scene. A test
 * hands the same Journal to several doubles, lets the code under test run, and compares the joined
 * list of entries; details that an entry leaves out, such as camera poses, are kept in public
 * fields beside it. Other doubles take no journal and only give prepared answers or raise input.
 * Apart from hiding objects and holding a pivot, the doubles do not carry out what they are asked.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/host/IDeviceProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Primitives.h"
#include "scene/structures/StructureInfoComponent.h"
#include "scene/support/Records.h"
#include "viewer/camera/ICameraPivotService.h"
#include "viewer/selection/MarkerTag.h"
#include "scene/support/SceneDoubles.h"
#include "scene/services/IMaterialVariantService.h"
#include "viewer/camera/IOrbitCamera.h"
#include "viewer/input/IInputFrameSource.h"
#include "viewer/pins/IStructureInfoProvider.h"
#include "viewer/pins/IStructureInfoState.h"
#include "viewer/selection/ISelectionService.h"
#include "scene/visibility/IObjectVisibilityService.h"

// Stand-ins for the services around the viewer's input, picking, selection
// and camera. Each writes what it was asked into a shared journal (names are
// scene object names), so that tests check the order of calls across them.
namespace velmora::testing {

// Null becomes the word "null", so a call made without an object still leaves a readable entry.
inline std::string NameOf(const std::shared_ptr<engine::GameObject>& object) {
  return object ? object->GetName() : std::string("null");
}

inline std::string NamesOf(const std::vector<std::shared_ptr<engine::GameObject>>& objects) {
  std::string names;
  // The comma goes before each name but the first: Heart and Lung give "Heart,Lung". An empty list
  // gives an empty text, so an entry such as "highlight all " then ends in a space.
  for (const auto& object : objects) names += (names.empty() ? "" : ",") + NameOf(object);
  return names;
}

// A structure object: a cube of the given size at a position (or an empty
// object without a size), with the structure's record.
inline std::shared_ptr<engine::GameObject> MakeStructure(const std::string& name, engine::Vector3 position = {},
                                                         float size = 1.0f, const std::string& type = "bone",
                                                         engine::Transform* parent = nullptr) {
  // Only the cube brings a mesh; a size of zero or less gives a plain object.
  auto object = size > 0.0f ? engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube)
                            : engine::GameObject::Create(name);
  object->SetName(name);
  if (parent) object->transform().SetParent(parent, false);
  // Set after parenting, so the position holds in the world even under a moved parent. Set before
  // it, the same numbers would be taken as relative to the parent.
  object->transform().SetPosition(position);
  object->transform().SetLocalScale(engine::Vector3(size, size, size));
  object->AddComponent<StructureComponent>(std::make_shared<const StructureRecord>(Record(name, type)));
  return object;
}

// A marker (pin) object under a parent.
inline std::shared_ptr<engine::GameObject> MakeMarker(const std::string& name, engine::Transform& parent) {
  auto object = engine::GameObject::Create(name);
  object->SetTag(std::string(MarkerTag::kTag));
  // With false the marker keeps its local values, so it sits at the parent's origin and follows
  // its rotation and scale.
  object->transform().SetParent(&parent, false);
  return object;
}

class JournalMaterials : public IMaterialVariantService {
 public:
  explicit JournalMaterials(Journal journal) : journal(std::move(journal)) {}
  void ApplyHighlight(const std::shared_ptr<engine::GameObject>& target) override {
    journal->push_back("highlight " + NameOf(target));
  }
  void ApplyHighlightAll(const std::vector<std::shared_ptr<engine::GameObject>>& targets) override {
    journal->push_back("highlight all " + NamesOf(targets));
  }
  void RestoreAll() override { journal->push_back("restore all"); }
  // This call and the group highlight leave no entry, so a journal cannot show whether they were
  // made.
  bool RestoreHighlight(const std::shared_ptr<engine::GameObject>&) override { return false; }
  bool VariantsEnabled() override { return false; }
  void ApplyGroupHighlight(const std::vector<std::shared_ptr<engine::GameObject>>&) override {}
  Journal journal;
};

class JournalInfoState : public IStructureInfoState {
 public:
  explicit JournalInfoState(Journal journal) : journal(std::move(journal)) {}
  void Show(const std::string& name, const ObjectPtr& object, const std::vector<PlacementRecord>& records) override {
    // The name is the argument, not the object's own. Show("Heart", nullptr, {}) gives "show Heart
    // without object pins 0"; with an object and two records it is "show Heart pins 2".
    journal->push_back("show " + name + (object ? "" : " without object") + " pins " + std::to_string(records.size()));
  }
  void FocusPin(const ObjectPtr& pin) override { journal->push_back("focus pin " + NameOf(pin)); }
  void Clear() override { journal->push_back("clear info"); }

  // The rest of the state is not looked at by the selection.
  bool PinsShown() const override { return true; }
  // The getters return references, so they need members to refer to. Show does not fill these: the
  // name stays empty and the object null after it.
  const std::string& CurrentName() const override { return name_; }
  const std::vector<PlacementRecord>& CurrentRecords() const override { return records_; }
  const ObjectPtr& CurrentObject() const override { return object_; }
  bool Locked() const override { return false; }
  bool Enabled() const override { return true; }
  void SetEnabled(bool) override {}
  // The events are there to be subscribed to; nothing in this class raises them.
  engine::Event<const ObjectPtr&, const std::vector<PlacementRecord>&>& Shown() override { return shown_; }
  engine::Event<const ObjectPtr&>& PinFocused() override { return pinFocused_; }
  engine::Event<const std::string&>& GroupShown() override { return groupShown_; }
  engine::Event<const std::vector<std::string>&>& NamesShown() override { return namesShown_; }
  engine::Event<const std::string&>& Visited() override { return visited_; }
  engine::Event<bool>& PinsShownChanged() override { return pinsShownChanged_; }
  engine::Event<>& Cleared() override { return cleared_; }
  void ShowAll() override {}
  void ShowGroup(const std::string&) override {}
  void ShowOnly(const std::vector<std::string>&) override {}
  void MarkVisited(const std::string&) override {}
  void SetPinsShown(bool) override {}

  Journal journal;

 private:
  std::string name_;
  std::vector<PlacementRecord> records_;
  ObjectPtr object_;
  engine::Event<const ObjectPtr&, const std::vector<PlacementRecord>&> shown_;
  engine::Event<const ObjectPtr&> pinFocused_;
  engine::Event<const std::string&> groupShown_;
  engine::Event<const std::vector<std::string>&> namesShown_;
  engine::Event<const std::string&> visited_;
  engine::Event<bool> pinsShownChanged_;
  engine::Event<> cleared_;
};

// Placements by structure name; two for each name listed.
class TableInfoProvider : public IStructureInfoProvider {
 public:
  std::vector<PlacementRecord> GetInfo(std::string_view structureName) override {
    auto found = withPins.find(std::string(structureName));
    if (found == withPins.end()) return {};
    std::string owner(structureName);
    // Both placements carry the requested name as owner, and "a" and "b" repeat for each
    // structure, so only the owner tells two structures' pins apart.
    return {PlacementRecord{"a", owner, {}, {}, 1}, PlacementRecord{"b", owner, {}, {}, 2}};
  }
  // Being listed is what counts: the lookup does not read the bool, so a name mapped to false has
  // pins too.
  std::map<std::string, bool, std::less<>> withPins;
};

// Notes camera requests without moving anything. The journal holds their order, the vectors their
// arguments; framed and immediates grow together, so equal indexes belong to the same
// FocusOnBounds call.
class JournalOrbitCamera : public IOrbitCamera {
 public:
  explicit JournalOrbitCamera(Journal journal) : journal(std::move(journal)) {}
  void RecomputePivot() override { journal->push_back("camera pivot"); }
  void SyncRigToCamera() override {}
  void FocusOnPoint(engine::Vector3, bool) override {}
  void FocusOnBounds(const engine::Bounds& bounds, bool immediate) override {
    journal->push_back("camera bounds");
    framed.push_back(bounds);
    immediates.push_back(immediate);
  }
  void MoveTo(engine::Vector3 position, engine::Quaternion rotation, std::optional<engine::Vector3> pivot,
              bool immediate, float durationScale, bool frameByTranslation, bool positionAlreadyFramed) override {
    journal->push_back("camera move");
    moves.push_back({position, rotation, pivot, immediate, durationScale, frameByTranslation, positionAlreadyFramed});
  }
  // Offsets and insets go to their vectors only, not to the journal. A vertical offset of 5 is
  // stored as {0, 5}, just like SetScreenOffset(0, 5).
  void SetVerticalOffset(float y) override { offsets.push_back({0.0f, y}); }
  void SetScreenOffset(float x, float y) override { offsets.push_back({x, y}); }
  void SetViewportInsets(float left, float bottom) override { insets.push_back({left, bottom}); }
  // The pose getters give default values whatever MoveTo was told, so code that reads the camera
  // back sees no movement.
  engine::Vector3 PivotPoint() const override { return {}; }
  engine::Vector3 CameraPosition() const override { return {}; }
  engine::Quaternion CameraRotation() const override { return {}; }
  engine::Vector3 TargetPosition() const override { return {}; }
  engine::Quaternion TargetRotation() const override { return {}; }
  void FocusOnObject(const std::shared_ptr<engine::GameObject>& target, float duration) override {
    // The duration is cut to three characters, not rounded: 0.75 is written as "0.7", and 12.5 as
    // "12.".
    journal->push_back("camera object " + NameOf(target) + " " + std::to_string(duration).substr(0, 3));
  }
  void ResetCameraView() override { journal->push_back("camera reset"); }

  // The fields stand in the order of MoveTo's parameters, because moves is filled by position.
  // Swapping two of the bools would still compile and mix up their values.
  struct Move {
    engine::Vector3 position;
    engine::Quaternion rotation;
    std::optional<engine::Vector3> pivot;
    bool immediate;
    float durationScale;
    bool frameByTranslation;
    bool positionAlreadyFramed;
  };
  Journal journal;
  std::vector<engine::Bounds> framed;
  std::vector<bool> immediates;
  std::vector<Move> moves;
  std::vector<engine::Vector2> offsets;
  std::vector<engine::Vector2> insets;
};

class JournalPivotService : public ICameraPivotService {
 public:
  explicit JournalPivotService(Journal journal) : journal(std::move(journal)) {}
  std::shared_ptr<engine::Transform> GetPivot() override { return pivot; }
  // The entry does not say which pivot was set. Passing null leaves the same empty pivot as
  // ResetPivot, but the journal tells the two apart.
  void SetPivot(std::shared_ptr<engine::Transform> value) override {
    journal->push_back("set pivot");
    pivot = std::move(value);
  }
  void ResetPivot() override {
    journal->push_back("reset pivot");
    pivot.reset();
  }
  Journal journal;
  std::shared_ptr<engine::Transform> pivot;
};

class JournalSelection : public ISelectionService {
 public:
  explicit JournalSelection(Journal journal) : journal(std::move(journal)) {}
  // Selecting raises neither event; a test that needs one invokes changed or selected itself.
  engine::Event<std::shared_ptr<engine::GameObject>>& SelectionChanged() override { return changed; }
  engine::Event<std::shared_ptr<engine::GameObject>>& ObjectSelected() override { return selected; }
  void Select(const std::shared_ptr<engine::GameObject>& object) override { journal->push_back("select " + NameOf(object)); }
  // The flag and the filter mode are dropped, so the journal cannot show which were passed.
  void SelectMany(const std::vector<std::shared_ptr<engine::GameObject>>& objects, bool, SelectionFilterMode) override {
    journal->push_back("select many " + NamesOf(objects));
  }
  void AddToSelection(const std::shared_ptr<engine::GameObject>& object) override {
    journal->push_back("add " + NameOf(object));
  }
  void ClearSelection() override { journal->push_back("clear selection"); }
  void SetSelection(const std::vector<std::shared_ptr<engine::GameObject>>& objects) override {
    journal->push_back("set selection " + NamesOf(objects));
  }
  // Stays empty even after a Select, as requests are only noted.
  std::vector<std::shared_ptr<engine::GameObject>> Selected() override { return {}; }
  void SelectOnly(const std::shared_ptr<engine::GameObject>& object) override {
    journal->push_back("select only " + NameOf(object));
  }
  Journal journal;
  engine::Event<std::shared_ptr<engine::GameObject>> changed;
  engine::Event<std::shared_ptr<engine::GameObject>> selected;
};

// Hides by deactivating.
class JournalVisibility : public IObjectVisibilityService {
 public:
  explicit JournalVisibility(Journal journal) : journal(std::move(journal)) {}
  // The object must not be null: the entry would still be written, but deactivating needs a real
  // object.
  void Hide(const std::shared_ptr<engine::GameObject>& object) override {
    journal->push_back("hide " + NameOf(object));
    object->SetActive(false);
  }
  void Hide(const std::vector<std::shared_ptr<engine::GameObject>>& objects) override {
    // Each object gets an entry of its own, and an empty list leaves none.
    for (const auto& object : objects) Hide(object);
  }
  // Only noted: objects hidden before stay inactive.
  void ShowAll() override { journal->push_back("show all"); }
  Journal journal;
};

// Frames a test raises itself.
class ManualInputSource : public IInputFrameSource {
 public:
  engine::Event<InputFrame>& InputFrameReady() override { return ready; }
  void Raise(InputFrame frame) { ready.Invoke(frame); }
  // Everything but the flag and the position is left at its neutral value, so the frame carries a
  // click and nothing else.
  static InputFrame Click(engine::Vector2 position) { return InputFrame({}, {}, 0.0f, true, position); }
  engine::Event<InputFrame> ready;
};

class FixedDeviceProfile : public IDeviceProfile {
 public:
  // The two answers are independent, so a handheld with a wide screen can be set up. Both fields
  // are public and read on each call, so a test may change them midway.
  FixedDeviceProfile(bool handheld, bool narrow) : handheld(handheld), narrow(narrow) {}
  bool IsHandheld() override { return handheld; }
  bool IsNarrowScreen() override { return narrow; }
  bool handheld;
  bool narrow;
};

}  // namespace velmora::testing
