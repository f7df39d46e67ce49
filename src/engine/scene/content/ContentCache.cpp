/*
 * Maps packages to files below one root folder and lets finished downloads in. A download is
 * written to the staging path; Commit then checks and renames it, or Discard removes it. The
 * object holds nothing but the root, so what counts as cached is decided by the files on disk at
 * the time of the call.
 */
#include "engine/scene/content/ContentCache.h"

#include <system_error>

#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/Text.h"

namespace engine {

namespace {

std::string Version(const ContentPackage& package) {
  // Without a digest the folder name depends on the address alone: a new address gives a new
  // folder, changed content under the same address does not.
  if (!package.Hash.empty()) return package.Hash;
  return "url-" + crypto::Sha256Hex(std::string_view(package.Url)).substr(0, 32);
}

}  // namespace

ContentCache::ContentCache(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path ContentCache::PackageFolder(const ContentPackage& package) const {
  return root_ / "packages" / package.Name;
}

std::filesystem::path ContentCache::PackageFile(const ContentPackage& package) const {
  return PackageFolder(package) / Version(package) / package.Name;
}

std::filesystem::path ContentCache::StagingFile(const ContentPackage& package) const {
  auto file = PackageFile(package);
  // Appends to the file name instead of adding a folder, so "a.ogg" becomes "a.ogg.download",
  // which IsCached does not take for the package.
  file += ".download";
  return file;
}

bool ContentCache::IsCached(const ContentPackage& package) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(PackageFile(package), ec);
}

bool ContentCache::Commit(const ContentPackage& package, std::string& error) const {
  auto staged = StagingFile(package);
  if (!package.Hash.empty()) {
    auto bytes = files::ReadAllBytes(staged);
    if (!bytes) {
      error = "the download of package '" + package.Name + "' cannot be read back";
      Discard(package);
      return false;
    }
    // The comparison is case-sensitive; ContentCatalog lowercases digests when it reads them.
    if (crypto::Sha256Hex(crypto::ByteView(*bytes)) != package.Hash) {
      error = "package '" + package.Name + "' does not match its SHA-256 digest";
      Discard(package);
      return false;
    }
  }
  std::error_code ec;
  // Both names are in the same version folder, so this is a plain rename and the final name never
  // shows a half-written file.
  std::filesystem::rename(staged, PackageFile(package), ec);
  if (ec) {
    error = "cannot move package '" + package.Name + "' into the cache: " + ec.message();
    Discard(package);
    return false;
  }
  // Older versions of the package are no longer listed anywhere.
  auto keep = PackageFile(package).parent_path().filename();
  for (const auto& version : std::filesystem::directory_iterator(PackageFolder(package), ec)) {
    if (version.path().filename() != keep) std::filesystem::remove_all(version.path(), ec);
  }
  return true;
}

void ContentCache::Discard(const ContentPackage& package) const {
  std::error_code ec;
  std::filesystem::remove(StagingFile(package), ec);
  auto folder = PackageFile(package).parent_path();
  // The folder goes only when empty, which spares a committed file; for a missing folder is_empty
  // reports false and nothing happens.
  if (std::filesystem::is_empty(folder, ec)) std::filesystem::remove(folder, ec);
}

std::optional<std::string> ContentCache::ReadRemoteCatalog() const {
  return files::ReadAllText(root_ / "catalog" / "remote.json");
}

std::optional<std::string> ContentCache::ReadRemoteCatalogHash() const {
  auto hash = files::ReadAllText(root_ / "catalog" / "remote.hash");
  if (!hash) return std::nullopt;
  return text::Trim(*hash);
}

bool ContentCache::StoreRemoteCatalog(std::string_view document, std::string_view hash, std::string& error) const {
  // If the document cannot be written, the digest is not touched and still belongs to the old
  // document.
  return files::WriteAtomically(root_ / "catalog" / "remote.json", document, &error) &&
         files::WriteAtomically(root_ / "catalog" / "remote.hash", hash, &error);
}

}  // namespace engine
