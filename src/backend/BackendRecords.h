#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "backend/BackendRoutes.h"
#include "engine/core/JsonRecord.h"

// The JSON records the client and the server-side routes exchange. Property
// names come from BackendRoutes.h; members are written in the listed order.
namespace velmora {

// The platform name that requests of this build carry.
inline constexpr std::string_view kPlatformName = "linux";

// The reply of the message operations: a success flag and a text.
struct ApiMessageResponse {
  bool Success = false;
  std::string Message;
  bool operator==(const ApiMessageResponse&) const = default;
};
VELMORA_JSON_RECORD(ApiMessageResponse, (Success, routes::json::kSuccess), (Message, routes::json::kMessage))

// An event the application reports to the backend (what the user did with a
// story, for example). The client completes the blank fields before sending.
struct AppMessage {
  std::string Subject;
  // The subject's version; at least 1.
  std::int32_t Version = 1;
  std::string DeviceId;
  std::string Platform;
  std::string AppVersion;
  std::string Event;
  bool operator==(const AppMessage&) const = default;
};
VELMORA_JSON_RECORD(AppMessage, (Subject, routes::json::kSubject), (Version, routes::json::kVersion),
                    (DeviceId, routes::json::kDeviceId), (Platform, routes::json::kPlatform),
                    (AppVersion, routes::json::kAppVersion), (Event, routes::json::kEvent))

// The banner query.
struct BannerRequest {
  std::string Platform;
  double AppVersionNumber = 0;
  // The last banner recorded as shown; 0 for none.
  std::int32_t LastBannerId = 0;
  std::string DeviceId;
  bool operator==(const BannerRequest&) const = default;
};
VELMORA_JSON_RECORD(BannerRequest, (Platform, routes::json::kPlatform),
                    (AppVersionNumber, routes::json::kAppVersionNumber), (LastBannerId, routes::json::kLastBannerId),
                    (DeviceId, routes::json::kDeviceId))

// The banner to show at start-up (also built by the host for a due update).
struct BannerResponse {
  // A decimal integer for banners of the banner service.
  std::string Id;
  std::string Title;
  std::string Text;
  std::string AppVersion;
  // Opened at once, in place of the start screen (for the update banner: the
  // update is mandatory).
  bool ShowFirst = false;
  // Has a close button and is shown once (for the update banner: optional).
  bool Closable = false;
  bool HasAction = false;
  // The action button's caption; blank: the banner screen's own.
  std::string ActionText;
  // A link or an in-app target; blank: no action button.
  std::string ActionUrl;
  bool operator==(const BannerResponse&) const = default;
};
VELMORA_JSON_RECORD(BannerResponse, (Id, routes::json::kId), (Title, routes::json::kTitle), (Text, routes::json::kText),
                    (AppVersion, routes::json::kAppVersion), (ShowFirst, routes::json::kShowFirst),
                    (Closable, routes::json::kClosable), (HasAction, routes::json::kHasAction),
                    (ActionText, routes::json::kActionText), (ActionUrl, routes::json::kActionUrl))

// What the user did with a banner.
struct BannerEvent {
  std::int32_t BannerId = 0;
  std::string Event;
  std::string Platform;
  bool operator==(const BannerEvent&) const = default;
};
VELMORA_JSON_RECORD(BannerEvent, (BannerId, routes::json::kBannerId), (Event, routes::json::kEvent),
                    (Platform, routes::json::kPlatform))

}  // namespace velmora
