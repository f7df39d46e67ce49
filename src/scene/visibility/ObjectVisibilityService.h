/*
 * Hides structures and shows them all again, taking the model's objects from the registry and
 * reporting through the notifier. Both Hide overloads end in the list form, so one call makes at
 * most one undo step however many objects it hides.
 */
#pragma once

#include "engine/core/Container.h"
#include "scene/services/ISceneObjectRegistry.h"
#include "scene/visibility/IObjectVisibilityService.h"
#include "scene/visibility/IVisibilityChangeNotifier.h"

namespace velmora {

class ObjectVisibilityService : public IObjectVisibilityService {
 public:
  using Deps = engine::Inject<ISceneObjectRegistry, IVisibilityChangeNotifier>;
  ObjectVisibilityService(std::shared_ptr<ISceneObjectRegistry> objects,
                          std::shared_ptr<IVisibilityChangeNotifier> notifier)
      : objects_(std::move(objects)), notifier_(std::move(notifier)) {}

  void Hide(const std::shared_ptr<engine::GameObject>& object) override;
  void Hide(const std::vector<std::shared_ptr<engine::GameObject>>& objects) override;
  void ShowAll() override;

 private:
  std::shared_ptr<ISceneObjectRegistry> objects_;
  std::shared_ptr<IVisibilityChangeNotifier> notifier_;
};

}  // namespace velmora
