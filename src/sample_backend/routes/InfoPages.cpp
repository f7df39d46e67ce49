/*
 * Builds two fixed HTML pages and the JSON links that lead to them. Route and Links take the paths
 * from the same constants, so a link and its page cannot drift apart. Neither keeps any state.
 */
#include "sample_backend/routes/InfoPages.h"

#include <string>

namespace velmora::sample_backend {
namespace {

// Title and text go into the markup without encoding, so callers must pass text that is already
// valid HTML.
RouteResponse Page(std::string_view title, std::string_view text) {
  std::string html = "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>";
  html += title;
  html += "</title></head>\n<body style=\"font-family: sans-serif; max-width: 40em; margin: 3em auto\">\n<h1>";
  html += title;
  html += "</h1>\n<p>";
  html += text;
  html += "</p>\n</body></html>\n";
  return {200, std::move(html), "text/html; charset=utf-8", {}};
}

}  // namespace

std::optional<RouteResponse> InfoPages::Route(const RouteRequest& request) {
  if (request.method != "GET") return std::nullopt;
  if (request.path == kTermsPath) {
    return Page("Terms of use",
                "This is the sample server of Velmora, for trying the application out on one machine. "
                "Accounts and reports kept here are test data: they stay in the server's data folder and "
                "may be removed at any time.");
  }
  if (request.path == kPrivacyPath) {
    return Page("Privacy",
                "This sample server keeps what the application sends it (accounts, settings it is told, "
                "support reports and usage events) in its own data folder on this machine, and shares "
                "nothing with anyone.");
  }
  return std::nullopt;
}

engine::json::Json InfoPages::Links(std::string_view baseUrl) {
  // Trailing slashes are dropped because both paths begin with one: a base ending in "8080//"
  // gives "8080/pages/terms".
  std::string base(baseUrl);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return engine::json::Json{{std::string(kTermsLinkKey), base + std::string(kTermsPath)},
                            {std::string(kPrivacyLinkKey), base + std::string(kPrivacyPath)}};
}

}  // namespace velmora::sample_backend
