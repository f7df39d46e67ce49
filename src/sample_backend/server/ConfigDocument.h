#pragma once

#include <filesystem>

#include "engine/core/Json.h"
#include "sample_backend/routes/AccountService.h"

namespace velmora::sample_backend {

// The application configuration the server answers (the route adds the
// language asked for): its own name, and the stories, announcements, switches
// and actions of the built-in cards (<assets>/sections/cards.json), whose
// built-in picture references ("sections/pictures/<name>") become the
// server's picture route, so the pictures come from the server as well.
// An update the operator announces is the data folder's update.json, served
// as the "update" block (the version offered, the minimum version below
// which it is mandatory, the link, and the title and text per language).
// Cards or an update file that cannot be read are logged and left out; the
// rest is served. Once the server knows its address, the links to its two
// pages are added.
class ConfigDocument {
 public:
  static constexpr std::string_view kCardsFile = "sections/cards.json";
  static constexpr std::string_view kBuiltInPicturePrefix = "sections/pictures/";
  static constexpr std::string_view kUpdateFile = "update.json";
  static constexpr std::string_view kUpdateBlock = "update";

  static engine::json::Json Build(const std::filesystem::path& assetsDir, const std::filesystem::path& dataDir,
                                  const OperatorLog& log);
  // Adds the links to this server's own pages (terms of use, privacy) to the
  // document's "links" block, for a server reached at `baseUrl`.
  static void AddPageLinks(engine::json::Json& document, std::string_view baseUrl);
};

}  // namespace velmora::sample_backend
