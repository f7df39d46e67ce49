/*
 * Builds the sample model from its manifest, measures it and sets up a camera that frames it. The
 * box from RendererBounds is what AddFramingCamera expects, so the model has to be loaded before
 * the camera is placed.
 */
#include "engine/desktop/SampleScene.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GltfLoader.h"
#include "engine/scene/Renderer.h"

namespace engine::sample_scene {

std::shared_ptr<GameObject> LoadModel(std::string& error) {
  auto folder = Runtime::Current().GeneratedAssetsPath() / "models";
  std::ifstream in(folder / "manifest.json");
  if (!in) {
    error = "The sample model is missing: no " + (folder / "manifest.json").string();
    return nullptr;
  }
  // With exceptions switched off, broken JSON comes back as a discarded value, which the next
  // check turns into an error text.
  auto manifest = nlohmann::json::parse(in, nullptr, false);
  if (manifest.is_discarded() || !manifest.contains("parts") || !manifest["parts"].is_array()) {
    error = "The sample model's manifest cannot be read: " + (folder / "manifest.json").string();
    return nullptr;
  }
  auto model = GameObject::Create("Model");
  for (const auto& part : manifest["parts"]) {
    if (!part.contains("file") || !part["file"].is_string()) continue;
    auto file = Runtime::Current().GeneratedAssetsPath() / part["file"].get<std::string>();
    auto loaded = GltfLoader::LoadFile(file, {.addMeshColliders = true});
    if (!loaded) {
      error = "The sample model's part " + file.string() + " cannot be loaded: " + loaded.error;
      // One bad part fails the whole load, so the parts already attached are destroyed with their
      // root.
      Object::DestroyImmediate(model);
      return nullptr;
    }
    loaded.prefab->Instantiate(&model->transform());
  }
  return model;
}

Bounds RendererBounds(const GameObject& root) {
  bool any = false;
  Bounds all;
  for (const auto& renderer : root.GetComponentsInChildren<Renderer>()) {
    Bounds bounds = renderer->GetBounds();
    if (any) {
      all.Encapsulate(bounds);
    } else {
      // The first box replaces the default one, whose own extent would otherwise count towards the
      // result.
      all = bounds;
      any = true;
    }
  }
  return any ? all : Bounds(root.transform().GetPosition(), Vector3::Zero());
}

std::shared_ptr<Camera> AddFramingCamera(const Bounds& bounds, Color background) {
  auto object = GameObject::Create("Main Camera");
  object->SetTag("MainCamera");
  auto camera = object->AddComponent<Camera>();
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(background);
  float halfFov = camera->GetFieldOfView() * 0.5f * 3.14159265f / 180.0f;
  // Half the height the view must span: the box's own, or its half width divided by the aspect if
  // that is larger. Half extents 4 x 1 at aspect 2 need 2.
  float halfHeight = std::max(bounds.extents.y, bounds.extents.x / std::max(camera->GetAspect(), 0.1f));
  // The margin is 15 percent, and the box's half depth is added because its front face lies that
  // much nearer to the camera.
  float distance = halfHeight * 1.15f / std::tan(halfFov) + bounds.extents.z;
  camera->SetNearClipPlane(std::max(0.01f, distance * 0.02f));
  camera->SetFarClipPlane(distance * 4.0f + bounds.extents.z * 2.0f);
  object->transform().SetPosition(bounds.center + Vector3(0, 0, distance));
  object->transform().SetForward(Vector3::Back());
  return camera;
}

}  // namespace engine::sample_scene
