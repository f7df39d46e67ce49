/*
 * Holds shared references to objects under exact-case keys; an object that is no longer alive
 * reads as absent, though its entry stays until replaced or cleared.
 */
#pragma once

#include <map>
#include <string>

#include "learning/IKeyedObjectRegistry.h"

namespace velmora::learning {

// The keyed objects of the loaded model, in memory.
class KeyedObjectRegistry final : public IKeyedObjectRegistry {
 public:
  std::shared_ptr<engine::GameObject> Get(std::string_view key) override {
    auto found = objects_.find(key);
    if (found == objects_.end() || !engine::IsAlive(found->second)) return nullptr;
    return found->second;
  }
  void Register(std::string_view key, const std::shared_ptr<engine::GameObject>& object) override {
    if (key.empty() || !engine::IsAlive(object)) return;
    objects_[std::string(key)] = object;
  }
  // Removes the entry only while it still holds this very object, so a late call for a replaced
  // object leaves its successor registered.
  bool Unregister(std::string_view key, const std::shared_ptr<engine::GameObject>& object) override {
    if (key.empty() || !engine::IsAlive(object)) return false;
    auto found = objects_.find(key);
    if (found == objects_.end() || found->second != object) return false;
    objects_.erase(found);
    return true;
  }
  void Clear() override { objects_.clear(); }

 private:
  // std::less<> lets find take a string_view directly.
  std::map<std::string, std::shared_ptr<engine::GameObject>, std::less<>> objects_;
};

}  // namespace velmora::learning
