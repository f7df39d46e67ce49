/*
 * Applies a lesson cue to the scene: ApplyAsync first undoes what the previous cue left, then
 * follows the path for an emphasised cue, a group or a single target. Each path loads its objects
 * through the part loader, changes visibility or materials, moves the camera and raises a caption.
 * Between cues the class carries the captured base scene, the top-level objects shown beyond it,
 * and the active isolation with its key. CaptureBaseScene has to run while the lesson's starting
 * structures are the active ones, because leaving an isolation returns to that snapshot. Loads
 * suspend, so Check(token) is repeated after them before the scene is changed again.
 */
#include "learning/LessonCueApplier.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "app/structure/StructureTypeNames.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Renderer.h"
#include "learning/LessonSceneTree.h"
#include "scene/structures/StructureInfoComponent.h"

namespace velmora::learning {

namespace text = engine::text;
using text::StringComparison;

namespace {
using NameSet = std::unordered_set<std::string, text::IgnoreCaseHash, text::IgnoreCaseEqual>;

// Emphasising one of these keeps the bones (the companion type) opaque too,
// so that what they attach to stays visible.
constexpr StructureType kCompanionType = StructureType::Bone;
// Muscle is a trigger as well; IsCompanionTrigger tests it separately.
constexpr std::initializer_list<StructureType> kCompanionTriggers = {StructureType::Ligament, StructureType::Cartilage,
                                                                     StructureType::Fascia};

// Skips objects that are not alive and compares by identity, keeping first-seen order. Callers
// rely on this to pass possibly null results straight in and to use the list's elements without
// testing them again.
void AddUnique(LessonCueApplier::ObjectList& list, const LessonCueApplier::ObjectPtr& object) {
  if (!engine::IsAlive(object)) return;
  if (std::find(list.begin(), list.end(), object) == list.end()) list.push_back(object);
}

// Compares names exactly, unlike NameSet, so two spellings that differ in case both stay. The
// order of first occurrence is kept.
std::vector<std::string> WithoutDuplicates(const std::vector<std::string>& names) {
  std::vector<std::string> unique;
  for (const auto& name : names) {
    if (std::find(unique.begin(), unique.end(), name) == unique.end()) unique.push_back(name);
  }
  return unique;
}
}  // namespace

// The display mode and the caption sink may be empty, since their uses test for that; the scene,
// parts, rules and log are dereferenced without a test and must be present.
LessonCueApplier::LessonCueApplier(std::shared_ptr<ISceneFacade> scene, std::shared_ptr<IStructurePartLoader> parts,
                                   std::shared_ptr<LessonCueRules> rules, std::shared_ptr<IDisplayMode> displayMode,
                                   std::shared_ptr<ILogService> log, RunCheck ensureCurrentRun, CaptionSink caption)
    : scene_(std::move(scene)),
      parts_(std::move(parts)),
      rules_(std::move(rules)),
      displayMode_(std::move(displayMode)),
      log_(std::move(log)),
      ensureCurrentRun_(std::move(ensureCurrentRun)),
      caption_(std::move(caption)) {}

// Drops the references without hiding or showing the objects. With isolationActive_ false,
// RestoreBaseSceneAsync has nothing to undo until a cue isolates again.
void LessonCueApplier::ForgetSceneState() {
  shownObjects_.clear();
  baseScene_.clear();
  isolationActive_ = false;
  isolationKey_.reset();
}

LessonCueApplier::ObjectList LessonCueApplier::ModelStructures() const {
  // The registry lists what the model load made; parts a lesson added beside
  // it stand under the root as well.
  ObjectList structures;
  for (const auto& structure : scene_->Model().Objects()->AllStructures()) AddUnique(structures, structure);
  if (auto root = ModelRoot()) {
    for (const auto& child : root->GetTransform()->Children()) AddUnique(structures, child);
  }
  return structures;
}

// Records the active direct children of the root. Parts loaded afterwards are not in the snapshot,
// and without a root it ends up empty.
void LessonCueApplier::CaptureBaseScene() {
  baseScene_.clear();
  auto root = ModelRoot();
  if (!root) return;
  for (const auto& child : root->GetTransform()->Children()) {
    if (engine::IsAlive(child) && child->ActiveSelf()) baseScene_.push_back(child);
  }
}

LessonCueApplier::ObjectPtr LessonCueApplier::ModelRoot() const { return scene_->Model().Objects()->ModelRoot(); }

engine::Task<void> LessonCueApplier::ApplyAsync(TimelineCuePtr cue, engine::CancellationToken token) {
  Check(token);
  // Runs before the new target is loaded, so the previous cue's objects are gone even when this
  // cue turns out to name nothing.
  ResetScene();
  // Emphasis is tested before the kind, because the emphasised path handles groups as well.
  if (cue->Emphasize) {
    co_await ApplyEmphasizedCueAsync(cue, token);
  } else if (cue->Kind == CueTargetKind::Group) {
    co_await ApplyGroupCueAsync(cue, token);
  } else {
    co_await ApplySingleAsync(cue, token);
  }
}

engine::Task<PartLoadResult> LessonCueApplier::LoadCueAsync(const TimelineCue& cue, bool focus,
                                                            engine::CancellationToken token) {
  // A sub-target is searched by its own name, with TargetName passed as the key of the part that
  // holds it; other kinds are searched by TargetName. A blank name falls back to the cue's key.
  std::string name = cue.Kind == CueTargetKind::SubTarget ? cue.CleanName : cue.TargetName;
  if (text::IsBlank(name)) name = cue.Key;
  return parts_->LoadPartAsync(name, cue.Kind, cue.TargetName, cue.CleanName, focus, token);
}

// A null result has already been logged, so callers just end the cue; the scene then stays as the
// reset and the isolation step left it.
engine::Task<LessonCueApplier::ObjectPtr> LessonCueApplier::LoadTargetAsync(TimelineCuePtr cue, bool focus,
                                                                             engine::CancellationToken token) {
  auto result = co_await LoadCueAsync(*cue, focus, token);
  Check(token);
  if (!result.Part) log_->Warning("Lesson cue '" + cue->Key + "' names nothing in the model; it is skipped");
  co_return result.Part;
}

// Loads one name from an expanded list without moving the camera. A sub-target is looked up inside
// its owner's part, while other names serve as their own part key.
engine::Task<PartLoadResult> LessonCueApplier::LoadListNameAsync(std::string name, engine::CancellationToken token) {
  auto kind = rules_->ClassifyTarget(name);
  std::string key = kind == CueTargetKind::SubTarget ? rules_->SubTargetOwner(name) : name;
  return parts_->LoadPartAsync(name, kind, key, name, false, token);
}

// Returns a key only when a new isolation is to begin, and the caller then hides the rest once its
// objects are loaded. The same isolation is shown again here and gives no key; a cue without
// isolation brings the base scene back and gives none either.
engine::Task<std::optional<std::string>> LessonCueApplier::PrepareIsolationAsync(const TimelineCue& cue,
                                                                                  engine::CancellationToken token) {
  // Decided first, because restoring the base scene clears the isolation state this test reads.
  bool same = IsSameIsolation(cue);
  auto key = same ? std::nullopt : IsolationKey(cue);
  if (key && key->empty()) key.reset();
  if (key) ResetCameraAndSelection();
  if (same) {
    co_await ReapplyIsolationAsync(token);
  } else if (!key) {
    co_await RestoreBaseSceneAsync(token);
  }
  Check(token);
  co_return key;
}

engine::Task<void> LessonCueApplier::ApplySingleAsync(TimelineCuePtr cue, engine::CancellationToken token) {
  auto key = co_await PrepareIsolationAsync(*cue, token);
  bool isolating = key.has_value();
  // The loader frames the target only when the cue brings no view of its own; otherwise its
  // framing would compete with MoveToView.
  bool focus = !cue->View;
  ObjectList isolation;
  if (isolating) isolation = co_await LoadIsolationObjectsAsync(key, token);
  Check(token);
  auto target = co_await LoadTargetAsync(cue, focus, token);
  if (!target) co_return;
  // The isolation takes effect only after the target is found, so a cue that names nothing does
  // not hide the model. The target joins the list because the key's expansion need not contain it,
  // and ShowOnly would otherwise hide it.
  if (isolating) {
    isolation.push_back(target);
    ShowOnly(isolation);
    isolationActive_ = true;
    isolationKey_ = key;
  }
  // Lets the next cue's ResetScene hide the target again if it is not part of the lesson's own
  // content.
  TrackShown({target});
  auto& selection = *scene_->Selection().Selection();
  auto& focusService = *scene_->Focus().Focus();
  if (cue->Kind == CueTargetKind::SubTarget) {
    // A marker is added to the selection rather than replacing it, while a structure further down
    // is selected on its own.
    if (cue->Select) selection.AddToSelection(target);
    if (cue->View) {
      MoveToView(*cue->View, TargetCenter(target));
    } else {
      focusService.FocusObjectSmoothly(target);
    }
  } else {
    if (cue->View) {
      MoveToView(*cue->View, TargetCenter(target));
    } else {
      FrameStructure(target, cue->Select);
    }
    if (cue->Select) selection.Select(target);
  }
  RaiseCaption(*cue, target);
}

engine::Task<void> LessonCueApplier::ApplyGroupCueAsync(TimelineCuePtr cue, engine::CancellationToken token) {
  Check(token);
  if (displayMode_) displayMode_->Restore(ModelRoot() ? ModelRoot()->GetTransform().get() : nullptr);
  auto key = co_await PrepareIsolationAsync(*cue, token);
  bool isolating = key.has_value();
  // The camera starts moving before the members are loaded, so the pivot ray tests the scene as it
  // stands at this moment, not the isolated group.
  if (cue->View) MoveToView(*cue->View, ViewPivot(*cue->View));
  auto objects = co_await LoadGroupObjectsAsync(cue, token);
  Check(token);
  // With no member loaded, visibility, materials and caption are left alone.
  if (objects.empty()) co_return;
  if (isolating) {
    ShowOnly(objects);
    isolationActive_ = true;
    isolationKey_ = key;
  }
  TrackShown(objects);
  if (!cue->View) scene_->Focus().Focus()->FocusOnObjects(objects);
  auto& variants = *scene_->Focus().MaterialVariants();
  // Clears earlier material changes first, so a highlight does not linger on objects outside this
  // group.
  variants.RestoreAll();
  variants.ApplyGroupHighlight(ExpandTargets(objects));
  RaiseGroupCaption(*cue, objects);
}

// Starts no isolation: it leaves a running one and then sets the targets apart through the display
// mode or a highlight. Selection has to follow EmphasizeTargets, which empties the selected set.
engine::Task<void> LessonCueApplier::ApplyEmphasizedCueAsync(TimelineCuePtr cue, engine::CancellationToken token) {
  co_await RestoreBaseSceneAsync(token);
  Check(token);
  auto& selection = *scene_->Selection().Selection();
  auto& focusService = *scene_->Focus().Focus();
  if (cue->Kind != CueTargetKind::Group) {
    // Focus is false because the camera is moved below, after the emphasis is in place.
    auto target = co_await LoadTargetAsync(cue, false, token);
    if (!target) co_return;
    TrackShown({target});
    if (cue->Kind == CueTargetKind::Structure) {
      EmphasizeTargets({target});
      if (cue->Select) selection.Select(target);
      if (cue->View) {
        MoveToView(*cue->View, TargetCenter(target));
      } else {
        FrameStructure(target, cue->Select);
      }
    } else {
      // A marker is emphasised through the part that carries it: the context holds that part,
      // while the marker itself is what gets framed and captioned.
      auto context = co_await LoadContextObjectsAsync({target}, {cue->CleanName}, token);
      Check(token);
      EmphasizeTargets(context);
      if (cue->Select) SelectWithPins({target}, context);
      if (cue->View) {
        MoveToView(*cue->View, TargetCenter(target));
      } else {
        focusService.FocusObjectSmoothly(target);
      }
    }
    RaiseCaption(*cue, target);
    co_return;
  }
  auto objects = co_await LoadGroupObjectsAsync(cue, token);
  Check(token);
  if (objects.empty()) co_return;
  // The member names are passed along with the loaded objects so that owners of sub-targets can be
  // loaded by name, even where the marker itself was not found.
  auto context = co_await LoadContextObjectsAsync(objects, rules_->GroupMemberNames(*cue), token);
  Check(token);
  EmphasizeTargets(context);
  if (cue->Select) SelectWithPins(objects, context);
  TrackShown(objects);
  if (cue->View) {
    MoveToView(*cue->View, ViewPivot(*cue->View));
  } else {
    focusService.FocusOnObjects(objects);
  }
  RaiseGroupCaption(*cue, objects);
}

// Does not undo an isolation: objects hidden by ShowOnly stay hidden until the cue's own path
// decides whether to keep the isolation or return to the base scene.
void LessonCueApplier::ResetScene() {
  scene_->Annotations().InfoState()->Clear();
  if (displayMode_) displayMode_->Restore(ModelRoot() ? ModelRoot()->GetTransform().get() : nullptr);
  scene_->Selection().Selection()->ClearSelection();
  HideShownObjects();
}

void LessonCueApplier::HideShownObjects() {
  if (shownObjects_.empty()) return;
  auto keepList = KeepNames();
  NameSet keep(keepList.begin(), keepList.end());
  // Iterates over a copy, so the loop stays valid should a deactivation lead back to a change of
  // shownObjects_.
  auto shown = shownObjects_;
  for (const auto& object : shown) {
    if (!engine::IsAlive(object)) continue;
    if (!keep.contains(object->GetName()) && object->ActiveSelf()) object->SetActive(false);
  }
  shownObjects_.clear();
}

// Names that must survive the clean-up between cues: the entry's expanded content and the captured
// base scene. Matching is by name, so another object with a kept name is kept too. Without an
// entry the list is empty and the base scene is not added.
std::vector<std::string> LessonCueApplier::KeepNames() const {
  std::vector<std::string> names;
  if (!entry_) return names;
  for (const auto& name : rules_->ExpandNames(entry_->ContentIds)) {
    if (!text::IsBlank(name)) names.push_back(text::Trim(name));
  }
  for (const auto& object : baseScene_) {
    if (engine::IsAlive(object)) names.push_back(object->GetName());
  }
  return names;
}

void LessonCueApplier::ResetCameraAndSelection() {
  scene_->Selection().Selection()->ClearSelection();
  if (auto& pivot = scene_->Camera().Pivot()) pivot->ResetPivot();
  scene_->Camera().Camera()->ResetCameraView();
}

// True when the cue names the active isolation's key or one of the names that key expands to.
// Moving from the isolated whole to one of its members therefore keeps the isolation instead of
// restoring the base scene.
bool LessonCueApplier::IsSameIsolation(const TimelineCue& cue) const {
  if (!isolationActive_ || !isolationKey_ || isolationKey_->empty()) return false;
  std::string key = text::Trim(*isolationKey_);
  if (LessonCueRules::NameMatches(cue.Key, key) || LessonCueRules::NameMatches(cue.TargetName, key) ||
      LessonCueRules::NameMatches(cue.CleanName, key)) {
    return true;
  }
  for (const auto& name : rules_->ExpandNames({*isolationKey_})) {
    if (LessonCueRules::CueMatches(cue, name)) return true;
  }
  return false;
}

// Gives either kWholeBodyKey or nothing; other names do not start an isolation. The first pass
// compares the names as written with the key, the second trims them and also accepts the
// alternative form and anything beginning with the prefix. Case is ignored in both.
std::optional<std::string> LessonCueApplier::IsolationKey(const TimelineCue& cue) const {
  for (const auto* name : {&cue.Key, &cue.TargetName, &cue.CleanName}) {
    if (text::EqualsIgnoreCase(*name, kWholeBodyKey)) return std::string(kWholeBodyKey);
  }
  for (const auto* name : {&cue.TargetName, &cue.CleanName, &cue.Key}) {
    std::string trimmed = text::Trim(*name);
    if (text::EqualsIgnoreCase(trimmed, kWholeBodyForm) ||
        text::StartsWith(trimmed, kWholeBodyPrefix, StringComparison::OrdinalIgnoreCase)) {
      return std::string(kWholeBodyKey);
    }
  }
  return std::nullopt;
}

// Names that yield no part are left out silently. A load that throws is not caught here and ends
// the cue, unlike in LoadGroupObjectsAsync.
engine::Task<LessonCueApplier::ObjectList> LessonCueApplier::LoadIsolationObjectsAsync(
    std::optional<std::string> key, engine::CancellationToken token) {
  ObjectList objects;
  if (!key || key->empty()) co_return objects;
  for (const auto& name : rules_->ExpandNames({*key})) {
    Check(token);
    auto result = co_await LoadListNameAsync(name, token);
    if (result.Part) objects.push_back(result.Part);
  }
  co_return objects;
}

engine::Task<void> LessonCueApplier::ReapplyIsolationAsync(engine::CancellationToken token) {
  if (!isolationKey_ || isolationKey_->empty()) co_return;
  // The key is passed by value, so the load keeps working with it even if isolationKey_ is reset
  // while a part loads.
  auto objects = co_await LoadIsolationObjectsAsync(isolationKey_, token);
  Check(token);
  if (!objects.empty()) ShowOnly(objects);
}

// Does nothing unless an isolation is active. The snapshot is preferred because it needs no
// loading; the entry's content names are loaded only when no captured object is alive any more.
engine::Task<void> LessonCueApplier::RestoreBaseSceneAsync(engine::CancellationToken token) {
  if (!isolationActive_ || !entry_ || entry_->ContentIds.empty()) co_return;
  ObjectList loaded;
  for (const auto& object : baseScene_) AddUnique(loaded, object);
  if (!loaded.empty()) {
    ShowOnly(loaded);
    isolationActive_ = false;
    isolationKey_.reset();
    co_return;
  }
  auto names = rules_->ExpandNames(entry_->ContentIds);
  if (names.empty()) co_return;
  for (const auto& name : names) {
    Check(token);
    auto result = co_await LoadListNameAsync(name, token);
    Check(token);
    if (result.Part) loaded.push_back(result.Part);
  }
  // Returning here leaves the isolation marked as active, so a later cue tries the restore again.
  if (loaded.empty()) co_return;
  Check(token);
  ShowOnly(loaded);
  isolationActive_ = false;
  isolationKey_.reset();
}

// Loads what it can: a member that fails or is missing is logged and skipped, and the others still
// form the group.
engine::Task<LessonCueApplier::ObjectList> LessonCueApplier::LoadGroupObjectsAsync(TimelineCuePtr cue,
                                                                                   engine::CancellationToken token) {
  ObjectList objects;
  std::vector<std::string> pinNames;
  for (const auto& name : rules_->GroupMemberNames(*cue)) {
    Check(token);
    auto kind = rules_->ClassifyTarget(name);
    PartLoadResult result;
    try {
      result = co_await LoadListNameAsync(name, token);
    } catch (const engine::OperationCanceledException&) {
      throw;
    } catch (const std::exception& error) {
      log_->Warning("Group member '" + name + "' of lesson cue '" + cue->Key + "' failed to load: " + error.what());
      continue;
    }
    Check(token);
    if (result.Part) {
      objects.push_back(result.Part);
      if (kind == CueTargetKind::SubTarget) pinNames.push_back(result.Part->GetName());
    } else {
      log_->Warning("Group member '" + name + "' of lesson cue '" + cue->Key + "' is not in the model");
    }
  }
  // Counts markers before duplicates are removed: two markers with the same name pass the test and
  // hand over one name, while a group with a single marker does not get here.
  if (pinNames.size() > 1) {
    Check(token);
    scene_->Annotations().InfoState()->ShowOnly(WithoutDuplicates(pinNames));
  }
  co_return objects;
}

// Finds the parts to emphasise for a set of targets. Owners of named sub-targets are loaded first,
// then the objects are added, with each marker replaced by its owner. An owner that fails to load
// is logged and skipped.
engine::Task<LessonCueApplier::ObjectList> LessonCueApplier::LoadContextObjectsAsync(ObjectList objects,
                                                                                     std::vector<std::string> names,
                                                                                     engine::CancellationToken token) {
  ObjectList result;
  for (const auto& name : names) {
    if (text::IsBlank(name) || rules_->ClassifyTarget(name) != CueTargetKind::SubTarget) continue;
    std::string owner = rules_->SubTargetOwner(name);
    if (text::IsBlank(owner)) continue;
    PartLoadResult loaded;
    try {
      loaded = co_await parts_->LoadPartAsync(owner, CueTargetKind::Structure, owner, std::string(), false, token);
    } catch (const engine::OperationCanceledException&) {
      throw;
    } catch (const std::exception& error) {
      log_->Warning("Owner '" + owner + "' of a sub-target in lesson '" + (entry_ ? entry_->Id : std::string()) +
                    "' failed to load: " + error.what());
      continue;
    }
    Check(token);
    AddUnique(result, loaded.Part);
  }
  for (const auto& object : objects) {
    if (!engine::IsAlive(object)) continue;
    if (LessonSceneTree::IsMarker(object)) {
      if (auto owner = LessonSceneTree::MarkerOwner(object)) AddUnique(result, owner);
    } else {
      AddUnique(result, object);
    }
  }
  // Reached when, for example, the objects are markers without an owner; the markers themselves
  // are then better than an empty context.
  if (result.empty()) {
    for (const auto& object : objects) AddUnique(result, object);
  }
  co_return result;
}

void LessonCueApplier::ShowOnly(const ObjectList& objects) {
  // An empty list is ignored, since applying it would hide the whole model.
  if (objects.empty() || !ModelRoot()) return;
  auto targets = ExpandTargets(objects);
  if (targets.empty()) return;
  for (const auto& structure : ModelStructures()) {
    // Targets are top-level objects compared by identity, so a part stays visible as a whole when
    // just one of its children was asked for.
    bool keep = std::find(targets.begin(), targets.end(), structure) != targets.end();
    if (structure->ActiveSelf() != keep) structure->SetActive(keep);
  }
}

// Remembers the top-level object of each target unless its name belongs to the lesson's kept
// content. Tracking the top level matters because hiding a nested child would leave the rest of
// its part on screen.
void LessonCueApplier::TrackShown(const ObjectList& objects) {
  auto root = ModelRoot();
  if (!root) return;
  auto keepList = KeepNames();
  NameSet keep(keepList.begin(), keepList.end());
  for (const auto& object : objects) {
    if (!engine::IsAlive(object)) continue;
    auto top = LessonSceneTree::TopLevelUnder(object, root);
    if (top && !keep.contains(top->GetName())) AddUnique(shownObjects_, top);
  }
}

// Maps objects to the direct children of the root that contain them, going through the owner for a
// marker. Two markers on one part thus give one entry. Without a root the objects are returned as
// they are.
LessonCueApplier::ObjectList LessonCueApplier::ExpandTargets(const ObjectList& objects) const {
  ObjectList result;
  auto root = ModelRoot();
  for (const auto& object : objects) {
    if (!engine::IsAlive(object)) continue;
    if (!root) {
      AddUnique(result, object);
      continue;
    }
    auto owner = LessonSceneTree::MarkerOwner(object);
    auto top = LessonSceneTree::TopLevelUnder(owner ? owner : object, root);
    AddUnique(result, top);
  }
  return result;
}

void LessonCueApplier::EmphasizeTargets(const ObjectList& objects) {
  auto list = ExpandTargets(objects);
  // The triggers are tested on the original objects, since a nested object can carry a type record
  // nearer to it than its top-level part does.
  AddCompanionStructures(objects, list);
  if (list.empty()) return;
  scene_->Selection().SelectedSet()->Clear();
  auto& variants = *scene_->Focus().MaterialVariants();
  variants.RestoreAll();
  auto root = ModelRoot();
  if (displayMode_ && root) {
    // Restoring before applying keeps the previous emphasis from staying on structures that are
    // not in the new list.
    displayMode_->Restore(root->GetTransform().get());
    displayMode_->Apply(*root->GetTransform(), list);
  } else {
    variants.ApplyGroupHighlight(list);
  }
}

void LessonCueApplier::AddCompanionStructures(const ObjectList& objects, ObjectList& list) const {
  if (std::none_of(objects.begin(), objects.end(), IsCompanionTrigger)) return;
  for (const auto& structure : ModelStructures()) {
    // Companions already hidden are passed over: emphasis must not bring a bone into a scene that
    // does not show it.
    if (!structure->ActiveInHierarchy()) continue;
    auto record = StructureInfoComponent::RecordOf(structure.get());
    if (record && StructureTypeNames::IsStructureType(record->Type, kCompanionType)) AddUnique(list, structure);
  }
}

bool LessonCueApplier::IsCompanionTrigger(const ObjectPtr& object) {
  if (!engine::IsAlive(object)) return false;
  // The nearest record on the way up decides, even if a higher ancestor has a triggering type. A
  // marker without a record takes the type of the part it sits on.
  for (auto current = object; current; current = LessonSceneTree::Parent(current)) {
    if (auto record = StructureInfoComponent::RecordOf(current.get())) {
      return StructureTypeNames::IsStructureTypeIn(record->Type, kCompanionTriggers) ||
             StructureTypeNames::IsStructureType(record->Type, StructureType::Muscle);
    }
  }
  return false;
}

// Selects the parts in objects and brings out the markers in pinsIn. Without a marker among the
// pins it does nothing, so a group of plain structures is not selected here.
void LessonCueApplier::SelectWithPins(const ObjectList& pinsIn, const ObjectList& objects) {
  if (pinsIn.empty() || objects.empty()) return;
  ObjectList pins;
  for (const auto& pin : pinsIn) {
    if (LessonSceneTree::IsMarker(pin)) AddUnique(pins, pin);
  }
  if (pins.empty()) return;
  ObjectList selection;
  for (const auto& object : objects) {
    if (engine::IsAlive(object) && !LessonSceneTree::IsMarker(object)) AddUnique(selection, object);
  }
  // Falls back to the markers when the context holds nothing else.
  if (selection.empty()) {
    for (const auto& object : objects) AddUnique(selection, object);
  }
  if (selection.empty()) return;
  auto& selector = *scene_->Selection().Selection();
  if (selection.size() == 1) {
    selector.Select(selection.front());
  } else {
    selector.SelectMany(selection, true, SelectionFilterMode::AnyObject);
  }
  auto& info = *scene_->Annotations().InfoState();
  // A single pin joins the selection, which has to happen after Select so that the part is chosen
  // first. Several pins are only listed in the info state: one part with three pins leaves the
  // part selected and three names shown.
  if (pins.size() == 1) {
    selector.AddToSelection(pins.front());
    info.ShowOnly({pins.front()->GetName()});
  } else {
    std::vector<std::string> names;
    for (const auto& pin : pins) names.push_back(pin->GetName());
    info.ShowOnly(WithoutDuplicates(names));
  }
}

// The middle of the box around the visible renderers, not the average of their centres: spans of 0
// to 2 and 4 to 10 on one axis give 5, not 4. Markers, and objects with nothing visible, use their
// transform position.
std::optional<engine::Vector3> LessonCueApplier::TargetCenter(const ObjectPtr& object) {
  if (!engine::IsAlive(object)) return std::nullopt;
  if (!LessonSceneTree::IsMarker(object)) {
    // Starts empty so that the box grows from the first renderer; a default box could draw in the
    // origin.
    std::optional<engine::Bounds> bounds;
    for (const auto& renderer : object->GetComponentsInChildren<engine::Renderer>(true)) {
      if (!renderer->IsEnabled() || !renderer->GetGameObject()->ActiveInHierarchy()) continue;
      if (bounds) {
        bounds->Encapsulate(renderer->GetBounds());
      } else {
        bounds = renderer->GetBounds();
      }
    }
    if (bounds) return bounds->center;
  }
  return object->GetTransform()->GetPosition();
}

// Finds the point the camera should turn around for a prepared view: the first surface straight
// ahead, otherwise the region anchor closest to the viewing direction. Gives nothing when there is
// no registry or no live anchor.
std::optional<engine::Vector3> LessonCueApplier::ViewPivot(const CameraView& view) const {
  engine::Vector3 origin = view.GetPosition();
  engine::Vector3 direction = view.GetRotation() * engine::Vector3::Forward();
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(origin, direction, hit, engine::Mathf::Infinity, engine::Physics::AllLayers,
                               engine::QueryTriggerInteraction::Ignore)) {
    return hit.point;
  }
  const std::string& regionKey = scene_->Model().KeyState()->RegionKey();
  std::string region = regionKey.empty() ? std::string(kDefaultRegionKey) : text::ToLower(regionKey);
  auto& registry = scene_->Camera().RegionAnchors();
  if (!registry) return std::nullopt;
  std::optional<engine::Vector3> best;
  float bestAngle = std::numeric_limits<float>::max();
  for (const auto& anchor : registry->GetAnchors(region)) {
    if (!engine::IsAlive(anchor)) continue;
    engine::Vector3 position = anchor->GetPosition();
    // Compares by angle, not distance: with anchors 10 and 25 degrees off the direction the first
    // wins, however far away it is. On a tie the earlier anchor stays.
    float angle = engine::Vector3::Angle(direction, position - origin);
    if (angle < bestAngle) {
      bestAngle = angle;
      best = position;
    }
  }
  return best;
}

void LessonCueApplier::FrameStructure(const ObjectPtr& target, bool select) {
  // The viewer's FocusOn also selects; a cue that must not select only frames.
  auto& focus = *scene_->Focus().Focus();
  if (select) {
    focus.FocusOn(target);
  } else {
    focus.FocusObjectSmoothly(target);
  }
}

void LessonCueApplier::MoveToView(const CameraView& view, std::optional<engine::Vector3> pivot) {
  scene_->Focus().Focus()->MoveTo(view.GetPosition(), view.GetRotation(), pivot, false, 2.0f, true, true);
}

void LessonCueApplier::RaiseCaption(const TimelineCue& cue, const ObjectPtr& object) {
  if (caption_) caption_(CueCaption(cue, object));
}

// For several objects the sink is still called, with an empty text, as no single name fits. With
// one object the caption comes from that object, because a group cue matches neither kind tested
// in CueCaption.
void LessonCueApplier::RaiseGroupCaption(const TimelineCue& cue, const ObjectList& objects) {
  if (!caption_) return;
  caption_(objects.size() == 1 ? CueCaption(cue, objects.front()) : std::string());
}

// The cue's own name is used only if the structure catalogue knows it; otherwise the caption is
// taken from the object found.
std::string LessonCueApplier::CueCaption(const TimelineCue& cue, const ObjectPtr& object) const {
  auto& structures = rules_->Structures();
  if (cue.Kind == CueTargetKind::SubTarget && !text::IsBlank(cue.CleanName) && structures &&
      structures->Find(cue.CleanName)) {
    return cue.CleanName;
  }
  if (cue.Kind == CueTargetKind::Structure && !text::IsBlank(cue.TargetName) && structures &&
      structures->Find(cue.TargetName)) {
    return cue.TargetName;
  }
  return ObjectCaption(object);
}

std::string LessonCueApplier::ObjectCaption(const ObjectPtr& object) {
  if (!engine::IsAlive(object)) return {};
  // Climbs until a record with a name is found, so a nested mesh is captioned with its structure's
  // name. The object's own name is the last resort.
  for (auto current = object; current; current = LessonSceneTree::Parent(current)) {
    auto record = StructureInfoComponent::RecordOf(current.get());
    if (record && !text::IsBlank(record->Name)) return record->Name;
  }
  return text::IsBlank(object->GetName()) ? std::string() : object->GetName();
}

// Emphasises the entry's extra items once all of them have been tried. A cancellation ends it
// quietly and another failure is logged; neither reaches the caller, and parts loaded up to then
// are not emphasised.
engine::Task<void> LessonCueApplier::ShowStartStructuresAsync(engine::CancellationToken token) {
  if (!entry_ || entry_->ExtraItems.empty()) co_return;
  // Keeps the names and the log message tied to the entry this began with, even if entry_ changes
  // while a part loads.
  auto entry = entry_;
  try {
    ObjectList loaded;
    for (const auto& name : rules_->ExpandNames(entry->ExtraItems)) {
      Check(token);
      auto kind = rules_->ClassifyTarget(name);
      auto result = co_await parts_->LoadPartAsync(name, kind, name, name, false, token);
      Check(token);
      if (result.Part) loaded.push_back(result.Part);
    }
    if (!loaded.empty()) {
      Check(token);
      scene_->Selection().Selection()->ClearSelection();
      EmphasizeTargets(loaded);
    }
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& error) {
    log_->Warning("Start structures of lesson '" + entry->Id + "' failed: " + error.what());
  }
}

}  // namespace velmora::learning
