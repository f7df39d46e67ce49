#include "viewer/state/ViewerStateSnapshot.h"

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
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(Ticks(ticks - kUnixEpochTicks)));
}

}  // namespace velmora
