#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/BackendRecords.h"
#include "engine/core/Json.h"

namespace velmora::sample_backend {

// What the sample backend serves and what it received. The routes run on the
// server's threads, so every member is reached under the lock.
class SampleBackendState {
 public:
  SampleBackendState();

  // The configuration document; the route adds the language asked for.
  void SetConfig(engine::json::Json document);
  engine::json::Json Config() const;

  // The banner offered to every banner query; none answers 204.
  void SetBanner(std::optional<BannerResponse> banner);
  std::optional<BannerResponse> Banner() const;

  void AddMessage(AppMessage message);
  std::vector<AppMessage> Messages() const;
  void AddBannerQuery(BannerRequest query);
  std::vector<BannerRequest> BannerQueries() const;

  struct ReceivedBannerEvent {
    BannerEvent event;
    std::string bearerToken;
  };
  void AddBannerEvent(ReceivedBannerEvent event);
  std::vector<ReceivedBannerEvent> BannerEvents() const;

 private:
  mutable std::mutex mutex_;
  engine::json::Json config_;
  std::optional<BannerResponse> banner_;
  std::vector<AppMessage> messages_;
  std::vector<BannerRequest> bannerQueries_;
  std::vector<ReceivedBannerEvent> bannerEvents_;
};

}  // namespace velmora::sample_backend
