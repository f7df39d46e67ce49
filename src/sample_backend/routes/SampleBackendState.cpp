#include "sample_backend/routes/SampleBackendState.h"

namespace velmora::sample_backend {

SampleBackendState::SampleBackendState() : config_(engine::json::Json::object()) {}

void SampleBackendState::SetConfig(engine::json::Json document) {
  std::lock_guard lock(mutex_);
  config_ = std::move(document);
}

engine::json::Json SampleBackendState::Config() const {
  std::lock_guard lock(mutex_);
  return config_;
}

void SampleBackendState::SetBanner(std::optional<BannerResponse> banner) {
  std::lock_guard lock(mutex_);
  banner_ = std::move(banner);
}

std::optional<BannerResponse> SampleBackendState::Banner() const {
  std::lock_guard lock(mutex_);
  return banner_;
}

void SampleBackendState::AddMessage(AppMessage message) {
  std::lock_guard lock(mutex_);
  messages_.push_back(std::move(message));
}

std::vector<AppMessage> SampleBackendState::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

void SampleBackendState::AddBannerQuery(BannerRequest query) {
  std::lock_guard lock(mutex_);
  bannerQueries_.push_back(std::move(query));
}

std::vector<BannerRequest> SampleBackendState::BannerQueries() const {
  std::lock_guard lock(mutex_);
  return bannerQueries_;
}

void SampleBackendState::AddBannerEvent(ReceivedBannerEvent event) {
  std::lock_guard lock(mutex_);
  bannerEvents_.push_back(std::move(event));
}

std::vector<SampleBackendState::ReceivedBannerEvent> SampleBackendState::BannerEvents() const {
  std::lock_guard lock(mutex_);
  return bannerEvents_;
}

}  // namespace velmora::sample_backend
