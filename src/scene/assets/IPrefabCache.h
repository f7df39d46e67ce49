/*
 * Keeps loaded templates in a hash map and shares ownership of them with its readers, so a
 * template that Set replaces lives on while a reader still holds it. Keys match by exact text,
 * case included.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene/Prefab.h"

namespace velmora {

// Loaded scene object templates by key.
class IPrefabCache {
 public:
  virtual ~IPrefabCache() = default;
  virtual bool Contains(std::string_view key) const = 0;
  virtual std::shared_ptr<engine::Prefab> Get(std::string_view key) const = 0;
  virtual void Set(std::string_view key, std::shared_ptr<engine::Prefab> prefab) = 0;
};

class PrefabCache : public IPrefabCache {
 public:
  bool Contains(std::string_view key) const override { return prefabs_.contains(std::string(key)); }
  std::shared_ptr<engine::Prefab> Get(std::string_view key) const override {
    auto found = prefabs_.find(std::string(key));
    // Null stands for a missing key, but a stored null pointer reads the same way; only Contains
    // tells the two apart.
    return found == prefabs_.end() ? nullptr : found->second;
  }
  void Set(std::string_view key, std::shared_ptr<engine::Prefab> prefab) override {
    prefabs_.insert_or_assign(std::string(key), std::move(prefab));
  }

 private:
  std::unordered_map<std::string, std::shared_ptr<engine::Prefab>> prefabs_;
};

}  // namespace velmora
