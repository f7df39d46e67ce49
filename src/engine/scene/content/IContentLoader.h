#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Object.h"
#include "engine/scene/content/ResourceLocation.h"

namespace engine {

// Turns the file of one catalogue entry into an engine asset. Each loader
// serves one type word of the catalogue ("texture") and makes one engine
// type (Texture2D); the content system registers the built-in ones and
// others join through ContentSystem::RegisterLoader. Loaders run on the main
// thread and must not throw for bad files: they return null and say why.
class IContentLoader {
 public:
  virtual ~IContentLoader() = default;

  // The catalogue's type word, lower case.
  virtual const std::string& TypeName() const = 0;
  // The engine type Load returns.
  virtual std::type_index AssetType() const = 0;
  // Loads the asset stored in `file` (a local asset or a cached package),
  // named `name`; null with the reason in `error` when it cannot.
  virtual std::shared_ptr<Object> Load(const ResourceLocation& location, const std::filesystem::path& file,
                                       const std::string& name, std::string& error) = 0;

  // A loader whose slow part (reading and decoding the file) needs no engine
  // object splits Load in two: Read may run on a worker thread, beside other
  // reads, and returns the step that makes the asset on the main thread
  // (null with the reason in `error`, as Load). Read must not throw, log or
  // touch engine objects. Loaders that answer false here only have Load.
  using FinishStep = std::function<std::shared_ptr<Object>(std::string& error)>;
  virtual bool ReadsOffMainThread() const { return false; }
  virtual FinishStep Read(const ResourceLocation& location, const std::filesystem::path& file,
                          const std::string& name) {
    (void)location, (void)file, (void)name;
    return nullptr;
  }
};

}  // namespace engine
