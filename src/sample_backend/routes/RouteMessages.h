#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/web/HttpHeaders.h"

namespace velmora::sample_backend {

// One request as a backend route sees it, whatever server received it.
struct RouteRequest {
  std::string method;
  // Without the query.
  std::string path;
  // Unescaped, in order.
  std::vector<std::pair<std::string, std::string>> query;
  engine::HttpHeaders headers;
  // Empty for multipart bodies: see parts.
  std::string body;
  // The fields and files of a multipart/form-data body.
  struct Part {
    std::string name;
    // Empty for a text field.
    std::string fileName;
    std::string content;
  };
  std::vector<Part> parts;
  // The address the request came from (the HTTP server's peer); limits per
  // client count by it. Empty when no network is involved, and for a peer on
  // this machine's loopback (all of them share one address, so no limit per
  // client may count by it).
  std::string clientAddress = {};

  std::optional<std::string> QueryValue(std::string_view name) const;
  // Empty when missing.
  std::string Header(std::string_view name) const;
  // The token of an "Authorization: Bearer <token>" header; empty without one.
  std::string BearerToken() const;
  const Part* FindPart(std::string_view name) const;
};

// A route's answer.
struct RouteResponse {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  // Further headers (a redirect's Location).
  std::vector<std::pair<std::string, std::string>> headers;

  static RouteResponse Json(std::string body, int status = 200) { return {status, std::move(body), "application/json", {}}; }
  static RouteResponse Empty(int status) { return {status, {}, "text/plain", {}}; }
  // An error in the backend's error-body shape: {"message": text}.
  static RouteResponse Error(int status, std::string_view message);
  // A 302 to the address.
  static RouteResponse Redirect(std::string location);
};

}  // namespace velmora::sample_backend
