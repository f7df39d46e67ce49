#pragma once

#include <memory>

#include "app/logging/ILogService.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "scene/services/IMultiSelectMode.h"
#include "viewer/selection/ISelectionService.h"

namespace velmora {

// The multi-select switch over the multi-select setting, which the
// selection service reads on every selection. A change is saved at once.
class MultiSelectMode : public IMultiSelectMode {
 public:
  using Deps = engine::Inject<ISettingsService, ISelectionService, ILogService>;
  MultiSelectMode(std::shared_ptr<ISettingsService> settings, std::shared_ptr<ISelectionService> selection,
                  std::shared_ptr<ILogService> log)
      : settings_(std::move(settings)), selection_(std::move(selection)), log_(std::move(log)) {}

  bool IsOn() override { return settings_->GetMultiSelectMode(); }
  void ClearSelection() override { selection_->ClearSelection(); }
  void SetOn(bool on) override;
  bool Toggle() override;

 private:
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<ISelectionService> selection_;
  std::shared_ptr<ILogService> log_;
};

}  // namespace velmora
