/*
 * Joins the hide-on-pick mode with a one-shot memory of the last hide: a successful TryHidePicked
 * arms it and the next WasHiddenWithin uses it up.
 */
#pragma once

#include "engine/core/Container.h"
#include "scene/visibility/IObjectVisibilityService.h"
#include "viewer/picking/IRecentPickTracker.h"

namespace velmora {

class RecentPickTracker : public IRecentPickTracker {
 public:
  using Deps = engine::Inject<IObjectVisibilityService>;
  explicit RecentPickTracker(std::shared_ptr<IObjectVisibilityService> visibility)
      : visibility_(std::move(visibility)) {}

  // Leaves a pending hide in place, so it can still be reported after the mode is off.
  void Disable() override { enabled_ = false; }
  void Enable() override { enabled_ = true; }
  // Returns the new state.
  bool Toggle() override { return enabled_ = !enabled_; }
  bool TryHidePicked(const std::shared_ptr<engine::GameObject>& object) override;
  bool WasHiddenWithin(float seconds) override;
  engine::Event<std::shared_ptr<engine::GameObject>>& ObjectHidden() override { return objectHidden_; }
  bool IsEnabled() override { return enabled_; }

 private:
  std::shared_ptr<IObjectVisibilityService> visibility_;
  bool enabled_ = false;
  bool pending_ = false;
  // Read only while pending_ is set, so the starting value is never measured against.
  double lastHideTime_ = -1.0;
  engine::Event<std::shared_ptr<engine::GameObject>> objectHidden_;
};

}  // namespace velmora
