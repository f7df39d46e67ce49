#pragma once

#include <filesystem>
#include <string>

namespace engine {

// How the content system finds its catalogues and where it keeps downloads.
// Read when the content system initialises.
struct ContentSettings {
  // Resource path of the built-in catalogue. The assets folder's and the
  // generated folder's catalogue are both used when both exist (in that
  // order).
  std::string builtInCatalogPath = "content/catalog";
  // Address of a remote catalogue (empty: none). Beside it the server keeps
  // the SHA-256 digest of the document in hex, at the same address with the
  // file extension replaced by ".hash" unless remoteCatalogHashUrl is set.
  std::string remoteCatalogUrl;
  std::string remoteCatalogHashUrl;
  // Downloaded packages and the remote catalogue (empty: the "content"
  // folder in the persistent data folder).
  std::filesystem::path cacheFolder;
  // Whole-exchange time-outs in seconds (0: none). Packages may be large, so
  // their downloads have none unless one is set.
  int catalogTimeoutSeconds = 30;
  int packageTimeoutSeconds = 0;
};

}  // namespace engine
