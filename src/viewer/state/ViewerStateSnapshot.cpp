#include "viewer/state/ViewerStateSnapshot.h"

#include <algorithm>

namespace velmora {

namespace {
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// 0001-01-01 to 1970-01-01 in ticks.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
}  // namespace

std::int64_t ViewerStateSnapshot::TicksFromTime(std::chrono::system_clock::time_point time) {
  return std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count() + kUnixEpochTicks;
}

std::chrono::system_clock::time_point ViewerStateSnapshot::TimeFromTicks(std::int64_t ticks) {
  // The system clock counts nanoseconds in 64 bits (about 1678 to 2262); a
  // stored time outside that span, the default 0 among them, is clamped to
  // its nearest end instead of overflowing.
  using Clock = std::chrono::system_clock;
  constexpr std::int64_t kFirst =
      kUnixEpochTicks + std::chrono::ceil<Ticks>(Clock::time_point::min().time_since_epoch()).count();
  constexpr std::int64_t kLast =
      kUnixEpochTicks + std::chrono::floor<Ticks>(Clock::time_point::max().time_since_epoch()).count();
  const std::int64_t clamped = std::clamp(ticks, kFirst, kLast);
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Ticks(clamped - kUnixEpochTicks)));
}

}  // namespace velmora
