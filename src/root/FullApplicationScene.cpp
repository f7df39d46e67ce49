#include "root/FullApplicationScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "root/ViewerSceneObjects.h"
#include "ui/navigation/NavigationService.h"
#include "viewer/pins/PlacementListComponent.h"

namespace velmora {

std::unique_ptr<FullApplicationScene> FullApplicationScene::Load() {
  std::unique_ptr<FullApplicationScene> scene(new FullApplicationScene());
  auto objects = ViewerSceneObjects::Create();
  scene->camera_ = objects.camera;

  auto audio = engine::GameObject::Create("Template Audio");
  // The structures' pins: the scene's placement component (the built-in pin list).
  objects.model->AddComponent<PlacementListComponent>();
  auto root = engine::GameObject::Create("Application");
  auto installer = root->AddComponent<AppInstaller>();
  installer->modelRoot = objects.model->GetTransform();
  installer->templateAudioSource = audio->AddComponent<engine::AudioSource>();
  scene->launcher_ = root->AddComponent<AppLauncher>();

  installer->InstallBindings(*scene->container_);
  scene->container_->CreateNonLazy();
  return scene;
}

FullApplicationScene::~FullApplicationScene() {
  // The scene ends: the launch and the start-up's background work stop while
  // the container still stands (a request they leave running would end
  // later, with the runtime, into services whose container is gone), then
  // the screens go, so that no presenter keeps the services (and through
  // them the navigation) alive after the container.
  if (launcher_) launcher_->Stop();
  if (auto orchestrator = container_->TryResolve<StartupOrchestrator>()) orchestrator->Shutdown();
  if (container_->HasBinding<INavigationService>()) {
    if (auto navigation = std::dynamic_pointer_cast<NavigationService>(container_->Resolve<INavigationService>())) {
      navigation->DisposeAll();
    }
  }
  if (engine::Runtime::HasCurrent()) {
    auto keep = std::make_shared<std::unique_ptr<engine::Container>>(std::move(container_));
    engine::Runtime::Current().Quitting().Add([keep] { keep->reset(); });
  }
}

std::string FullApplicationScene::ShownScreenName() {
  auto navigation = std::dynamic_pointer_cast<NavigationService>(container_->Resolve<INavigationService>());
  if (!navigation || navigation->History().empty()) return {};
  const auto& top = navigation->History().back().record;
  if (!top.registration || !engine::IsAlive(top.gameObject) || !top.gameObject->ActiveInHierarchy()) return {};
  return top.registration->Name();
}

}  // namespace velmora
