#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "backend/BackendApiClient.h"
#include "backend/CountryLookup.h"
#include "backend/ServerChoice.h"
#include "backend/support/BackendTest.h"
#include "backend/support/SampleRoutes.h"
#include "engine/core/Application.h"
#include "engine/core/Crypto.h"
#include "engine/core/Time.h"

namespace velmora::testing {

// A backend client test of the account side: the sample backend's account
// routes and authorize page (its own account logic over an in-memory
// database) on the local server, and the account client sending there. The
// server's clock is the engine's simulated time when the test starts.
class AccountBackendTest : public BackendTest {
 protected:
  static constexpr const char* kDeviceId = "device-7";

  AccountBackendTest() {
    engine::SystemInfo::SetDeviceIdentifierOverride(std::string(kDeviceId));
    addresses_->PrimaryBaseUrl = addresses_->SecondaryBaseUrl = Server().BaseUrl();
    ServeAccountRoutes(Server(), accounts_);
    SyncServerClock();
  }

  static std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(engine::Time::UtcNow().time_since_epoch()).count();
  }
  void SyncServerClock() { accounts_.SetNowSeconds(NowSeconds()); }

  // A token in the shape of a JSON web token whose claims are `claims`.
  static std::string TokenWithClaims(std::string_view claims) {
    return engine::crypto::Base64UrlEncode(std::string_view(R"({"alg":"none"})")) + "." +
           engine::crypto::Base64UrlEncode(claims) + ".sig";
  }
  // One that expires `seconds` from now on the engine's clock.
  static std::string TokenExpiringIn(std::int64_t seconds) {
    return TokenWithClaims(R"({"exp":)" + std::to_string(NowSeconds() + seconds) + "}");
  }

  TestAccountBackend accounts_;
  std::shared_ptr<BackendAddresses> addresses_ = std::make_shared<BackendAddresses>();
  std::shared_ptr<ServerChoice> servers_ =
      std::make_shared<ServerChoice>(addresses_, std::make_shared<CountryLookup>(log_, addresses_));
  std::shared_ptr<SettingsService> settings_ = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  std::shared_ptr<BackendApiClient> api_ = std::make_shared<BackendApiClient>(http_, settings_, servers_);
};

}  // namespace velmora::testing
