#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sample_backend/routes/RouteMessages.h"

// The bodies the HTTP layer takes apart before a route sees them.
namespace velmora::sample_backend::bodies {

enum class DecodeResult { Done, TooLarge, Malformed };

// A gzip body unpacked into `out`, at most `maxBytes` of it (TooLarge as soon
// as it would be more).
DecodeResult InflateGzip(std::string_view body, std::size_t maxBytes, std::string& out);

// The fields and files of a multipart/form-data body, by the boundary of its
// content type; none for a body that is not one, or holds more than
// `maxParts` parts.
std::optional<std::vector<RouteRequest::Part>> ParseMultipart(std::string_view body, std::string_view contentType,
                                                              std::size_t maxParts = 64);

}  // namespace velmora::sample_backend::bodies
