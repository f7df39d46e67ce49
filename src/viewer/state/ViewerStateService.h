#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "viewer/facade/ISceneFacade.h"
#include "viewer/state/IViewerStateStore.h"

namespace velmora {

// Keeps the last view of the 3D viewer across sessions in one preference:
// the open content, the camera rig's pose and pivot, and the selection. The
// state is examined at most every 2 s of unscaled time, at once when the
// selection changes and when the application loses focus, and written only
// when it differs (time stamp aside) from what was last written or loaded.
// Restoring reselects the saved structure or marker and moves the camera to
// the saved pose; nothing is written while it runs.
class ViewerStateService : public IViewerStateStore {
 public:
  static constexpr std::string_view kPreferenceKey = "viewer.state";
  static constexpr float kAutosaveSeconds = 2.0f;

  using Interfaces = engine::Interfaces<IViewerStateStore>;
  using Deps = engine::Inject<ISceneFacade, ILogService>;
  ViewerStateService(std::shared_ptr<ISceneFacade> facade, std::shared_ptr<ILogService> log);
  ~ViewerStateService() override;

  // Follows the selection and arms the autosave clock.
  void Initialize();
  void Dispose();
  // Called every frame.
  void AutosaveViewerStateTick();
  void OnApplicationFocus(bool hasFocus);
  void SaveViewerState();
  bool LoadViewerState(ViewerStateSnapshot& snapshot);
  void RestoreViewerState(const ViewerStateSnapshot& snapshot);

  bool TryLoad(ViewerStateSnapshot& snapshot) override { return LoadViewerState(snapshot); }
  void Apply(const ViewerStateSnapshot& snapshot) override { RestoreViewerState(snapshot); }

 private:
  void FillSelection(ViewerStateSnapshot& snapshot) const;
  void ReselectSavedObject(const ViewerStateSnapshot& snapshot);
  std::shared_ptr<engine::GameObject> FindStructureByName(std::string_view name) const;
  static std::shared_ptr<engine::GameObject> FindMarkerByName(std::string_view name);
  static std::string StructureDisplayName(const engine::GameObject& object);
  static std::string OwnerDisplayName(const engine::GameObject& object);

  std::shared_ptr<ISceneFacade> facade_;
  std::shared_ptr<ILogService> log_;
  float nextAutosaveTime_ = 0.0f;
  bool restoring_ = false;
  std::string lastSavedJson_;
  engine::EventSubscription selectionChanged_;
};

}  // namespace velmora
