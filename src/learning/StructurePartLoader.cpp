/*
 * Turns the name in a cue into a live scene object, loading the model part that holds it when the
 * scene and the registry do not have it. Requests go through GetOrLoadPartAsync, which shares
 * running loads by key, while LoadPartCoreAsync resolves, instantiates, registers and hides a new
 * part. LoadByNameAsync then activates the object and stops tracking it; LoadChildAsync goes on to
 * select the part and find a marker in it. UnloadPartsExcept destroys tracked parts that are still
 * inactive, so a part must leave tracking once a cue uses it.
 */
#include "learning/StructurePartLoader.h"

#include <unordered_set>

#include "engine/core/OperationCanceledException.h"
#include "engine/core/Transform.h"
#include "learning/LessonSceneTree.h"

namespace velmora::learning {

namespace text = engine::text;

namespace {

// Awaits a shared load for one caller: the caller's token ends its own wait
// but not the load, which other callers may still be waiting for.
template <class T>
engine::Task<T> WaitForCaller(engine::Task<T> load, engine::CancellationToken token) {
  if (!load.IsCompleted() && token.CanBeCanceled()) {
    auto done = std::make_shared<engine::TaskCompletionSource<void>>();
    // Completion and cancellation race to settle the same source, so both use the Try forms and
    // the later one has no effect. The lambdas share ownership of it because the load may finish
    // after this caller has gone.
    load.OnCompleted([done] { done->TrySetResult(); });
    auto registration = token.Register([done] { done->TrySetCanceled(); });
    try {
      co_await done->GetTask();
    } catch (const engine::OperationCanceledException&) {
    }
  }
  // Must come before the load is awaited: a cancelled caller would otherwise wait for the load
  // after all.
  token.ThrowIfCancellationRequested();
  co_return co_await load;
}

}  // namespace

StructurePartLoader::StructurePartLoader(std::shared_ptr<ISceneFacade> facade,
                                         std::shared_ptr<IPartSourceResolver> sources,
                                         std::shared_ptr<IPartInstantiator> instantiator,
                                         std::shared_ptr<StructureCatalog> catalog,
                                         std::shared_ptr<IKeyedObjectRegistry> keyed, std::shared_ptr<ILogService> log)
    : log_(std::move(log)),
      facade_(std::move(facade)),
      sources_(std::move(sources)),
      instantiator_(std::move(instantiator)),
      catalog_(std::move(catalog)),
      keyed_(std::move(keyed)) {}

StructurePartLoader::~StructurePartLoader() { lifetime_.Cancel(); }

std::string StructurePartLoader::GetPartKey(std::string_view name, std::string_view explicitKey) {
  if (!explicitKey.empty()) return std::string(explicitKey);
  // The first underscore decides: a_b_c has it at index 1, so the key is a, and GetNameSuffix
  // gives b_c.
  auto underscore = name.find('_');
  if (underscore != std::string_view::npos && underscore >= 1) return std::string(name.substr(0, underscore));
  return std::string(name);
}

std::string StructurePartLoader::GetNameSuffix(std::string_view name) {
  auto underscore = name.find('_');
  if (underscore != std::string_view::npos && underscore + 1 < name.size()) {
    return std::string(name.substr(underscore + 1));
  }
  return std::string(name);
}

StructurePartLoader::ObjectPtr StructurePartLoader::ModelRoot() const {
  return facade_ ? facade_->Model().Objects()->ModelRoot() : nullptr;
}

// Tries the full name first and then its part key, so a search for wall_door may return the whole
// part wall. Callers must expect an object whose name differs from the one asked for.
StructurePartLoader::ObjectPtr StructurePartLoader::FindPartInScene(std::string_view name) const {
  auto root = ModelRoot();
  if (!root) return nullptr;
  if (auto found = LessonSceneTree::FindObjectByName(root, name)) return found;
  std::string key = GetPartKey(name);
  if (key.empty()) return nullptr;
  return LessonSceneTree::FindObjectByName(root, key);
}

// Looks in the order scene, registry, running load, new load. Callers that join a running load get
// the same outcome, so Created can be true for several of them.
engine::Task<StructurePartLoader::Outcome> StructurePartLoader::GetOrLoadPartAsync(std::string key,
                                                                                   engine::CancellationToken token) {
  if (key.empty()) co_return Outcome{};
  if (auto inScene = FindPartInScene(key)) co_return Outcome{inScene, false};
  if (auto registered = keyed_->Get(key)) co_return Outcome{registered, false};
  auto self = engine::KeepAlive(this);
  auto pending = pendingLoads_.find(key);
  if (pending != pendingLoads_.end()) {
    if (!pending->second.IsCompleted()) co_return co_await WaitForCaller(pending->second, token);
    // A finished entry can remain until its watcher has run. The scene and the registry have just
    // failed to supply the part, so the old outcome is dropped and a new load begins.
    pendingLoads_.erase(pending);
  }
  auto load = LoadPartCoreAsync(key);
  // Stored before the watcher starts, because the watcher must find the entry to remove it even if
  // the load has already finished.
  pendingLoads_[key] = load;
  WatchPendingLoadAsync(key, load).Forget();
  co_return co_await WaitForCaller(load, token);
}

engine::Task<void> StructurePartLoader::WatchPendingLoadAsync(std::string key, engine::Task<Outcome> load) {
  auto self = engine::KeepAlive(this);
  try {
    co_await load;
  } catch (...) {
  }
  auto entry = pendingLoads_.find(key);
  // Comparing the task state protects a newer load that has taken over the key since this one
  // finished.
  if (entry != pendingLoads_.end() && entry->second.StatePtr() == load.StatePtr()) pendingLoads_.erase(entry);
}

engine::Task<StructurePartLoader::Outcome> StructurePartLoader::LoadPartCoreAsync(std::string key) {
  auto self = engine::KeepAlive(this);
  auto token = lifetime_.Token();
  auto source = co_await sources_->ResolveAsync(key, token);
  token.ThrowIfCancellationRequested();
  if (!source || !source->Value) co_return Outcome{};
  if (source->Kind == PartSource::kInScene) {
    // An object already in the scene is neither registered, hidden nor tracked, so unloading
    // leaves it alone. A value of another type becomes a null part.
    co_return Outcome{std::dynamic_pointer_cast<engine::GameObject>(source->Value), false};
  }
  // Searched again because the part may have entered the scene while the source was being
  // resolved.
  if (auto inScene = FindPartInScene(key)) co_return Outcome{inScene, false};
  auto objects = co_await instantiator_->InstantiateAsync({*source}, token);
  token.ThrowIfCancellationRequested();
  ObjectPtr part;
  for (const auto& object : objects) {
    if (object) {
      part = object;
      break;
    }
  }
  if (!part) co_return Outcome{};
  keyed_->Register(key, part);
  // Inactive and tracked go together: UnloadPartsExcept spares a part that is active.
  part->SetActive(false);
  loadedParts_[key] = part;
  co_return Outcome{part, true};
}

engine::Task<PartLoadResult> StructurePartLoader::LoadPartAsync(std::string name, CueTargetKind kind,
                                                                std::optional<std::string> partKey,
                                                                std::string childName, bool focus,
                                                                engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (kind == CueTargetKind::SubTarget) {
    co_return co_await LoadChildAsync(std::move(name), std::move(partKey), std::move(childName), focus, token);
  }
  // Without a part key both names are equal, which lets LoadByNameAsync try the shorter key.
  std::string alternative = partKey ? *partKey : name;
  co_return co_await LoadByNameAsync(std::move(name), std::move(alternative), token);
}

engine::Task<PartLoadResult> StructurePartLoader::LoadByNameAsync(std::string name, std::string alternative,
                                                                  engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (name.empty() || alternative.empty()) co_return PartLoadResult{};
  std::string key = alternative;
  if (text::EqualsIgnoreCase(name, alternative)) {
    std::string partKey = GetPartKey(name);
    // For wall_door, the key becomes wall if the catalogue knows wall; otherwise wall_door itself
    // is loaded.
    if (!partKey.empty() && !text::EqualsIgnoreCase(partKey, name) && catalog_ && catalog_->Find(partKey)) {
      key = partKey;
    }
  }
  auto outcome = co_await GetOrLoadPartAsync(key, token);
  token.ThrowIfCancellationRequested();
  // When the key was shortened, the outcome is the surrounding part, so the named object is
  // searched for in the scene.
  ObjectPtr object = text::EqualsIgnoreCase(name, key) ? outcome.Part : FindPartInScene(name);
  bool created = outcome.Created;
  // Reached with a shortened key that led to no object; the full name then gets its own load.
  if (!object && !text::EqualsIgnoreCase(key, alternative)) {
    auto second = co_await GetOrLoadPartAsync(alternative, token);
    token.ThrowIfCancellationRequested();
    object = text::EqualsIgnoreCase(name, alternative) ? second.Part : FindPartInScene(name);
    created = second.Created;
  }
  StopTrackingPart(key, object);
  LessonSceneTree::ActivateWithAncestors(object, ModelRoot());
  co_return PartLoadResult{object, created};
}

// Drops the key and also each tracked part with the same top-level object. If door is found inside
// a part tracked as wall, both lead to wall, so that entry goes too and a later unload cannot
// destroy the part around door. Without a model root, the objects themselves are compared.
void StructurePartLoader::StopTrackingPart(const std::string& key, const ObjectPtr& object) {
  loadedParts_.erase(key);
  if (!object) return;
  auto root = ModelRoot();
  auto top = root ? LessonSceneTree::TopLevelUnder(object, root) : object;
  for (auto it = loadedParts_.begin(); it != loadedParts_.end();) {
    auto otherTop = root ? LessonSceneTree::TopLevelUnder(it->second, root) : it->second;
    it = otherTop == top ? loadedParts_.erase(it) : std::next(it);
  }
}

engine::Task<PartLoadResult> StructurePartLoader::LoadChildAsync(std::string name, std::optional<std::string> partKey,
                                                                 std::string childName, bool focus,
                                                                 engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  // An empty part key counts as absent here, so the key is then taken from the name.
  std::string key = partKey && !partKey->empty() ? *partKey : GetPartKey(name);
  std::string child = childName.empty() ? name : childName;
  auto loaded = co_await LoadByNameAsync(key, key, token);
  auto part = loaded.Part;
  if (!part) co_return PartLoadResult{};

  auto& selection = *facade_->Selection().Selection();
  auto& info = *facade_->Annotations().InfoState();
  auto selected = selection.Selected();
  bool isSelected = std::find(selected.begin(), selected.end(), part) != selected.end();
  // Selecting is skipped when the part is already selected and the info state shows its name.
  if (!isSelected || info.CurrentName() != part->GetName()) selection.Select(part);
  // With the info state disabled, the pin is shown by force so that the marker search below has
  // something to find.
  if (!info.Enabled()) ShowChildPin(part, child);

  auto target = FindMarkerChild(part, child);
  if (!target) {
    if (log_) log_->Warning("No marker in part " + part->GetName() + " for sub-target " + child);
    // An enabled info state gets no second attempt; a disabled one gets all pins and one more
    // search. Failure returns a null object but still reports whether the part was created.
    if (info.Enabled()) co_return PartLoadResult{nullptr, loaded.Created};
    ShowAllPins(part);
    target = FindMarkerChild(part, child);
    if (!target) co_return PartLoadResult{nullptr, loaded.Created};
  }
  info.ShowOnly({target->GetName()});
  // Showing a single marker may change which match is active, so the search is repeated; the
  // earlier target stays if nothing is found.
  if (auto again = FindMarkerChild(part, child)) target = again;
  if (focus) facade_->Focus().Focus()->FocusObjectSmoothly(target);
  co_return PartLoadResult{target, loaded.Created};
}

// Accepts a marker named by the full child name or its suffix, so wall_door also matches door;
// unlike part keys, these names are case-sensitive. The first active match in depth-first order
// wins, and without one the last inactive match is returned.
StructurePartLoader::ObjectPtr StructurePartLoader::FindMarkerChild(const ObjectPtr& part,
                                                                    const std::string& child) const {
  std::string suffix = GetNameSuffix(child);
  ObjectPtr last;
  ObjectPtr active;
  auto visit = [&](auto&& self, const ObjectPtr& object) -> void {
    // Once an active match is set, the remaining siblings return at once.
    if (!engine::IsAlive(object) || active) return;
    if (LessonSceneTree::IsMarker(object) && (object->GetName() == suffix || object->GetName() == child)) {
      if (object->ActiveInHierarchy()) {
        active = object;
        return;
      }
      last = object;
    }
    for (const auto& next : object->GetTransform()->Children()) self(self, next);
  };
  visit(visit, part);
  return active ? active : last;
}

// Enables the info state just for the Show call and then restores the earlier setting, so a user
// of a disabled state finds it disabled again.
void StructurePartLoader::ForceShowInfo(const ObjectPtr& part, const std::vector<PlacementRecord>& records) {
  auto& info = *facade_->Annotations().InfoState();
  bool wasEnabled = info.Enabled();
  info.SetEnabled(true);
  info.Show(part->GetName(), part, records);
  info.SetEnabled(wasEnabled);
}

void StructurePartLoader::ShowChildPin(const ObjectPtr& part, const std::string& child) {
  auto records = facade_->Annotations().InfoProvider()->GetInfo(part->GetName());
  if (records.empty()) return;
  std::string suffix = GetNameSuffix(child);
  for (const auto& record : records) {
    if (record.Name == child || record.Name == suffix) {
      ForceShowInfo(part, {record});
      return;
    }
  }
  if (log_) log_->Warning("No pin " + child + " (" + suffix + ") among the placements of " + part->GetName());
}

void StructurePartLoader::ShowAllPins(const ObjectPtr& part) {
  auto records = facade_->Annotations().InfoProvider()->GetInfo(part->GetName());
  if (records.empty()) {
    if (log_) log_->Warning("No placements for part " + part->GetName());
    return;
  }
  ForceShowInfo(part, records);
}

void StructurePartLoader::UnloadPartsExcept(const std::vector<std::string>& keepNames) {
  std::unordered_set<std::string, text::IgnoreCaseHash, text::IgnoreCaseEqual> keep(keepNames.begin(),
                                                                                      keepNames.end());
  // Iterates over a copy, since the loop erases from loadedParts_.
  auto snapshot = loadedParts_;
  for (const auto& [key, part] : snapshot) {
    if (keep.contains(key)) continue;
    // Tracking ends even for a part that is active or already dead; such a part is not destroyed
    // here.
    loadedParts_.erase(key);
    if (!engine::IsAlive(part) || part->ActiveSelf()) continue;
    // The part is passed along with the key, and a refused removal leaves the object as it is.
    if (!keyed_->Unregister(key, part)) continue;
    // Detached and renamed before destruction, so a search by name under the model root cannot
    // return the dying part and a new load of the key can start.
    part->GetTransform()->SetParent(nullptr, false);
    part->SetName(part->GetName() + std::string(kDyingSuffix));
    engine::Object::Destroy(part);
  }
  // What no part kept here still needs, no template needs to stay for.
  sources_->ReleaseExcept(keepNames);
}

// Loads under the name as given, without the catalogue's shorter key, and does not activate the
// result. Cancelling ends this wait, while the load itself may go on and leave the part tracked.
engine::Task<void> StructurePartLoader::EnsurePartLoadedAsync(std::string name, engine::CancellationToken token) {
  if (text::IsBlank(name)) co_return;
  auto self = engine::KeepAlive(this);
  co_await GetOrLoadPartAsync(name, token);
}

}  // namespace velmora::learning
