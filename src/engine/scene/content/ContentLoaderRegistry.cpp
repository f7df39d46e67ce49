/*
 * Keeps the loaders in a plain list that is searched from the front for every lookup. The list is
 * filled with the built-in loaders when Instance() is first called, and Register changes it
 * afterwards. Its order matters when two loaders make the same type: TypeNameFor gives the word of
 * the one that comes first.
 */
#include "engine/scene/content/ContentLoaderRegistry.h"

#include <algorithm>

#include "engine/scene/content/ContentLoaders.h"

namespace engine {

ContentLoaderRegistry& ContentLoaderRegistry::Instance() {
  static ContentLoaderRegistry registry;
  return registry;
}

ContentLoaderRegistry::ContentLoaderRegistry() : loaders_(content_loaders::BuiltIn()) {}

void ContentLoaderRegistry::Register(std::shared_ptr<IContentLoader> loader) {
  if (!loader) return;
  auto same = [&](const auto& existing) { return existing->TypeName() == loader->TypeName(); };
  auto it = std::find_if(loaders_.begin(), loaders_.end(), same);
  // Replacing in place keeps the position in the list, and code that still holds the old loader's
  // shared_ptr can go on using it.
  if (it != loaders_.end()) {
    *it = std::move(loader);
  } else {
    loaders_.push_back(std::move(loader));
  }
}

std::shared_ptr<IContentLoader> ContentLoaderRegistry::Find(std::string_view typeName) const {
  for (const auto& loader : loaders_) {
    if (loader->TypeName() == typeName) return loader;
  }
  return nullptr;
}

std::vector<std::string> ContentLoaderRegistry::TypeNames() const {
  std::vector<std::string> names;
  for (const auto& loader : loaders_) names.push_back(loader->TypeName());
  return names;
}

std::string ContentLoaderRegistry::TypeNameFor(std::type_index type) const {
  for (const auto& loader : loaders_) {
    if (loader->AssetType() == type) return loader->TypeName();
  }
  return {};
}

bool ContentLoaderRegistry::Matches(std::string_view typeName, const std::optional<std::type_index>& type) const {
  if (!type || *type == std::type_index(typeid(Object))) return true;
  auto loader = Find(typeName);
  return loader && loader->AssetType() == *type;
}

}  // namespace engine
