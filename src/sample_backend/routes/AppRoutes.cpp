/*
 * Answers configuration, message and banner requests. RouteAppRequest picks a handler by method
 * and path; the handler touches the shared SampleBackendState only once its checks pass, so a
 * refused request leaves no record. The three POST handlers test the body size before ReadBody
 * parses it, and file the record under the request's clientAddress.
 */
#include "sample_backend/routes/AppRoutes.h"

#include "backend/BackendRoutes.h"
#include "engine/core/Text.h"

namespace velmora::sample_backend {
namespace {

// What a message, a banner query or a banner event may weigh: the records
// the server keeps are small.
constexpr std::size_t kMaxRecordBytes = 16 * 1024;

// A blank body and one that does not parse both come back as nullopt, so the handlers need a
// single test for their 400.
template <class T>
std::optional<T> ReadBody(const RouteRequest& request) {
  if (engine::text::IsBlank(request.body)) return std::nullopt;
  return engine::json::TryDeserialize<T>(request.body);
}

const RouteResponse kTooLarge = RouteResponse::Error(413, "The record is too large");

}  // namespace

RouteResponse HandleAppConfig(const RouteRequest& request, SampleBackendState& state) {
  auto language = request.QueryValue(routes::kConfigLanguageKey);
  if (!language || engine::text::IsBlank(*language)) return RouteResponse::Error(400, "The language is required");
  // Config() returns a copy, so the language written below stays in this answer and does not reach
  // other requests.
  auto document = state.Config();
  document[std::string(routes::kConfigLanguageKey)] = *language;
  return RouteResponse::Json(document.dump());
}

RouteResponse HandleAppMessage(const RouteRequest& request, SampleBackendState& state) {
  // The limit itself still passes: 16384 bytes are read, 16385 get the 413.
  if (request.body.size() > kMaxRecordBytes) return kTooLarge;
  auto message = ReadBody<AppMessage>(request);
  if (!message) return RouteResponse::Error(400, "The body is not a message");
  if (engine::text::IsBlank(message->Subject)) return RouteResponse::Error(400, "The subject is required");
  state.AddMessage(*message, request.clientAddress);
  return RouteResponse::Json(engine::json::Serialize(ApiMessageResponse{true, "Stored"}));
}

RouteResponse HandleBanner(const RouteRequest& request, SampleBackendState& state) {
  if (request.body.size() > kMaxRecordBytes) return kTooLarge;
  auto query = ReadBody<BannerRequest>(request);
  if (!query) return RouteResponse::Error(400, "The body is not a banner query");
  // Kept before the banner is looked up, so queries answered with 204 are recorded too.
  state.AddBannerQuery(*query, request.clientAddress);
  auto banner = state.Banner();
  if (!banner) return RouteResponse::Empty(204);
  return RouteResponse::Json(engine::json::Serialize(*banner));
}

RouteResponse HandleBannerEvent(const RouteRequest& request, SampleBackendState& state) {
  auto token = request.BearerToken();
  // Tested before size and body: a request without a token gets 401 even when its body is also
  // bad.
  if (token.empty()) return RouteResponse::Error(401, "Sign-in required");
  if (request.body.size() > kMaxRecordBytes) return kTooLarge;
  auto event = ReadBody<BannerEvent>(request);
  if (!event) return RouteResponse::Error(400, "The body is not a banner event");
  state.AddBannerEvent({*event, token}, request.clientAddress);
  return RouteResponse::Empty(204);
}

std::optional<RouteResponse> RouteAppRequest(const RouteRequest& request, SampleBackendState& state) {
  const auto& path = request.path;
  if (request.method == "GET" && path == routes::kAppConfigPath) return HandleAppConfig(request, state);
  if (request.method == "POST" && path == routes::kAppMessagePath) return HandleAppMessage(request, state);
  if (request.method == "POST" && path == routes::kBannerPath) return HandleBanner(request, state);
  if (request.method == "POST" && path == routes::kBannerEventPath) return HandleBannerEvent(request, state);
  // Paths match exactly, and a known path with another method also ends here, not in a 405.
  return std::nullopt;
}

}  // namespace velmora::sample_backend
