#pragma once

#include <string_view>

// The routes of this server that the shared routes header does not name.
namespace velmora::sample_backend::paths {

// Lesson and media files of the built-in content, by their relative path.
inline constexpr std::string_view kContentFilesPath = "/api/content/files/";
// The pictures of the built-in cards (<assets>/sections/pictures), by file name.
inline constexpr std::string_view kSectionPicturesPath = "/api/sections/pictures/";
// Analytics event lines (one JSON object a line).
inline constexpr std::string_view kAnalyticsEventsPath = "/api/analytics/events";
// One answer in the forms the three country lookup services give.
inline constexpr std::string_view kCountryLookupPath = "/geo";

}  // namespace velmora::sample_backend::paths
