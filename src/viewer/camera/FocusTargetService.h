#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Container.h"
#include "scene/services/IFocusService.h"
#include "scene/services/ISceneObjectRegistry.h"
#include "scene/structures/StructureCatalog.h"
#include "viewer/camera/IOrbitCamera.h"
#include "viewer/selection/ISelectedSet.h"
#include "viewer/selection/ISelectionService.h"

namespace velmora {

// Turns requests to show structures into orbit camera moves: the stored
// camera view of a structure's record when it has one (a pose, framed round
// the structure while a side panel covers part of the view), else the union
// of the renderer bounds; focusing one structure also puts it into the
// selection. Offsets and insets go on to the camera.
class FocusTargetService : public IFocusService {
 public:
  static constexpr float kObjectTransitionSeconds = 0.4f;
  // A stored view is approached at half the speed of other transitions.
  static constexpr float kStoredViewDurationScale = 2.0f;
  // The box round objects that draw nothing.
  static constexpr float kEmptyBoxSize = 0.01f;

  using Deps = engine::Inject<ISelectedSet, IOrbitCamera, ISceneObjectRegistry, ISelectionService, StructureCatalog>;
  FocusTargetService(std::shared_ptr<ISelectedSet> selectedSet, std::shared_ptr<IOrbitCamera> camera,
                     std::shared_ptr<ISceneObjectRegistry> objects, std::shared_ptr<ISelectionService> selection,
                     std::shared_ptr<StructureCatalog> catalog);

  void FocusSelection() override;
  bool FocusObjectSmoothly(const std::shared_ptr<engine::GameObject>& object) override;
  void FocusOn(const std::shared_ptr<engine::GameObject>& object) override;
  void FocusOnObjects(const std::vector<std::shared_ptr<engine::GameObject>>& objects) override;
  void FocusWholeModel() override;
  void SetVerticalOffset(float y) override;
  void SetScreenOffset(float x, float y) override;
  void SetViewportInsets(float left, float bottom) override;
  void MoveTo(engine::Vector3 position, engine::Quaternion rotation, std::optional<engine::Vector3> pivot,
              bool immediate, float durationScale, bool frameByTranslation, bool positionAlreadyFramed) override;

  float ScreenOffsetX() const { return screenOffsetX_; }
  float ScreenOffsetY() const { return screenOffsetY_; }

  // The union of the bounds of the enabled renderers on active objects
  // under the objects (inactive branches looked into too); none without one.
  static std::optional<engine::Bounds> RendererBoundsOf(const std::vector<std::shared_ptr<engine::GameObject>>& objects);

 private:
  // The stored view, else the object's bounds.
  void Frame(const std::shared_ptr<engine::GameObject>& object);
  // Moves to the object's stored view; false when its record has none.
  bool TryStoredView(const std::shared_ptr<engine::GameObject>& object);
  void AdjustSelection(const std::shared_ptr<engine::GameObject>& object);
  bool IsPrimaryOrLast(const std::shared_ptr<engine::GameObject>& object) const;
  StructureRecordPtr RecordOf(const engine::GameObject& object) const;

  std::shared_ptr<ISelectedSet> selectedSet_;
  std::shared_ptr<ISelectionService> selection_;
  std::shared_ptr<IOrbitCamera> camera_;
  std::shared_ptr<ISceneObjectRegistry> objects_;
  std::shared_ptr<StructureCatalog> catalog_;
  float screenOffsetX_ = 0.0f;
  float screenOffsetY_ = 0.0f;
};

}  // namespace velmora
