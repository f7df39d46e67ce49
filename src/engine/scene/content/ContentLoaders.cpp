/*
 * Makes the loaders that turn a file on disk into an engine object. Text, textures and audio go
 * through FunctionLoader, which wraps one function that does the whole load in a single call.
 * Models go through PrefabLoader, which splits the work into Read and a finish step that Read
 * returns; its Load runs the two in a row. The `error` string is handed down to carry the reason
 * when no object results.
 */
#include "engine/scene/content/ContentLoaders.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/TextAsset.h"
#include "engine/scene/AudioDecoder.h"
#include "engine/scene/GltfLoader.h"
#include "engine/scene/ImageCodec.h"

namespace engine::content_loaders {

namespace {

// A loader made of a type word and a function producing T.
template <class T>
class FunctionLoader : public IContentLoader {
 public:
  using LoadFunction = std::function<std::shared_ptr<T>(const std::filesystem::path&, const std::string&, std::string&)>;

  FunctionLoader(std::string typeName, LoadFunction load) : typeName_(std::move(typeName)), load_(std::move(load)) {}

  const std::string& TypeName() const override { return typeName_; }
  std::type_index AssetType() const override { return typeid(T); }
  std::shared_ptr<Object> Load(const ResourceLocation&, const std::filesystem::path& file, const std::string& name,
                               std::string& error) override {
    return load_(file, name, error);
  }

 private:
  std::string typeName_;
  LoadFunction load_;
};

}  // namespace

std::shared_ptr<IContentLoader> Text() {
  return std::make_shared<FunctionLoader<TextAsset>>(
      "text", [](const std::filesystem::path& file, const std::string& name, std::string& error) {
        auto text = files::ReadAllText(file);
        if (!text) {
          error = "Cannot read " + file.string();
          // A typed null pointer, because both returns of the lambda must have the same type for
          // its return type to be deduced.
          return std::shared_ptr<TextAsset>();
        }
        return std::make_shared<TextAsset>(name, std::move(*text));
      });
}

std::shared_ptr<IContentLoader> Texture() {
  return std::make_shared<FunctionLoader<Texture2D>>(
      "texture", [](const std::filesystem::path& file, const std::string& name, std::string& error) {
        // Content textures are pictures for the screen (the gallery's).
        ImageDecodeOptions options;
        options.name = name;
        options.pixelBudget = ImageCodec::kScreenPixelBudget;
        return ImageCodec::DecodeFile(file, options, &error);
      });
}

std::shared_ptr<IContentLoader> Audio() {
  return std::make_shared<FunctionLoader<AudioClip>>(
      "audio", [](const std::filesystem::path& file, const std::string& name, std::string& error) {
        auto clip = AudioDecoder::DecodeFile(file, &error);
        // The decoder is not given the name, so it is set here, and only on a clip that exists.
        if (clip) clip->SetName(name);
        return clip;
      });
}

// Models: read and converted off the main thread, made into prefabs on it.
class PrefabLoader : public IContentLoader {
 public:
  const std::string& TypeName() const override { return typeName_; }
  // Qualified, because the plain name Prefab means the factory function within this namespace.
  std::type_index AssetType() const override { return typeid(engine::Prefab); }

  std::shared_ptr<Object> Load(const ResourceLocation& location, const std::filesystem::path& file,
                               const std::string& name, std::string& error) override {
    return Read(location, file, name)(error);
  }

  bool ReadsOffMainThread() const override { return true; }
  FinishStep Read(const ResourceLocation&, const std::filesystem::path& file, const std::string&) override {
    // Held through a shared_ptr, so that a copy of the finish step copies a pointer and not the
    // model that was read.
    auto read = std::make_shared<GltfReadResult>(GltfLoader::ReadFile(file, Options()));
    return [read, file](std::string& error) -> std::shared_ptr<Object> {
      // Moves the read result out, so a finish step is good for one call.
      auto result = GltfLoader::Build(std::move(*read), Options());
      if (!result) {
        error = result.error;
        return nullptr;
      }
      // Warnings do not fail the load; the prefab is returned all the same.
      if (!result.warnings.empty()) Debug::LogWarning("The model " + file.string() + ": " + result.warnings);
      return result.prefab;
    };
  }

 private:
  static GltfLoadOptions Options() {
    GltfLoadOptions options;
    options.addMeshColliders = true;
    return options;
  }

  std::string typeName_ = "prefab";
};

std::shared_ptr<IContentLoader> Prefab() { return std::make_shared<PrefabLoader>(); }

std::vector<std::shared_ptr<IContentLoader>> BuiltIn() { return {Text(), Texture(), Audio(), Prefab()}; }

}  // namespace engine::content_loaders
