/*
 * Passes each identity call straight to the process-wide AnalyticsSdkBridge; the object holds no
 * state of its own, so every instance reaches the same bridge.
 */
#include "telemetry/SdkAnalyticsIdentity.h"

#include "telemetry/AnalyticsSdkBridge.h"

namespace velmora {

bool SdkAnalyticsIdentity::IssuesIdentifiers() const { return AnalyticsSdkBridge::IssuesAnalyticsIdentifier(); }

engine::Task<std::optional<std::string>> SdkAnalyticsIdentity::RequestIdentifierAsync(int timeoutMs) {
  return AnalyticsSdkBridge::RequestAnalyticsIdentifierAsync(timeoutMs);
}

void SdkAnalyticsIdentity::ClearProfileId() { AnalyticsSdkBridge::ClearProfileId(); }

}  // namespace velmora
