#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/BackendAddresses.h"
#include "engine/core/Container.h"
#include "engine/core/Task.h"

namespace velmora {

class ILogService;

// Asks three public IP-geolocation services, one after the other, for the
// device's country, and keeps the first answer for the rest of the process.
// A service that cannot be reached, answers with an error status, sends
// something that is not its JSON reply (a captive portal, a rate-limit page)
// or names no country gives no code, and the next one is asked.
class CountryLookup : public std::enable_shared_from_this<CountryLookup> {
 public:
  using Deps = engine::Inject<ILogService, BackendAddresses>;

  CountryLookup(std::shared_ptr<ILogService> log, std::shared_ptr<BackendAddresses> addresses);

  static constexpr int kDefaultTimeoutSeconds = 5;
  // The second service reports success with this status value.
  static constexpr std::string_view kSecondServiceSuccess = "true";

  // The code as the service sent it (not normalised), or none. Sends nothing
  // once a code was found, nothing while the device is offline, and nothing
  // to a service whose address is unset.
  engine::Task<std::optional<std::string>> GetCountryCodeAsync();
  const std::optional<std::string>& LookedUpCountryCode() const { return lookedUp_; }
  // Whether any lookup service is configured.
  bool IsConfigured() const;
  // The looked-up code equals the primary country code, ignoring case.
  bool IsLookedUpCountryPrimary() const;
  void ClearLookedUpCountry() { lookedUp_.reset(); }

  // Tests shorten the time-out to see it pass.
  void SetTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds; }
  int TimeoutSeconds() const { return timeoutSeconds_; }

 private:
  engine::Task<std::optional<std::string>> LookupAsync(std::size_t service);

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<BackendAddresses> addresses_;
  std::optional<std::string> lookedUp_;
  int timeoutSeconds_ = kDefaultTimeoutSeconds;
};

}  // namespace velmora
