/*
 * Switches anatomical layers on and off and derives the layer toggles from the scene. A request to
 * show a layer first has the navigator load missing packages, then sets the active flags of the
 * layer's structures, and finally reconciles, which leads to a refresh of the toggles. Hiding
 * skips the loading. Nothing about a layer's visibility is cached: status is recomputed from the
 * registry and the loaded content id each time, so changes made elsewhere appear at the next
 * refresh.
 */
#include "main_viewer/LayerController.h"

#include <algorithm>
#include <exception>

#include "app/structure/ModuleOrder.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"

namespace velmora {

namespace {

constexpr std::string_view kLayerTag = "layer toggle";
constexpr std::string_view kAllLayersTag = "all layers";

std::string OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

LayerController::LayerController(std::shared_ptr<ISceneObjectRegistry> objects,
                                 std::shared_ptr<IRegionKeyState> keyState,
                                 std::shared_ptr<IRegionSetNavigator> navigator, std::shared_ptr<ILogService> log)
    : objects_(std::move(objects)), keyState_(std::move(keyState)), navigator_(std::move(navigator)), log_(std::move(log)) {}

std::vector<std::shared_ptr<engine::GameObject>> LayerController::Structures() const {
  return objects_ ? objects_->AllStructures() : std::vector<std::shared_ptr<engine::GameObject>>{};
}

// A structure that belongs to several layers is counted in each of them, so totals of different
// layers can't be added up.
LayerController::Count LayerController::CountLayerObjects(AnatomyLayer layer) const {
  Count count;
  for (const auto& object : Structures()) {
    if (!engine::IsAlive(object) || !AnatomyLayers::BelongsToLayer(object.get(), layer)) continue;
    ++count.total;
    if (object->ActiveSelf()) ++count.active;
  }
  return count;
}

LayerStatus LayerController::GetLayerStatus(AnatomyLayer layer) const {
  return GetLayerStatuses()[AnatomyLayers::IndexOf(layer)];
}

// Suppose an active structure belongs to layers A and B, and an inactive one to A alone. A is then
// not shown, because its exclusive structure decides, while B, having no exclusive structure,
// counts as shown through the shared one.
PerLayer<LayerStatus> LayerController::GetLayerStatuses() const {
  // Per layer: whether an object that belongs to no other layer is present
  // and shown.
  PerLayer<LayerStatus> status{};
  PerLayer<bool> anyExclusive{};
  PerLayer<bool> exclusiveActive{};
  for (const auto& object : Structures()) {
    if (!engine::IsAlive(object)) continue;
    const std::uint32_t layers = AnatomyLayers::LayersOf(object.get());
    if (layers == 0) continue;
    const bool active = object->ActiveSelf();
    for (auto layer : AnatomyLayers::All()) {
      if ((layers & AnatomyLayers::BitOf(layer)) == 0) continue;
      auto i = AnatomyLayers::IndexOf(layer);
      status[i].HasObjects = true;
      status[i].AnyActive = status[i].AnyActive || active;
      // Equality with the single bit means that the structure belongs to no other layer.
      if (layers == AnatomyLayers::BitOf(layer)) {
        anyExclusive[i] = true;
        exclusiveActive[i] = exclusiveActive[i] || active;
      }
    }
  }
  for (std::size_t i = 0; i < kAnatomyLayerCount; ++i) {
    status[i].Shown = status[i].HasObjects && (anyExclusive[i] ? exclusiveActive[i] : status[i].AnyActive);
  }
  return status;
}

// Membership is enough here, not exclusivity: hiding a layer also hides structures it shares with
// other layers, and showing it shows them. The counts before and after serve the log alone.
void LayerController::SetLayerObjectsActive(AnatomyLayer layer, bool active, std::string_view tag) {
  Count before = CountLayerObjects(layer);
  int changed = 0;
  for (const auto& object : Structures()) {
    if (!engine::IsAlive(object) || !AnatomyLayers::BelongsToLayer(object.get(), layer)) continue;
    // Structures already in the wanted state are skipped, so the logged number of changes covers
    // real switches.
    if (object->ActiveSelf() == active) continue;
    object->SetActive(active);
    ++changed;
  }
  Count after = CountLayerObjects(layer);
  std::string what = std::string(tag) + ": layer " + std::string(AnatomyLayers::NameOf(layer)) + " " + OnOff(active);
  if (!log_) return;
  if (before.total == 0) {
    log_->Warning(what + " found no structures of the layer in content '" + keyState_->ContentId() + "'.");
  } else {
    log_->Info(what + ": " + std::to_string(before.total) + " structures, " + std::to_string(before.active) +
               " active before, " + std::to_string(changed) + " changed, " + std::to_string(after.active) +
               " active after.");
  }
}

ContentIds::TypeSet LayerController::LoadedPackageKeys() const {
  return keyState_ ? ContentIds::GetContentTypes(keyState_->ContentId()) : ContentIds::TypeSet{};
}

// One loaded package key is enough; a layer without keys is never loaded.
bool LayerController::IsLayerLoaded(AnatomyLayer layer, const ContentIds::TypeSet& loaded) const {
  const auto& keys = AnatomyLayers::PackageKeysFor(layer);
  return std::any_of(keys.begin(), keys.end(), [&](const std::string& key) { return loaded.contains(key); });
}

// CanLoadLayer being true implies that there is a navigator, which lets SetLayerVisibleAsync use
// it without another test.
bool LayerController::CanLoadLayer(AnatomyLayer layer) const {
  const auto& keys = AnatomyLayers::PackageKeysFor(layer);
  return !keys.empty() && navigator_ && navigator_->CoversAnyType(keys);
}

bool LayerController::IsLayerAvailable(AnatomyLayer layer, const ContentIds::TypeSet& loaded) const {
  return IsLayerLoaded(layer, loaded) || CanLoadLayer(layer);
}

engine::Task<void> LayerController::SetLayerVisibleAsync(AnatomyLayer layer, bool visible,
                                                         engine::CancellationToken token) {
  // The coroutine touches members after its await, so it holds on to the controller until it
  // finishes.
  auto self = engine::KeepAlive(this);
  try {
    if (!visible) {
      SetLayerObjectsActive(layer, false, kLayerTag);
      Reconcile();
      co_return;
    }
    const auto& keys = AnatomyLayers::PackageKeysFor(layer);
    if (!IsLayerLoaded(layer, LoadedPackageKeys())) {
      if (CanLoadLayer(layer)) {
        if (log_) log_->Info("Loading layer " + std::string(AnatomyLayers::NameOf(layer)) + ": " +
                             engine::text::Join(keys, ", "));
        bool loaded = co_await navigator_->ShowTypesAsync(keys, token);
        // A load that reports failure leaves the structures alone; the refresh returns the toggle
        // to what the scene shows.
        if (!loaded) {
          RefreshToolPanel();
          co_return;
        }
      } else if (CountLayerObjects(layer).total == 0) {
        RefreshToolPanel();
        co_return;
      }
    }
    // The count is taken afresh because loading may have brought in the layer's structures.
    if (CountLayerObjects(layer).total > 0) {
      SetLayerObjectsActive(layer, true, kLayerTag);
      Reconcile();
    } else {
      RefreshToolPanel();
    }
  } catch (const engine::OperationCanceledException&) {
    // The screen went away while the packages loaded.
  } catch (const std::exception& error) {
    if (log_) log_->Error("Switching layer " + std::string(AnatomyLayers::NameOf(layer)) + " " + OnOff(visible) +
                          " failed: " + error.what());
    RefreshToolPanel();
  }
}

// Hiding covers every layer that has structures, whether or not its package is loaded. Showing
// works from a plan of available layers, fixed before the load begins, and touches structures
// after the load has succeeded.
engine::Task<void> LayerController::SetAllLayersVisibleAsync(bool visible, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  try {
    if (log_) log_->Info("All layers " + OnOff(visible));
    if (!visible) {
      for (auto layer : AnatomyLayers::All()) {
        // Skipping layers without structures avoids a warning in the log for each of them.
        if (CountLayerObjects(layer).total > 0) SetLayerObjectsActive(layer, false, kAllLayersTag);
      }
      Reconcile();
      co_return;
    }
    Plan plan{};
    auto loaded = LoadedPackageKeys();
    for (auto layer : AnatomyLayers::All()) plan[AnatomyLayers::IndexOf(layer)] = IsLayerAvailable(layer, loaded);
    if (co_await LoadLayerPackagesAsync(plan, std::string(kAllLayersTag), token)) ApplyLayerPlan(plan, kAllLayersTag);
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& error) {
    if (log_) log_->Error(std::string("Switching all layers ") + OnOff(visible) + " failed: " + error.what());
  }
}

// Keys are compared ignoring case, and the first spelling met is kept.
std::vector<std::string> LayerController::PlanPackageKeys(const Plan& plan) {
  std::vector<std::string> keys;
  for (auto layer : AnatomyLayers::All()) {
    if (!plan[AnatomyLayers::IndexOf(layer)]) continue;
    for (const auto& key : AnatomyLayers::PackageKeysFor(layer)) {
      if (engine::text::IsBlank(key)) continue;
      bool repeated = std::any_of(keys.begin(), keys.end(),
                                  [&](const std::string& known) { return engine::text::EqualsIgnoreCase(known, key); });
      if (!repeated) keys.push_back(key);
    }
  }
  // Module order, keys outside it last; equal positions keep their order.
  std::vector<std::pair<int, std::size_t>> order;
  // Pairing each position with its index makes the sort stable: positions 5, 2, 5 become (2,1),
  // (5,0), (5,2), so the keys come out as second, first, third.
  for (std::size_t i = 0; i < keys.size(); ++i) order.emplace_back(ModuleOrder::PositionOf(keys[i]), i);
  std::sort(order.begin(), order.end());
  std::vector<std::string> sorted;
  for (const auto& [position, index] : order) sorted.push_back(keys[index]);
  return sorted;
}

engine::Task<bool> LayerController::LoadLayerPackagesAsync(Plan plan, std::string tag,
                                                           engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  auto keys = PlanPackageKeys(plan);
  // Having nothing to load counts as success, so the caller still applies its plan.
  if (keys.empty()) co_return true;
  if (log_) log_->Info(tag + ": loading " + engine::text::Join(keys, ", "));
  // The keys include those of layers already loaded, because the plan marks them as available too.
  co_return co_await navigator_->ShowTypesAsync(keys, token);
}

void LayerController::ApplyLayerPlan(const Plan& plan, std::string_view tag) {
  // Showing every layer never hides one: a layer that is neither loaded nor
  // loadable keeps the state its structures have.
  for (auto layer : AnatomyLayers::All()) {
    if (plan[AnatomyLayers::IndexOf(layer)] && CountLayerObjects(layer).total > 0) {
      SetLayerObjectsActive(layer, true, tag);
    }
  }
  Reconcile();
}

// Exactly one of the two runs, so a reconciler that didn't end in RefreshToolPanel would leave the
// toggles out of date.
void LayerController::Reconcile() {
  if (reconcile_) {
    reconcile_();
  } else {
    RefreshToolPanel();
  }
}

void LayerController::OnSidePanelToggled(bool open) {
  sidePanelOpen_ = open;
  if (log_) log_->Info(std::string("Layers panel ") + (open ? "opened" : "closed"));
  if (open) RefreshToolPanel();
}

// A layer is enabled when it is loaded or could be, but checked only when it is loaded and shown.
// A loadable layer therefore appears as a usable, unchecked row.
void LayerController::RefreshToolPanel() {
  auto loaded = LoadedPackageKeys();
  PerLayer<bool> enabled{};
  PerLayer<bool> checked{};
  PerLayer<LayerStatus> status = GetLayerStatuses();
  for (auto layer : AnatomyLayers::All()) {
    auto i = AnatomyLayers::IndexOf(layer);
    enabled[i] = IsLayerAvailable(layer, loaded);
    checked[i] = IsLayerLoaded(layer, loaded) && status[i].Shown;
  }
  bool all = false;
  bool anyEnabledChecked = false;
  bool allChecked = true;
  // Disabled layers have no say in the all-layers mark. If no layer is enabled, allChecked stays
  // true, and anyEnabledChecked is what keeps the mark off.
  for (std::size_t i = 0; i < kAnatomyLayerCount; ++i) {
    if (!enabled[i]) continue;
    if (!checked[i]) {
      allChecked = false;
      break;
    }
    anyEnabledChecked = true;
  }
  all = allChecked && anyEnabledChecked;
  // The panel is held weakly, so a view that has gone is skipped while the summary is still worked
  // out.
  if (auto panel = panel_.lock()) {
    panel->SetLayerToggleStates(enabled);
    panel->SetLayerCheckedStates(all, checked);
  }

  std::string summary;
  for (std::size_t i = 0; i < kAnatomyLayerCount; ++i) {
    // Each layer gets three flags: enabled, has objects, checked. "EO-" is a usable layer with
    // structures whose toggle is off.
    summary += std::string(AnatomyLayers::NameOf(static_cast<AnatomyLayer>(i))) + "=" + (enabled[i] ? "E" : "-") +
               (status[i].HasObjects ? "O" : "-") + (checked[i] ? "C" : "-") + " ";
  }
  const auto skeleton = AnatomyLayers::IndexOf(AnatomyLayer::Skeleton);
  summary += std::string("skeleton-active=") + (status[skeleton].AnyActive ? "1" : "0") +
             " skeleton-checked=" + (checked[skeleton] ? "1" : "0") + " all=" + (all ? "1" : "0");
  // The panel has been updated by now; an unchanged summary just saves a repeated log entry. The
  // content id and step are not part of the comparison, so a change in those alone logs nothing.
  if (summary == lastLayerSummary_) return;
  lastLayerSummary_ = summary;
  if (log_) {
    log_->Info("Layers of '" + keyState_->ContentId() + "' at step " +
               std::to_string(navigator_ ? navigator_->CurrentIndex() : 0) + ": " + summary);
  }
}

}  // namespace velmora
