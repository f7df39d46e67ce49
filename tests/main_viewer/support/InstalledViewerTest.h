#pragma once

#include <memory>
#include <string>

#include "root/SceneServicesInstaller.h"
#include "root/ViewerServicesInstaller.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/scene/Camera.h"
#include "main_viewer/support/ViewerViewTest.h"
#include "scene/loading/ISceneLoader.h"
#include "scene/regions/RegionAnchorRegistry.h"
#include "scene/support/SampleModel.h"
#include "scene/support/SceneDoubles.h"
#include "support/EngineTest.h"
#include "ui/localization/LocalizationService.h"
#include "viewer/camera/CameraPivotService.h"
#include "viewer/camera/OrbitCameraController.h"
#include "viewer/facade/ISceneFacade.h"
#include "viewer/input/InputManager.h"
#include "viewer/picking/DoubleClickDetector.h"
#include "viewer/picking/TapPicker.h"
#include "viewer/pins/PlacementListComponent.h"
#include "viewer/support/ViewerDoubles.h"

namespace velmora::testing {

// The scene and viewer services as the composition roots install them, over
// the generated sample model, with the main viewer's services on top:
// recording stand-ins only for analytics, the sounds, navigation, the
// device and the model's registry; the application's localization service.
class InstalledViewerTest : public EngineTest {
 protected:
  InstalledViewerTest() {
    container_.Bind<ILogService>().FromInstance(log_);
    container_.Bind<IAnalyticsService>().FromInstance(analytics_);
    container_.Bind<ISoundPlayer>().FromInstance(sounds_);
    container_.Bind<INavigationService>().FromInstance(navigation_);
    container_.Bind<IDeviceProfile>().FromInstance(device_);
    container_.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
    container_.Bind<ISettingsService>().To<SettingsService>().AsSingle();
    container_.Bind<ILocalizationService>().To<LocalizationService>().AsSingle();
    // The scene's components: a camera in front of the body and the viewer's input.
    auto scene = engine::GameObject::Create("Scene");
    scene->AddComponent<RegionAnchorRegistry>();
    scene->AddComponent<PlacementListComponent>();
    auto camera = scene->AddComponent<engine::Camera>();
    scene->SetTag("MainCamera");
    camera->GetTransform()->SetPositionAndRotation({0, 1.55f, 5}, engine::Quaternion::LookRotation({0, 0, -1}));
    auto viewer = engine::GameObject::Create("Viewer");
    viewer->AddComponent<InputManager>();
    viewer->AddComponent<OrbitCameraController>();
    viewer->AddComponent<CameraPivotService>();
    viewer->AddComponent<TapPicker>();
    viewer->AddComponent<DoubleClickDetector>();
    auto root = engine::GameObject::Create("Model");
    SceneServicesInstaller(container_, SceneInstallerSettings::WithBuiltInTexts(root->GetTransform()))
        .InstallBindings();
    ViewerServicesInstaller(container_).InstallBindings();
  }

  // Loads content through the installed scene loader.
  bool Load(const std::string& contentId) {
    auto task = Scene().Loading().Loader()->LoadAsync(SceneOpenRequest(contentId, {}, false, false, false), {});
    if (!Until([&] { return task.IsCompleted(); })) return false;
    return task.IsCompletedSuccessfully();
  }
  // A loaded structure by its name (null when it is not loaded).
  std::shared_ptr<engine::GameObject> Structure(const std::string& name) {
    for (const auto& object : container_.Resolve<ISceneObjectRegistry>()->AllStructures()) {
      if (engine::IsAlive(object) && object->GetName() == name) return object;
    }
    return nullptr;
  }
  ISceneFacade& Scene() { return *container_.Resolve<ISceneFacade>(); }
  ISettingsService& Settings() { return *container_.Resolve<ISettingsService>(); }
  const std::string& ContentId() { return Scene().Model().KeyState()->ContentId(); }

  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<ViewerAnalytics> analytics_ = std::make_shared<ViewerAnalytics>();
  std::shared_ptr<RecordingSounds> sounds_ = std::make_shared<RecordingSounds>();
  std::shared_ptr<RecordingNavigation> navigation_ = std::make_shared<RecordingNavigation>();
  std::shared_ptr<FixedDeviceProfile> device_ = std::make_shared<FixedDeviceProfile>(false, false);
  engine::Container container_;
};

}  // namespace velmora::testing
