/*
 * Gives objects their instance ids and routes destruction: Destroy queues the object with the
 * runtime, or destroys it at once when there is none, and DestroyImmediate runs the virtual
 * DestroyNow.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
std::atomic<std::int64_t> nextInstanceId{1};
}

Object::Object(std::string name) : name_(std::move(name)), instanceId_(nextInstanceId++) {}

Object::~Object() = default;

void Object::Destroy(const std::shared_ptr<Object>& object, float delaySeconds) {
  Destroy(object.get(), delaySeconds);
}

void Object::Destroy(Object* object, float delaySeconds) {
  if (!object || object->destroyed_ || object->destroyQueued_) return;
  if (!Runtime::HasCurrent()) {
    DestroyImmediate(object);
    return;
  }
  Runtime::Current().QueueDestroy(object->shared_from_this(), delaySeconds);
  // A delayed request leaves the flag clear, so a later Destroy without a delay can still queue
  // the object for an earlier end.
  if (delaySeconds <= 0.0f) object->destroyQueued_ = true;
}

void Object::DestroyImmediate(Object* object) {
  if (!object || object->destroyed_) return;
  // Keeps the object's memory valid until DestroyNow returns, even if that drops the last other
  // owner.
  auto keep = object->shared_from_this();
  object->DestroyNow();
}

void Object::DestroyNow() { MarkDestroyed(); }

std::shared_ptr<GameObject> Object::Instantiate(const GameObject& original, Transform* parent,
                                                bool instantiateInWorldSpace) {
  return GameObject::Instantiate(original, parent, instantiateInWorldSpace);
}

}  // namespace engine
