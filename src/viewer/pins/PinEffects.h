/*
 * Adapter between two interfaces: a fade asked for through IPinEffects goes on to IPinFadeRunner
 * with the same pins, stagger and duration, so PinController needs to know nothing of the runner
 * or its coroutine.
 */
#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "viewer/pins/IPinEffects.h"
#include "viewer/pins/IPinFadeRunner.h"

namespace velmora {

// Hands pin fades to the scene's fade runner.
class PinEffects : public IPinEffects {
 public:
  using Deps = engine::Inject<IPinFadeRunner>;
  explicit PinEffects(std::shared_ptr<IPinFadeRunner> runner) : runner_(std::move(runner)) {}

  void FadeInPins(const std::vector<std::shared_ptr<engine::GameObject>>& pins, float stagger,
                  float duration) override {
    runner_->FadeIn(pins, stagger, duration);
  }

 private:
  std::shared_ptr<IPinFadeRunner> runner_;
};

}  // namespace velmora
