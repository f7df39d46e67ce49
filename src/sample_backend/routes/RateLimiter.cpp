/*
 * Keeps one counting window per key in windows_ and decides by its count. Allows, Take and Add go
 * through Current, which finds, opens or restarts the window; GiveBack, Reset and Sweep work on
 * the table directly. The public methods hold mutex_, while Current and MakeRoom expect it held
 * already and must not lock it, as it is not recursive.
 */
#include "sample_backend/routes/RateLimiter.h"

#include <algorithm>
#include <vector>

namespace velmora::sample_backend {

// The maximum is raised to 1 because with 0 the loop condition in MakeRoom would hold even for an
// empty table.
RateLimiter::RateLimiter(RateLimit limit, SecondsClock clock, std::size_t maxKeys)
    : limit_(limit), clock_(std::move(clock)), maxKeys_(std::max<std::size_t>(maxKeys, 1)) {}

RateLimiter::Window* RateLimiter::Current(std::string_view key, std::int64_t now) {
  // No window means no limit: Allows and Take read nullptr as yes, Add as nothing to count.
  if (limit_.count <= 0 || key.empty()) return nullptr;
  auto found = windows_.find(key);
  if (found == windows_.end()) {
    if (windows_.size() >= maxKeys_) MakeRoom(now);
    found = windows_.emplace(std::string(key), Window{now, 0}).first;
  } else if (now >= found->second.start + limit_.seconds) {
    // A window of 60 seconds begun at 100 still counts at 159 and restarts at 160.
    found->second = {now, 0};
  }
  return &found->second;
}

void RateLimiter::MakeRoom(std::int64_t now) {
  std::erase_if(windows_, [&](const auto& entry) { return now >= entry.second.start + limit_.seconds; });
  // Still full: the oldest windows give way (a tenth of the table at a time).
  while (windows_.size() >= maxKeys_) {
    std::vector<std::int64_t> starts;
    starts.reserve(windows_.size());
    for (const auto& entry : windows_) starts.push_back(entry.second.start);
    // With 20 distinct starts the cut is index 2, so the three oldest go. Windows exactly as old
    // as the cut go too; at least one goes each round, which ends the loop.
    auto cut = starts.begin() + static_cast<std::ptrdiff_t>(starts.size() / 10);
    std::nth_element(starts.begin(), cut, starts.end());
    const auto before = *cut;
    std::erase_if(windows_, [&](const auto& entry) { return entry.second.start <= before; });
  }
}

bool RateLimiter::Allows(std::string_view key) {
  std::lock_guard lock(mutex_);
  // Asking can open a window with a count of 0, so the key takes a place in the table and its time
  // runs from here.
  auto* window = Current(key, clock_());
  return !window || window->count < limit_.count;
}

bool RateLimiter::Take(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto* window = Current(key, clock_());
  if (!window) return true;
  if (window->count >= limit_.count) return false;
  ++window->count;
  return true;
}

void RateLimiter::Add(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (auto* window = Current(key, clock_())) ++window->count;
}

void RateLimiter::GiveBack(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (auto found = windows_.find(key); found != windows_.end() && found->second.count > 0) --found->second.count;
}

void RateLimiter::Reset(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (auto found = windows_.find(key); found != windows_.end()) windows_.erase(found);
}

void RateLimiter::Sweep() {
  std::lock_guard lock(mutex_);
  const auto now = clock_();
  std::erase_if(windows_, [&](const auto& entry) { return now >= entry.second.start + limit_.seconds; });
}

std::size_t RateLimiter::KeyCount() {
  std::lock_guard lock(mutex_);
  return windows_.size();
}

}  // namespace velmora::sample_backend
