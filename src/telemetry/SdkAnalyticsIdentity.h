#pragma once

#include "telemetry/IAnalyticsIdentity.h"

namespace velmora {

// IAnalyticsIdentity over the process-wide analytics bridge.
class SdkAnalyticsIdentity final : public IAnalyticsIdentity {
 public:
  bool IssuesIdentifiers() const override;
  engine::Task<std::optional<std::string>> RequestIdentifierAsync(int timeoutMs) override;
  void ClearProfileId() override;
};

}  // namespace velmora
