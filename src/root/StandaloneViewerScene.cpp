/*
 * Builds the viewer's objects, container and start-up loader in one call, and takes the screens
 * down before the container goes. Load puts the installer and the loader on one game object, fills
 * in their inputs, installs the bindings and then has the container make its non-lazy objects. The
 * queries resolve their services from that container at the time of the call, so they reflect the
 * current screen history and registry.
 */
#include "root/StandaloneViewerScene.h"

#include "engine/core/GameObject.h"
#include "main_viewer/MainViewerView.h"
#include "ui/navigation/NavigationService.h"
#include "root/ViewerSceneObjects.h"
#include "scene/services/ISceneObjectRegistry.h"

namespace velmora {

std::unique_ptr<StandaloneViewerScene> StandaloneViewerScene::Load(std::string startContentId) {
  std::unique_ptr<StandaloneViewerScene> scene(new StandaloneViewerScene());
  auto objects = ViewerSceneObjects::Create();
  scene->camera_ = objects.camera;
  auto model = objects.model;

  auto root = engine::GameObject::Create("Stand-alone Viewer");
  auto installer = root->AddComponent<StandaloneViewerInstaller>();
  installer->modelRoot = model->GetTransform();
  scene->loader_ = root->AddComponent<StartupLoader>();
  // Set before the bindings are installed, so that objects made by CreateNonLazy find the start id
  // in place.
  scene->loader_->SetStartContentId(std::move(startContentId));

  installer->InstallBindings(scene->container_);
  scene->container_.CreateNonLazy();
  return scene;
}

StandaloneViewerScene::~StandaloneViewerScene() {
  // The scene ends: its screens go first, so that no presenter keeps the
  // services (and through them the navigation) alive after the container.
  if (!container_.HasBinding<INavigationService>()) return;
  if (auto navigation = std::dynamic_pointer_cast<NavigationService>(container_.Resolve<INavigationService>())) {
    navigation->DisposeAll();
  }
}

bool StandaloneViewerScene::IsMainViewerShown() {
  auto navigation = std::dynamic_pointer_cast<NavigationService>(container_.Resolve<INavigationService>());
  // The last history entry counts as the open screen.
  if (!navigation || navigation->History().empty()) return false;
  const auto& top = navigation->History().back().record;
  return std::dynamic_pointer_cast<MainViewerView>(top.view) != nullptr && engine::IsAlive(top.gameObject) &&
         top.gameObject->ActiveInHierarchy();
}

std::size_t StandaloneViewerScene::LoadedStructureCount() {
  std::size_t count = 0;
  for (const auto& structure : container_.Resolve<ISceneObjectRegistry>()->AllStructures()) {
    // Structures whose object was destroyed are left out of the count.
    if (engine::IsAlive(structure)) ++count;
  }
  return count;
}

}  // namespace velmora
