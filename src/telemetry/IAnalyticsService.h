#pragma once

#include <string_view>

namespace velmora {

// Usage analytics: one operation per kind of application event. Callers
// never wait for analytics and never see a result.
//
// The operations listed here are the ones the UI shell and the host helpers
// send; the telemetry subsystem adds the rest in its own declaration order.
class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;

  // A button or another UI action, named by a fixed action word or by the
  // clicked object's name.
  virtual void ReportUiAction(std::string_view action) = 0;
  // A screen was shown (or hidden again), named by its view object's name.
  // A blank name does nothing.
  virtual void ReportScreenShown(std::string_view screenName) = 0;
  // A switch was turned on or off, named by its fixed name. (Ignored unless
  // an implementation reports it.)
  virtual void ReportToggle(std::string_view /*name*/, bool /*isOn*/) {}
};

}  // namespace velmora
