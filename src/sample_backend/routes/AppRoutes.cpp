#include "sample_backend/routes/AppRoutes.h"

#include "backend/BackendRoutes.h"
#include "engine/core/Text.h"

namespace velmora::sample_backend {
namespace {

template <class T>
std::optional<T> ReadBody(const RouteRequest& request) {
  if (engine::text::IsBlank(request.body)) return std::nullopt;
  return engine::json::TryDeserialize<T>(request.body);
}

}  // namespace

RouteResponse HandleAppConfig(const RouteRequest& request, SampleBackendState& state) {
  auto language = request.QueryValue(routes::kConfigLanguageKey);
  if (!language || engine::text::IsBlank(*language)) return RouteResponse::Error(400, "The language is required");
  auto document = state.Config();
  document[std::string(routes::kConfigLanguageKey)] = *language;
  return RouteResponse::Json(document.dump());
}

RouteResponse HandleAppMessage(const RouteRequest& request, SampleBackendState& state) {
  auto message = ReadBody<AppMessage>(request);
  if (!message) return RouteResponse::Error(400, "The body is not a message");
  if (engine::text::IsBlank(message->Subject)) return RouteResponse::Error(400, "The subject is required");
  state.AddMessage(*message);
  return RouteResponse::Json(engine::json::Serialize(ApiMessageResponse{true, "Stored"}));
}

RouteResponse HandleBanner(const RouteRequest& request, SampleBackendState& state) {
  auto query = ReadBody<BannerRequest>(request);
  if (!query) return RouteResponse::Error(400, "The body is not a banner query");
  state.AddBannerQuery(*query);
  auto banner = state.Banner();
  if (!banner) return RouteResponse::Empty(204);
  return RouteResponse::Json(engine::json::Serialize(*banner));
}

RouteResponse HandleBannerEvent(const RouteRequest& request, SampleBackendState& state) {
  auto token = request.BearerToken();
  if (token.empty()) return RouteResponse::Error(401, "Sign-in required");
  auto event = ReadBody<BannerEvent>(request);
  if (!event) return RouteResponse::Error(400, "The body is not a banner event");
  state.AddBannerEvent({*event, token});
  return RouteResponse::Empty(204);
}

std::optional<RouteResponse> RouteAppRequest(const RouteRequest& request, SampleBackendState& state) {
  const auto& path = request.path;
  if (request.method == "GET" && path == routes::kAppConfigPath) return HandleAppConfig(request, state);
  if (request.method == "POST" && path == routes::kAppMessagePath) return HandleAppMessage(request, state);
  if (request.method == "POST" && path == routes::kBannerPath) return HandleBanner(request, state);
  if (request.method == "POST" && path == routes::kBannerEventPath) return HandleBannerEvent(request, state);
  return std::nullopt;
}

}  // namespace velmora::sample_backend
