/*
 * Reads values out of a received request and builds error and redirect answers. The lookups change
 * nothing and report a missing value as nullopt, an empty string or nullptr, so callers test the
 * result.
 */
#include "sample_backend/routes/RouteMessages.h"

#include "backend/BackendRoutes.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"

namespace velmora::sample_backend {

std::optional<std::string> RouteRequest::QueryValue(std::string_view name) const {
  for (const auto& [key, value] : query) {
    // The first of several equal names wins; a name with an empty value gives an empty string, not
    // nullopt.
    if (key == name) return value;
  }
  return std::nullopt;
}

std::string RouteRequest::Header(std::string_view name) const {
  auto found = headers.find(std::string(name));
  return found == headers.end() ? std::string() : found->second;
}

std::string RouteRequest::BearerToken() const {
  auto value = Header(routes::kAuthorizationHeader);
  // The prefix must match letter for letter; a header with only spaces after it gives an empty
  // token, just like a missing one.
  if (!value.starts_with(routes::kBearerPrefix)) return {};
  return engine::text::Trim(std::string_view(value).substr(routes::kBearerPrefix.size()));
}

const RouteRequest::Part* RouteRequest::FindPart(std::string_view name) const {
  for (const auto& part : parts) {
    // Points into parts, so it holds only while the request lives and parts is unchanged.
    if (part.name == name) return &part;
  }
  return nullptr;
}

RouteResponse RouteResponse::Error(int status, std::string_view message) {
  engine::json::OrderedJson body = engine::json::OrderedJson::object();
  // Built as JSON rather than pasted together, so quotes in the message are escaped.
  body[std::string(routes::json::kErrorMessage)] = std::string(message);
  return Json(engine::json::Dump(body), status);
}

RouteResponse RouteResponse::Redirect(std::string location) {
  RouteResponse response{302, "Found", "text/plain", {}};
  response.headers.emplace_back("Location", std::move(location));
  return response;
}

}  // namespace velmora::sample_backend
