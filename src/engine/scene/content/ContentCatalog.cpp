/*
 * Turns a catalogue document into locations that can be looked up by address or label. Parse reads
 * the packages first, because entries refer to them by name, then checks each entry, resolves its
 * packages and adds it to the index. Locate goes from a key through that index to the locations
 * and filters them by the requested type. A broken package or entry costs only itself and the
 * entries that need it.
 */
#include "engine/scene/content/ContentCatalog.h"

#include <algorithm>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/scene/content/ContentCatalogRecord.h"
#include "engine/scene/content/ContentLoaderRegistry.h"
#include "engine/scene/content/ContentNames.h"
#include "engine/web/Url.h"

namespace engine {

namespace {

void Skip(const std::string& catalog, const std::string& what, const std::string& why) {
  Debug::LogWarning("Content catalogue '" + catalog + "': " + what + " is left out: " + why + ".");
}

// The usable packages of a document, by name.
std::map<std::string, ContentPackage> ReadPackages(const ContentCatalogRecord& record, const std::string& id) {
  std::map<std::string, ContentPackage> packages;
  for (const auto& package : record.Packages) {
    auto what = "package '" + package.Name + "'";
    // The name is checked for duplicates last, against accepted packages only: the first usable
    // listing wins, and a rejected one does not block a later one of the same name.
    if (!content_names::IsSafePackageName(package.Name)) {
      Skip(id, what, "its name is not a plain file name");
    } else if (!url::IsHttpUrl(package.Url)) {
      Skip(id, what, "its address is not an http or https address");
    } else if (!package.Hash.empty() && !content_names::IsSha256Hex(package.Hash)) {
      Skip(id, what, "its hash is not a SHA-256 digest in hex");
    } else if (package.Size < 0) {
      Skip(id, what, "its size is negative");
    } else if (packages.count(package.Name) != 0) {
      Skip(id, what, "the name is listed twice");
    } else {
      // The digest is stored in lower case because it later serves as a folder name and is
      // compared as text.
      packages[package.Name] = ContentPackage{package.Name, package.Url, package.Size, text::ToLower(package.Hash)};
    }
  }
  return packages;
}

}  // namespace

std::shared_ptr<ContentCatalog> ContentCatalog::Parse(std::string_view document, std::string locatorId) {
  auto record = json::Deserialize<ContentCatalogRecord>(document);
  auto catalog = std::make_shared<ContentCatalog>();
  catalog->id_ = std::move(locatorId);
  catalog->version_ = record.Version;
  // The parameter has been moved from by now, so the id is read from the catalogue.
  const auto& id = catalog->id_;
  auto packages = ReadPackages(record, id);

  for (const auto& entry : record.Entries) {
    auto what = "entry '" + entry.Address + "'";
    ResourceLocation location;
    location.PrimaryKey = entry.Address;
    location.InternalId = entry.InternalId;
    // An empty provider counts as local, and lowercasing lets "Remote" match the constant compared
    // below.
    location.ProviderId = text::ToLower(entry.Provider.empty() ? ResourceLocation::kLocalProvider : entry.Provider);
    location.ResourceType = text::ToLower(entry.Type);
    location.LocatorId = id;
    if (text::IsBlank(entry.Address)) {
      Skip(id, what, "it has no address");
      continue;
    }
    if (location.ResourceType.empty()) {
      Skip(id, what, "it has no type");
      continue;
    }
    if (location.ProviderId == ResourceLocation::kLocalProvider) {
      if (!Resources::IsSafePath(entry.InternalId)) {
        Skip(id, what, "its path is empty, absolute or leaves the assets folder");
        continue;
      }
    } else if (location.ProviderId == ResourceLocation::kRemoteProvider) {
      // Package names are matched exactly, case included, and a package rejected above counts as
      // not listed.
      auto own = packages.find(entry.InternalId);
      if (own == packages.end()) {
        Skip(id, what, "its package '" + entry.InternalId + "' is not listed");
        continue;
      }
      // The package that holds the asset comes first, ahead of the entry's further dependencies.
      location.Dependencies.push_back(own->second);
    } else {
      Skip(id, what, "the provider '" + entry.Provider + "' is unknown");
      continue;
    }
    bool dependenciesKnown = true;
    for (const auto& name : entry.Dependencies) {
      auto package = packages.find(name);
      if (package == packages.end()) {
        Skip(id, what, "its dependency '" + name + "' is not listed");
        dependenciesKnown = false;
        break;
      }
      // A package named twice is kept once: InternalId "a.ogg" with dependencies "a.ogg" and
      // "b.ogg" gives "a.ogg", "b.ogg".
      bool listed = std::any_of(location.Dependencies.begin(), location.Dependencies.end(),
                                [&](const ContentPackage& p) { return p.Name == name; });
      if (!listed) location.Dependencies.push_back(package->second);
    }
    // The break above leaves only the inner loop; this drops the entry itself, before anything of
    // it reaches the index.
    if (!dependenciesKnown) continue;
    for (const auto& label : entry.Labels) {
      if (text::IsBlank(label)) continue;
      if (std::find(location.Labels.begin(), location.Labels.end(), label) == location.Labels.end()) {
        location.Labels.push_back(label);
      }
    }
    // The size before the push is the new entry's position. The index stores positions because
    // references into the vector do not survive its growth.
    auto index = catalog->locations_.size();
    catalog->locations_.push_back(std::move(location));
    const auto& added = catalog->locations_.back();
    catalog->Index(added.PrimaryKey, index);
    for (const auto& label : added.Labels) catalog->Index(label, index);
  }
  return catalog;
}

// An empty list means the key is new, so keys_ holds it once, in order of first appearance. A
// label equal to the entry's own address does not list the location twice.
void ContentCatalog::Index(const std::string& key, std::size_t location) {
  auto& list = index_[key];
  if (list.empty()) keys_.push_back(key);
  if (std::find(list.begin(), list.end(), location) == list.end()) list.push_back(location);
}

// Appends to `locations` without clearing it, in document order, so results of several locators
// can be gathered in one list. Entries sharing an address are all returned if their type matches.
// The result is false for an unknown key and also for a known key with no entry of the wanted
// type.
bool ContentCatalog::Locate(std::string_view key, const std::optional<std::type_index>& type,
                            std::vector<ResourceLocation>& locations) const {
  auto it = index_.find(std::string(key));
  if (it == index_.end()) return false;
  bool found = false;
  const auto& loaders = ContentLoaderRegistry::Instance();
  for (auto index : it->second) {
    const auto& location = locations_[index];
    if (!loaders.Matches(location.ResourceType, type)) continue;
    locations.push_back(location);
    found = true;
  }
  return found;
}

}  // namespace engine
