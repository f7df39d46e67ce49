#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "main_viewer/AnatomyLayers.h"
#include "main_viewer/ILayerPanelView.h"
#include "scene/regions/ContentIds.h"
#include "scene/regions/IRegionKeyState.h"
#include "scene/regions/IRegionSetNavigator.h"
#include "scene/services/ISceneObjectRegistry.h"

namespace velmora {

// What the layer panel knows of one layer over the model's structures.
struct LayerStatus {
  bool HasObjects = false;
  // Some structure of the layer is active itself.
  bool AnyActive = false;
  // Some structure that belongs to this layer only is active; when every
  // structure of the layer belongs to another layer too, AnyActive.
  bool Shown = false;
};

// The anatomical-layer half of the main viewer's presenter: shows and hides
// the structures of a layer (loading the layer's content packages into the
// scene first when the loaded content lacks them) and keeps the layer
// toggles in step with the scene. A structure's visibility is its own
// active flag; loading packages changes the content id and with it which
// layers are loaded.
class LayerController : public std::enable_shared_from_this<LayerController> {
 public:
  LayerController(std::shared_ptr<ISceneObjectRegistry> objects, std::shared_ptr<IRegionKeyState> keyState,
                  std::shared_ptr<IRegionSetNavigator> navigator, std::shared_ptr<ILogService> log);

  // Where the toggles go (held weakly).
  void SetPanel(std::weak_ptr<ILayerPanelView> panel) { panel_ = std::move(panel); }
  // Run after structures were shown or hidden (the presenter clears a
  // selection that went out of sight and refreshes its buttons, ending with
  // RefreshToolPanel); without one, RefreshToolPanel runs.
  void SetSelectionReconciler(std::function<void()> reconcile) { reconcile_ = std::move(reconcile); }

  // A layer toggle: failures are logged (the toggles are refreshed), never thrown.
  engine::Task<void> SetLayerVisibleAsync(AnatomyLayer layer, bool visible, engine::CancellationToken token = {});
  // The all-layers toggle; failures are logged.
  engine::Task<void> SetAllLayersVisibleAsync(bool visible, engine::CancellationToken token = {});
  void OnSidePanelToggled(bool open);
  bool SidePanelOpen() const { return sidePanelOpen_; }
  // Recomputes and shows every toggle; logs the layer summary when it changed.
  void RefreshToolPanel();

  // The type tokens of the loaded content id (ignoring case).
  ContentIds::TypeSet LoadedPackageKeys() const;
  bool IsLayerLoaded(AnatomyLayer layer, const ContentIds::TypeSet& loaded) const;
  bool CanLoadLayer(AnatomyLayer layer) const;
  bool IsLayerAvailable(AnatomyLayer layer, const ContentIds::TypeSet& loaded) const;
  struct Count {
    int total = 0;
    int active = 0;
  };
  Count CountLayerObjects(AnatomyLayer layer) const;
  LayerStatus GetLayerStatus(AnatomyLayer layer) const;
  // Every layer's status from one pass over the structures.
  PerLayer<LayerStatus> GetLayerStatuses() const;
  // The package keys of the wanted layers in module order (unlisted keys
  // last), without blanks and repeats.
  static std::vector<std::string> PlanPackageKeys(const PerLayer<bool>& plan);

 private:
  using Plan = PerLayer<bool>;

  std::vector<std::shared_ptr<engine::GameObject>> Structures() const;
  void SetLayerObjectsActive(AnatomyLayer layer, bool active, std::string_view tag);
  engine::Task<bool> LoadLayerPackagesAsync(Plan plan, std::string tag, engine::CancellationToken token);
  void ApplyLayerPlan(const Plan& plan, std::string_view tag);
  void Reconcile();

  std::shared_ptr<ISceneObjectRegistry> objects_;
  std::shared_ptr<IRegionKeyState> keyState_;
  std::shared_ptr<IRegionSetNavigator> navigator_;
  std::shared_ptr<ILogService> log_;
  std::weak_ptr<ILayerPanelView> panel_;
  std::function<void()> reconcile_;
  bool sidePanelOpen_ = false;
  std::string lastLayerSummary_;
};

}  // namespace velmora
