/*
 * Builds the camera, the viewer object with its components, the region anchors and an empty model
 * root. Create hands back only the camera and the model root. Each call makes a new set without
 * looking for an existing one.
 */
#include "root/ViewerSceneObjects.h"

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
  // Geometry nearer than 0.05 or farther than 100 units is clipped, so model scale and camera
  // distance have to stay within that range.
  camera->SetNearClipPlane(0.05f);
  camera->SetFarClipPlane(100.0f);
  object->transform().SetPosition(engine::Vector3(0, 1.0f, 6.0f));
  object->transform().SetForward(engine::Vector3::Back());
  return camera;
}

}  // namespace

ViewerSceneObjects ViewerSceneObjects::Create() {
  ViewerSceneObjects objects;
  objects.camera = AddMainCamera();
  auto viewer = engine::GameObject::Create("Viewer");
  viewer->AddComponent<InputManager>();
  viewer->AddComponent<OrbitCameraController>();
  viewer->AddComponent<CameraPivotService>();
  viewer->AddComponent<TapPicker>();
  viewer->AddComponent<DoubleClickDetector>();
  engine::GameObject::Create("Region Anchors")->AddComponent<RegionAnchorRegistry>();
  // Gets no component here; callers receive it through the model field.
  objects.model = engine::GameObject::Create("Model");
  return objects;
}

}  // namespace velmora
