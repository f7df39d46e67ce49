#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/content/IResourceLocator.h"

namespace engine {

// One content catalogue: the entries the content system can load, by
// address and label. The document is JSON (names match ignoring case):
//
//   {
//     "Version": "2026.1",
//     "Packages": [
//       { "Name": "narration_en.ogg", "Url": "https://cdn.example/narration_en.ogg",
//         "Size": 81234, "Hash": "<SHA-256 of the file, hex>" }
//     ],
//     "Entries": [
//       { "Address": "ui/logo", "Labels": ["branding"], "Type": "texture",
//         "Provider": "local", "InternalId": "content/logo.png" },
//       { "Address": "heart_voice_en", "Labels": ["voice_en"], "Type": "audio",
//         "Provider": "remote", "InternalId": "narration_en.ogg" }
//     ]
//   }
//
// - Type: the loader's type word ("text", "texture", "audio", "prefab").
// - Provider "local" (the default): InternalId is the file's path with its
//   extension below the assets folder, or below the build's generated folder.
//   Provider "remote": InternalId names the package that holds the asset;
//   the package is downloaded into the cache before the asset loads.
// - Dependencies: names of further packages an entry needs in the cache.
//
// Outside input: package names become cache folder names and must be plain
// (ContentNames::IsSafePackageName), addresses must be http(s), digests hex,
// local paths relative without "..". An entry or package that breaks a rule
// is left out with a warning that names it; the rest of the catalogue stays
// usable.
class ContentCatalog : public IResourceLocator {
 public:
  // A document that is not JSON or not shaped as a catalogue throws
  // json::JsonParseError.
  static std::shared_ptr<ContentCatalog> Parse(std::string_view document, std::string locatorId);

  const std::string& LocatorId() const override { return id_; }
  std::vector<std::string> Keys() const override { return keys_; }
  bool Locate(std::string_view key, const std::optional<std::type_index>& type,
              std::vector<ResourceLocation>& locations) const override;

  const std::string& Version() const { return version_; }
  const std::vector<ResourceLocation>& Locations() const { return locations_; }

 private:
  void Index(const std::string& key, std::size_t location);

  std::string id_;
  std::string version_;
  std::vector<ResourceLocation> locations_;
  std::unordered_map<std::string, std::vector<std::size_t>> index_;
  std::vector<std::string> keys_;
};

}  // namespace engine
