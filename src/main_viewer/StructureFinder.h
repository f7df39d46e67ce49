#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Container.h"
#include "main_viewer/IStructureFinder.h"
#include "scene/packages/IContentPackages.h"
#include "scene/services/ISoundPlayer.h"
#include "scene/structures/IStructureObjectList.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora {

// Finds structure objects of the loaded model by their engine name (ignoring
// case, first in the structure list's order), selects them through the
// selection service, and while enabled passes selection changes on as
// StructureSelected: a cleared selection also stops the last structure's
// sound, and each newly selected object goes to the content packages (which
// play its sounds).
class StructureFinder : public IStructureFinder {
 public:
  using Deps = engine::Inject<ISceneFacade, ISoundPlayer, IContentPackages, IStructureObjectList>;
  StructureFinder(std::shared_ptr<ISceneFacade> scene, std::shared_ptr<ISoundPlayer> sounds,
                  std::shared_ptr<IContentPackages> packages, std::shared_ptr<IStructureObjectList> structures);

  engine::Event<std::shared_ptr<engine::GameObject>>& StructureSelected() override { return structureSelected_; }
  void Enable() override;
  void Disable() override;
  bool SelectByName(std::string_view name, bool focus) override;
  std::shared_ptr<engine::GameObject> FindByName(std::string_view name) override;

  bool IsEnabled() const { return subscribed_; }

 private:
  void OnSelectionChanged(const std::shared_ptr<engine::GameObject>& object);

  std::shared_ptr<ISceneFacade> scene_;
  std::shared_ptr<ISoundPlayer> sounds_;
  std::shared_ptr<IContentPackages> packages_;
  std::shared_ptr<IStructureObjectList> structures_;
  engine::Event<std::shared_ptr<engine::GameObject>> structureSelected_;
  engine::EventSubscription selectionChanged_;
  engine::EventSubscription objectSelected_;
  bool subscribed_ = false;
};

}  // namespace velmora
