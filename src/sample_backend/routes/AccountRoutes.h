#pragma once

#include <optional>

#include "sample_backend/routes/AccountBackendState.h"
#include "sample_backend/routes/RouteMessages.h"

// The backend's account routes and the identity provider's authorize page,
// as plain functions from a request to an answer over the account state.
//
// - Tokens: sign-in and the code exchanges answer {"tokens": {...},
//   "is_new_user": ...}; the refresh answers the pair itself and uses the
//   refresh token up (an unknown one is 401).
// - The authorize page issues a code for the redirect address and the PKCE
//   challenge (S256 only) and redirects the browser there with the state
//   unchanged; an exchange needs the same redirect address and the verifier
//   of that challenge (400 "invalid_grant" otherwise).
// - Authorised routes answer 401 without a current access token.
namespace velmora::sample_backend {

RouteResponse HandleAuthorize(const RouteRequest& request, AccountBackendState& state);
RouteResponse HandleCodeExchange(const RouteRequest& request, AccountBackendState& state, bool newUserFlag);
RouteResponse HandleSignIn(const RouteRequest& request, AccountBackendState& state);
RouteResponse HandleRefresh(const RouteRequest& request, AccountBackendState& state);
RouteResponse HandleSignOut(const RouteRequest& request, AccountBackendState& state);
RouteResponse HandleRegistration(const RouteRequest& request, AccountBackendState& state, bool withCode);
RouteResponse HandleCodeRequest(const RouteRequest& request, AccountBackendState& state);
RouteResponse HandleDevice(const RouteRequest& request, AccountBackendState& state);

// The route for the request's verb and path; none when no account route serves it.
std::optional<RouteResponse> RouteAccountRequest(const RouteRequest& request, AccountBackendState& state);

}  // namespace velmora::sample_backend
