#pragma once

#include <optional>

#include "sample_backend/routes/RouteMessages.h"
#include "sample_backend/routes/SampleBackendState.h"

// The backend's application and banner routes, as plain functions from a
// request to an answer over the shared state.
namespace velmora::sample_backend {

// GET configuration: the state's document with the language asked for; 400
// without a language.
RouteResponse HandleAppConfig(const RouteRequest& request, SampleBackendState& state);
// POST message: stored; 400 for a body that is no message or has no subject.
RouteResponse HandleAppMessage(const RouteRequest& request, SampleBackendState& state);
// POST banner query: the state's banner, or 204 without one.
RouteResponse HandleBanner(const RouteRequest& request, SampleBackendState& state);
// POST banner event: stored with its bearer token (204); 401 without a token.
RouteResponse HandleBannerEvent(const RouteRequest& request, SampleBackendState& state);

// The route for the request's verb and path; none when no route serves it.
std::optional<RouteResponse> RouteAppRequest(const RouteRequest& request, SampleBackendState& state);

}  // namespace velmora::sample_backend
