#pragma once

#include <cstdint>
#include <functional>

namespace velmora::sample_backend {

// The time in seconds since 1970-01-01 UTC. The server's clock is one of
// these, so that tests set the time its codes, tokens and limits see.
using SecondsClock = std::function<std::int64_t()>;

// A monotonic time in milliseconds: the deadlines of connections and of the
// speech engine's runs. A steady clock unless a test sets one.
using MillisecondsClock = std::function<std::int64_t()>;

}  // namespace velmora::sample_backend
