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
// Cards that cannot be read are logged and left out; the rest is served.
// Once the server knows its address, the links to its two pages are added.
class ConfigDocument {
 public:
  static constexpr std::string_view kCardsFile = "sections/cards.json";
  static constexpr std::string_view kBuiltInPicturePrefix = "sections/pictures/";

  static engine::json::Json Build(const std::filesystem::path& assetsDir, const OperatorLog& log);
  // Adds the links to this server's own pages (terms of use, privacy) to the
  // document's "links" block, for a server reached at `baseUrl`.
  static void AddPageLinks(engine::json::Json& document, std::string_view baseUrl);
};

}  // namespace velmora::sample_backend
