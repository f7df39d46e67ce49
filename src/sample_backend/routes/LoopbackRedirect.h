#pragma once

#include <string_view>

namespace velmora::sample_backend {

// Whether a browser sign-in may send its code to the address: an http
// address of this machine (engine::url::IsLoopbackAddress: 127.0.0.1,
// localhost or [::1]), any port from 1, no user information and no fragment, and nothing a header or a
// page could be broken out of with (spaces, control characters, quotes,
// angle brackets, back slashes).
bool IsLoopbackRedirect(std::string_view uri);

// Whether the text is a PKCE S256 code challenge: the URL-safe Base64 of a
// SHA-256 hash, 43 characters without padding.
bool IsS256Challenge(std::string_view challenge);

}  // namespace velmora::sample_backend
