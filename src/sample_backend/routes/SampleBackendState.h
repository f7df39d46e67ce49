#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/BackendRecords.h"
#include "engine/core/Json.h"

namespace velmora::sample_backend {

// What the sample backend serves and what it received. The routes run on the
// server's threads, so every member is reached under the lock. What it
// received is kept for a look (the tests read it), within bounds: the
// latest kMaxKept of each kind, of which a client (a network address) may
// hold kMaxKeptPerClient; older records give way.
class SampleBackendState {
 public:
  static constexpr std::size_t kMaxKept = 500;
  static constexpr std::size_t kMaxKeptPerClient = 50;

  SampleBackendState();

  // The configuration document; the route adds the language asked for.
  void SetConfig(engine::json::Json document);
  engine::json::Json Config() const;

  // The banner offered to every banner query; none answers 204.
  void SetBanner(std::optional<BannerResponse> banner);
  std::optional<BannerResponse> Banner() const;

  void AddMessage(AppMessage message, std::string_view client = {});
  std::vector<AppMessage> Messages() const;
  void AddBannerQuery(BannerRequest query, std::string_view client = {});
  std::vector<BannerRequest> BannerQueries() const;

  struct ReceivedBannerEvent {
    BannerEvent event;
    std::string bearerToken;
  };
  void AddBannerEvent(ReceivedBannerEvent event, std::string_view client = {});
  std::vector<ReceivedBannerEvent> BannerEvents() const;

 private:
  // Records of one kind, oldest first, each with the client it came from.
  template <class T>
  struct Kept {
    std::deque<std::pair<std::string, T>> records;
    void Add(T record, std::string_view client);
    std::vector<T> All() const;
  };

  mutable std::mutex mutex_;
  engine::json::Json config_;
  std::optional<BannerResponse> banner_;
  Kept<AppMessage> messages_;
  Kept<BannerRequest> bannerQueries_;
  Kept<ReceivedBannerEvent> bannerEvents_;
};

}  // namespace velmora::sample_backend
