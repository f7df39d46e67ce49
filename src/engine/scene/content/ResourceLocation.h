#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A file the content system downloads into its cache: one asset's data, or
// anything an asset needs beside it.
struct ContentPackage {
  // Names the package in its catalogue and its folder in the cache.
  std::string Name;
  // Absolute http or https address.
  std::string Url;
  // Bytes as the catalogue declares them (0: unknown); download sizes and
  // progress count these.
  std::int64_t Size = 0;
  // SHA-256 of the file in hex; when given, a download that does not match
  // fails, and a new digest in an updated catalogue means a new download.
  std::string Hash;
};

// Where one asset of a catalogue is and how it is loaded.
struct ResourceLocation {
  // The entry's address.
  std::string PrimaryKey;
  // Local: the file's path below the assets (or generated) folder, with its
  // extension. Remote: the name of the package that holds the asset.
  std::string InternalId;
  // kLocalProvider or kRemoteProvider.
  std::string ProviderId;
  // The catalogue's type word: "text", "texture", "audio", "prefab", ...
  std::string ResourceType;
  std::vector<std::string> Labels;
  // Packages that must be in the cache before the asset loads; a remote
  // asset's own package comes first.
  std::vector<ContentPackage> Dependencies;
  // The catalogue that lists the entry.
  std::string LocatorId;

  static constexpr const char* kLocalProvider = "local";
  static constexpr const char* kRemoteProvider = "remote";
};

}  // namespace engine
