#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

// Base of everything the engine owns: scene objects, their components and
// assets (materials, meshes, textures, text assets). Objects are held by
// std::shared_ptr. Destroying one marks it destroyed (at the end of the frame,
// or at once with DestroyImmediate); every handle that still points at it then
// answers IsDestroyed() — the engine's "this object is gone" test — while the
// memory stays valid until the last handle lets go.
class Object : public std::enable_shared_from_this<Object> {
 public:
  explicit Object(std::string name = {});
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  virtual const std::string& GetName() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }
  std::int64_t GetInstanceID() const { return instanceId_; }
  bool IsDestroyed() const { return destroyed_; }
  // Destroyed, or Destroy was called for the end of this frame (the object
  // still answers until then, but is on its way out).
  bool IsDestroyPending() const { return destroyed_ || destroyQueued_; }

  // Destroys the object at the end of the current frame (after `delaySeconds`
  // of scaled time when given). Destroying a scene object destroys its
  // components and children too. Null and destroyed objects are ignored.
  static void Destroy(const std::shared_ptr<Object>& object, float delaySeconds = 0.0f);
  static void Destroy(Object* object, float delaySeconds = 0.0f);
  // Destroys at once.
  static void DestroyImmediate(Object* object);
  static void DestroyImmediate(const std::shared_ptr<Object>& object) { DestroyImmediate(object.get()); }

  // Copies a scene object and its branch (GameObject::Instantiate).
  static std::shared_ptr<GameObject> Instantiate(const GameObject& original, Transform* parent = nullptr,
                                                 bool instantiateInWorldSpace = false);

 protected:
  // Does the destruction itself; derived objects run their lifecycle here and
  // end by calling MarkDestroyed.
  virtual void DestroyNow();
  void MarkDestroyed() { destroyed_ = true; }

 private:
  friend class Runtime;
  std::string name_;
  std::int64_t instanceId_;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
};

// The engine's implicit "object exists" test: not null and not destroyed.
template <class T>
bool IsAlive(const std::shared_ptr<T>& object) {
  return object && !object->IsDestroyed();
}
template <class T>
bool IsAlive(const T* object) {
  return object && !object->IsDestroyed();
}
template <class T>
bool IsAlive(const std::weak_ptr<T>& object) {
  auto locked = object.lock();
  return locked && !locked->IsDestroyed();
}

// shared_ptr to a derived object from its `this`.
template <class T>
std::shared_ptr<T> SharedFrom(T* object) {
  return object ? std::static_pointer_cast<T>(object->shared_from_this()) : nullptr;
}
template <class T>
std::shared_ptr<const T> SharedFrom(const T* object) {
  return object ? std::static_pointer_cast<const T>(object->shared_from_this()) : nullptr;
}

}  // namespace engine
