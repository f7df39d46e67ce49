#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "sample_backend/routes/Clocks.h"

namespace velmora::sample_backend {

// At most `count` events per key within `seconds`; a count of 0 sets no limit.
struct RateLimit {
  int count = 0;
  std::int64_t seconds = 0;
};

// Counts events per key (an address, a client, ...) in windows of the
// limit's length, each opened by its key's first event: a key may have
// `count` events in a window, and the next window starts afresh. Memory is
// bounded: at most `maxKeys` keys are kept; when a new key finds the table
// full, the windows that ended are dropped, then the oldest windows. An
// empty key is never limited: it is a client without an address of its own
// (a peer on this machine's loopback, where every client shares one address).
// Thread-safe.
class RateLimiter {
 public:
  RateLimiter(RateLimit limit, SecondsClock clock, std::size_t maxKeys = 100'000);

  // Whether the key may have another event now (nothing is counted).
  bool Allows(std::string_view key);
  // Counts an event; false when the key had used its window already (the
  // event is then not counted).
  bool Take(std::string_view key);
  // Counts an event whatever the window holds.
  void Add(std::string_view key);
  // Takes back one event the key's current window counted (a try that
  // turned out right).
  void GiveBack(std::string_view key);
  // Forgets the key's events.
  void Reset(std::string_view key);
  // Drops the windows that ended.
  void Sweep();
  std::size_t KeyCount();

 private:
  struct Window {
    std::int64_t start = 0;
    int count = 0;
  };
  // The key's window as of `now`, made when missing; none without a limit.
  Window* Current(std::string_view key, std::int64_t now);
  void MakeRoom(std::int64_t now);

  RateLimit limit_;
  SecondsClock clock_;
  std::size_t maxKeys_;
  std::mutex mutex_;
  std::map<std::string, Window, std::less<>> windows_;
};

}  // namespace velmora::sample_backend
