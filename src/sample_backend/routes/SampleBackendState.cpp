/*
 * Keeps the configuration, the banner and three bounded lists of received records behind one
 * mutex. The public methods take the lock and then work on the members or on a Kept list, which
 * has no lock of its own. Readers return copies, so callers can use the result after the lock is
 * released while other threads go on writing.
 */
#include "sample_backend/routes/SampleBackendState.h"

#include <algorithm>

namespace velmora::sample_backend {

// A client at its limit loses its own oldest record; the oldest of the whole list goes only when a
// client below its limit meets a full list. Each call removes at most one record and adds one, so
// the list stays within kMaxKept.
template <class T>
void SampleBackendState::Kept<T>::Add(T record, std::string_view client) {
  auto fromClient = std::count_if(records.begin(), records.end(), [&](const auto& kept) { return kept.first == client; });
  if (static_cast<std::size_t>(fromClient) >= kMaxKeptPerClient) {
    // The client has at least 50 records here, so the search finds one and erase gets a valid
    // iterator.
    records.erase(std::find_if(records.begin(), records.end(), [&](const auto& kept) { return kept.first == client; }));
  } else if (records.size() >= kMaxKept) {
    records.pop_front();
  }
  records.emplace_back(std::string(client), std::move(record));
}

template <class T>
std::vector<T> SampleBackendState::Kept<T>::All() const {
  std::vector<T> all;
  all.reserve(records.size());
  for (const auto& kept : records) all.push_back(kept.second);
  return all;
}

// An empty object, not null, so Config() gives an object before any SetConfig.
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

void SampleBackendState::AddMessage(AppMessage message, std::string_view client) {
  std::lock_guard lock(mutex_);
  messages_.Add(std::move(message), client);
}

std::vector<AppMessage> SampleBackendState::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_.All();
}

void SampleBackendState::AddBannerQuery(BannerRequest query, std::string_view client) {
  std::lock_guard lock(mutex_);
  bannerQueries_.Add(std::move(query), client);
}

std::vector<BannerRequest> SampleBackendState::BannerQueries() const {
  std::lock_guard lock(mutex_);
  return bannerQueries_.All();
}

void SampleBackendState::AddBannerEvent(ReceivedBannerEvent event, std::string_view client) {
  std::lock_guard lock(mutex_);
  bannerEvents_.Add(std::move(event), client);
}

std::vector<SampleBackendState::ReceivedBannerEvent> SampleBackendState::BannerEvents() const {
  std::lock_guard lock(mutex_);
  return bannerEvents_.All();
}

}  // namespace velmora::sample_backend
