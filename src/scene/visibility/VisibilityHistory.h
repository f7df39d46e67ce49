/*
 * Keeps at most one isolation at a time, together with what is needed to leave it. The steps
 * themselves live in the notifier, which other code can also record to or undo, so this class
 * remembers a count rather than a step. After steps are undone directly on the notifier,
 * SyncWithStepCount has to be called for the isolation to notice.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Container.h"
#include "scene/rules/IStructureRule.h"
#include "scene/services/IDisplayMode.h"
#include "scene/services/IMaterialVariantService.h"
#include "scene/services/ISceneObjectRegistry.h"
#include "scene/visibility/ActiveStates.h"
#include "scene/visibility/IVisibilityChangeNotifier.h"
#include "scene/visibility/IVisibilityHistory.h"
#include "scene/visibility/LayerMode.h"

namespace velmora {

class VisibilityHistory : public IVisibilityHistory {
 public:
  using Deps = engine::Inject<ISceneObjectRegistry, IVisibilityChangeNotifier, engine::InjectList<IDisplayMode>,
                              IMaterialVariantService, engine::InjectList<IStructureRule>, LayerMode>;
  VisibilityHistory(std::shared_ptr<ISceneObjectRegistry> objects, std::shared_ptr<IVisibilityChangeNotifier> notifier,
                    std::vector<std::shared_ptr<IDisplayMode>> modes,
                    std::shared_ptr<IMaterialVariantService> materials,
                    std::vector<std::shared_ptr<IStructureRule>> rules, std::shared_ptr<LayerMode> layerMode);

  bool IsIsolated() const override { return isolated_; }
  void Isolate(const std::vector<std::shared_ptr<engine::GameObject>>& objects) override;
  void EndIsolation() override;
  void SyncWithStepCount() override;
  bool UndoLastStep() override;
  int Depth() const override { return notifier_->StepCount(); }
  void Reset() override;

  // The objects to keep for an isolation: each object, then what the first
  // matching rule keeps with it, each once.
  std::vector<std::shared_ptr<engine::GameObject>> KeptWith(
      const std::vector<std::shared_ptr<engine::GameObject>>& objects);

 private:
  void RestoreModes();
  IDisplayMode* ChosenMode() const;

  std::shared_ptr<ISceneObjectRegistry> objects_;
  std::shared_ptr<IVisibilityChangeNotifier> notifier_;
  std::vector<std::shared_ptr<IDisplayMode>> modes_;
  std::shared_ptr<IMaterialVariantService> materials_;
  std::vector<std::shared_ptr<IStructureRule>> rules_;
  // Copied once in the constructor, with Hidden for a null pointer, so later changes to the shared
  // value do not reach it.
  LayerMode layerMode_;
  bool isolated_ = false;
  // The notifier's count just after the isolation's own step. EndIsolation leaves it as it is,
  // since it is read only while isolated_ is set.
  int isolationStep_ = 0;
  // Has a value while isolated_ is set; EndIsolation and Reset empty it.
  std::optional<ActiveStates> beforeIsolation_;
};

}  // namespace velmora
