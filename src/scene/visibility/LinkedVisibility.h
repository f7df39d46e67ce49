/*
 * Forwards the group's calls to the shared notifier and stores no steps itself, so its count
 * agrees with steps recorded or undone elsewhere.
 */
#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "scene/visibility/ILinkedVisibility.h"
#include "scene/visibility/IVisibilityChangeNotifier.h"

namespace velmora {

class LinkedVisibility : public ILinkedVisibility {
 public:
  using Deps = engine::Inject<IVisibilityChangeNotifier>;
  // The notifier is used unchecked and must not be null.
  explicit LinkedVisibility(std::shared_ptr<IVisibilityChangeNotifier> notifier) : notifier_(std::move(notifier)) {}

  int Count() const override { return notifier_->StepCount(); }
  void Record() override { notifier_->RecordStep(); }
  void Reset() override { notifier_->ClearSteps(); }

 private:
  std::shared_ptr<IVisibilityChangeNotifier> notifier_;
};

}  // namespace velmora
