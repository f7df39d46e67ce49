#pragma once

#include "app/analytics/IAnalyticsService.h"

namespace velmora {

// Analytics that ignore every event (the stand-alone viewer, tests).
class NullAnalyticsService final : public IAnalyticsService {
 public:
  void ReportUiAction(std::string_view) override {}
  void ReportScreenShown(std::string_view) override {}
};

}  // namespace velmora
