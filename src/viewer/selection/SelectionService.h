#pragma once

#include <memory>

#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "scene/services/IMaterialVariantService.h"
#include "viewer/camera/ICameraPivotService.h"
#include "viewer/camera/IOrbitCamera.h"
#include "viewer/pins/IStructureInfoProvider.h"
#include "viewer/pins/IStructureInfoState.h"
#include "viewer/selection/ISelectedSet.h"
#include "viewer/selection/ISelectionService.h"

namespace velmora {

// Changes the selected set and keeps everything that follows it in step:
// the highlight materials, the shown structure information (with its pins),
// the selection events and the orbit camera's pivot.
class SelectionService : public ISelectionService {
 public:
  using Deps = engine::Inject<ISelectedSet, IOrbitCamera, IMaterialVariantService, IStructureInfoState,
                              IStructureInfoProvider, ISettingsService, engine::InjectOptional<ICameraPivotService>>;
  SelectionService(std::shared_ptr<ISelectedSet> selectedSet, std::shared_ptr<IOrbitCamera> camera,
                   std::shared_ptr<IMaterialVariantService> materials, std::shared_ptr<IStructureInfoState> infoState,
                   std::shared_ptr<IStructureInfoProvider> infoProvider, std::shared_ptr<ISettingsService> settings,
                   std::shared_ptr<ICameraPivotService> pivotService);

  engine::Event<std::shared_ptr<engine::GameObject>>& SelectionChanged() override { return selectionChanged_; }
  engine::Event<std::shared_ptr<engine::GameObject>>& ObjectSelected() override { return objectSelected_; }

  void Select(const std::shared_ptr<engine::GameObject>& object) override;
  void SelectMany(const std::vector<std::shared_ptr<engine::GameObject>>& objects, bool clearFirst,
                  SelectionFilterMode mode) override;
  void AddToSelection(const std::shared_ptr<engine::GameObject>& object) override;
  void ClearSelection() override;
  void SetSelection(const std::vector<std::shared_ptr<engine::GameObject>>& objects) override;
  std::vector<std::shared_ptr<engine::GameObject>> Selected() override { return selectedSet_->Items(); }
  void SelectOnly(const std::shared_ptr<engine::GameObject>& object) override;

  // The structure a marker object stands on: the nearest parent, above any
  // marker parents, that carries a structure record; null for anything else.
  static std::shared_ptr<engine::GameObject> OwningStructure(const std::shared_ptr<engine::GameObject>& marker);

 private:
  void ReplaceWith(const std::shared_ptr<engine::GameObject>& object);
  void Toggle(const std::shared_ptr<engine::GameObject>& object);
  void ClearAll();
  // Shows the object's information; with `onlyWithPins`, only when the
  // provider has placements for it.
  void ShowInfo(const std::shared_ptr<engine::GameObject>& object, bool onlyWithPins = false);
  void ShowInfoOfItems();
  std::shared_ptr<engine::GameObject> LastItem() const;

  std::shared_ptr<ISelectedSet> selectedSet_;
  std::shared_ptr<IOrbitCamera> camera_;
  std::shared_ptr<IMaterialVariantService> materials_;
  std::shared_ptr<IStructureInfoState> infoState_;
  std::shared_ptr<IStructureInfoProvider> infoProvider_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<ICameraPivotService> pivotService_;
  engine::Event<std::shared_ptr<engine::GameObject>> selectionChanged_;
  engine::Event<std::shared_ptr<engine::GameObject>> objectSelected_;
};

}  // namespace velmora
