#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Json.h"
#include "sample_backend/routes/RouteMessages.h"

namespace velmora::sample_backend {

// The two plain pages the application's profile links to, the terms of use
// and the privacy notice of this sample server, and the configuration's
// links to them.
class InfoPages {
 public:
  static constexpr std::string_view kTermsPath = "/pages/terms";
  static constexpr std::string_view kPrivacyPath = "/pages/privacy";
  // The configuration's link keys of the two pages.
  static constexpr std::string_view kTermsLinkKey = "terms";
  static constexpr std::string_view kPrivacyLinkKey = "privacy";

  // The page a GET asks for; none for another path or method.
  static std::optional<RouteResponse> Route(const RouteRequest& request);
  // The two links, for a server reached at `baseUrl` ("http://host:port").
  static engine::json::Json Links(std::string_view baseUrl);
};

}  // namespace velmora::sample_backend
