#include "root/StandaloneViewerScene.h"

#include "engine/core/GameObject.h"
#include "main_viewer/MainViewerView.h"
#include "ui/navigation/NavigationService.h"
#include "viewer/ISceneObjectRegistry.h"
#include "scene/regions/RegionAnchorRegistry.h"
#include "viewer/camera/CameraPivotService.h"
#include "viewer/camera/OrbitCameraController.h"
#include "viewer/input/InputManager.h"
#include "viewer/picking/DoubleClickDetector.h"
#include "viewer/picking/TapPicker.h"

namespace velmora {

namespace {

// The camera waits in front of the body until the first load frames it.
std::shared_ptr<engine::Camera> AddMainCamera() {
  auto object = engine::GameObject::Create("Main Camera");
  object->SetTag("MainCamera");
  auto camera = object->AddComponent<engine::Camera>();
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(engine::Color(0.11f, 0.12f, 0.14f, 1.0f));
  camera->SetNearClipPlane(0.05f);
  camera->SetFarClipPlane(100.0f);
  object->transform().SetPosition(engine::Vector3(0, 1.0f, 6.0f));
  object->transform().SetForward(engine::Vector3::Back());
  return camera;
}

}  // namespace

std::unique_ptr<StandaloneViewerScene> StandaloneViewerScene::Load(std::string startContentId) {
  std::unique_ptr<StandaloneViewerScene> scene(new StandaloneViewerScene());
  scene->camera_ = AddMainCamera();

  auto viewer = engine::GameObject::Create("Viewer");
  viewer->AddComponent<InputManager>();
  viewer->AddComponent<OrbitCameraController>();
  viewer->AddComponent<CameraPivotService>();
  viewer->AddComponent<TapPicker>();
  viewer->AddComponent<DoubleClickDetector>();
  engine::GameObject::Create("Region Anchors")->AddComponent<RegionAnchorRegistry>();
  auto model = engine::GameObject::Create("Model");

  auto root = engine::GameObject::Create("Stand-alone Viewer");
  auto installer = root->AddComponent<StandaloneViewerInstaller>();
  installer->modelRoot = model->GetTransform();
  scene->loader_ = root->AddComponent<StartupLoader>();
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
  if (!navigation || navigation->History().empty()) return false;
  const auto& top = navigation->History().back().record;
  return std::dynamic_pointer_cast<MainViewerView>(top.view) != nullptr && engine::IsAlive(top.gameObject) &&
         top.gameObject->ActiveInHierarchy();
}

std::size_t StandaloneViewerScene::LoadedStructureCount() {
  std::size_t count = 0;
  for (const auto& structure : container_.Resolve<ISceneObjectRegistry>()->AllStructures()) {
    if (engine::IsAlive(structure)) ++count;
  }
  return count;
}

}  // namespace velmora
