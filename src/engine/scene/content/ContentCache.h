#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/content/ResourceLocation.h"

namespace engine {

// The content system's folder: downloaded packages and the remote catalogue.
//
//   <root>/packages/<package name>/<version>/<package name>
//   <root>/catalog/remote.json, remote.hash
//
// A package's version is its digest (or, without one, a digest of its
// address), so a package whose catalogue entry changes is downloaded anew
// while the old file stays until the new one is in place. Files appear only
// complete: downloads land beside their place and are moved in after they
// were checked.
class ContentCache {
 public:
  explicit ContentCache(std::filesystem::path root = {});

  const std::filesystem::path& Root() const { return root_; }

  std::filesystem::path PackageFile(const ContentPackage& package) const;
  // Where a download of the package is written before it is checked.
  std::filesystem::path StagingFile(const ContentPackage& package) const;
  bool IsCached(const ContentPackage& package) const;
  // Checks a finished download against the package's digest and moves it
  // into place; then removes the package's other versions. On failure the
  // download is removed and `error` says why.
  bool Commit(const ContentPackage& package, std::string& error) const;
  // Removes a download that will not be committed.
  void Discard(const ContentPackage& package) const;

  // The cached remote catalogue and its digest; empty when there is none.
  std::optional<std::string> ReadRemoteCatalog() const;
  std::optional<std::string> ReadRemoteCatalogHash() const;
  // Writes both atomically (document first, digest last).
  bool StoreRemoteCatalog(std::string_view document, std::string_view hash, std::string& error) const;

 private:
  std::filesystem::path PackageFolder(const ContentPackage& package) const;
  std::filesystem::path root_;
};

}  // namespace engine
