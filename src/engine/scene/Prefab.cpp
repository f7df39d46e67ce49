/*
 * Keeps a captured tree of objects as a template, builds new objects from it and lists the assets
 * it refers to. Instantiate works on a copy of the template, so the stored root keeps its name and
 * active flag. The listing methods share one recursive walk that visits a node before its
 * children.
 */
#include "engine/scene/Prefab.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/scene/MeshCollider.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/Renderer.h"

namespace engine {

namespace {

template <class Visit>
void Walk(const GameObject::Template& node, Visit&& visit) {
  visit(node);
  for (const auto& child : node.children) Walk(child, visit);
}

template <class T>
void AddOnce(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
  // Skips null and keeps the order of first appearance; the search is linear in the list's length.
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

Prefab::Prefab(std::string name, GameObject::Template root) : Object(std::move(name)), root_(std::move(root)) {}

std::shared_ptr<Prefab> Prefab::FromGameObject(const GameObject& object) {
  return std::make_shared<Prefab>(object.GetName(), GameObject::Template::Capture(object));
}

std::shared_ptr<GameObject> Prefab::Instantiate(Transform* parent, bool instantiateInWorldSpace) const {
  GameObject::Template source = root_;
  source.name += "(Clone)";
  // The copy is built inactive and takes the template's own flag only at the end, once its parent
  // is set.
  source.activeSelf = false;
  // For world space the object is built without a parent and attached afterwards; with a null
  // parent it stays without one.
  auto copy = GameObject::Build(source, instantiateInWorldSpace ? nullptr : parent);
  if (instantiateInWorldSpace && parent) copy->transform().SetParent(parent, true);
  copy->SetActive(root_.activeSelf);
  return copy;
}

std::vector<std::shared_ptr<Mesh>> Prefab::Meshes() const {
  std::vector<std::shared_ptr<Mesh>> meshes;
  Walk(root_, [&](const GameObject::Template& node) {
    for (const auto& component : node.components) {
      // A mesh used by both a filter and a collider is listed once.
      if (auto filter = std::dynamic_pointer_cast<MeshFilter>(component)) AddOnce(meshes, filter->GetSharedMesh());
      if (auto collider = std::dynamic_pointer_cast<MeshCollider>(component)) {
        AddOnce(meshes, collider->GetSharedMesh());
      }
    }
  });
  return meshes;
}

std::vector<std::shared_ptr<Material>> Prefab::Materials() const {
  std::vector<std::shared_ptr<Material>> materials;
  Walk(root_, [&](const GameObject::Template& node) {
    for (const auto& component : node.components) {
      if (auto renderer = std::dynamic_pointer_cast<Renderer>(component)) {
        for (const auto& material : renderer->GetSharedMaterials()) AddOnce(materials, material);
      }
    }
  });
  return materials;
}

int Prefab::ObjectCount() const {
  int count = 0;
  // The root counts too, so a prefab without children gives 1.
  Walk(root_, [&](const GameObject::Template&) { ++count; });
  return count;
}

}  // namespace engine
