#pragma once

namespace velmora {

// The hide-on-pick mode and the time of its last hide.
class IRecentPickTracker {
 public:
  virtual ~IRecentPickTracker() = default;
};

}  // namespace velmora
