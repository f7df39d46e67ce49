#pragma once

#include <memory>
#include <string_view>

#include "engine/core/GameObject.h"

namespace velmora::learning {

// Scene objects of the loaded model by key (ordinal, case-sensitive).
class IKeyedObjectRegistry {
 public:
  virtual ~IKeyedObjectRegistry() = default;

  virtual std::shared_ptr<engine::GameObject> Get(std::string_view key) = 0;
  // Ignored for an empty key or a missing object; replaces an earlier entry.
  virtual void Register(std::string_view key, const std::shared_ptr<engine::GameObject>& object) = 0;
  // True only when this very object was registered under the key.
  virtual bool Unregister(std::string_view key, const std::shared_ptr<engine::GameObject>& object) = 0;
  virtual void Clear() = 0;
};

}  // namespace velmora::learning
