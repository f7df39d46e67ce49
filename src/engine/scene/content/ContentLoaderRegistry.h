#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/content/IContentLoader.h"

namespace engine {

// The loaders of the process, by the catalogue's type word. Starts with the
// built-in loaders (content_loaders::BuiltIn). Main thread only.
class ContentLoaderRegistry {
 public:
  static ContentLoaderRegistry& Instance();

  // Adds a loader, replacing the one of the same type word.
  void Register(std::shared_ptr<IContentLoader> loader);
  std::shared_ptr<IContentLoader> Find(std::string_view typeName) const;
  std::vector<std::string> TypeNames() const;
  // The type word of the loader that makes `type`; empty for Object and for
  // types no loader makes.
  std::string TypeNameFor(std::type_index type) const;

  // Whether an entry of `typeName` answers a request for `type`: any entry
  // answers when no type (or Object) is asked for; otherwise only entries
  // whose loader makes exactly that type.
  bool Matches(std::string_view typeName, const std::optional<std::type_index>& type) const;

 private:
  ContentLoaderRegistry();
  std::vector<std::shared_ptr<IContentLoader>> loaders_;
};

}  // namespace engine
