#pragma once

#include "root/IInstallerStep.h"
#include "root/SceneServicesInstaller.h"

namespace velmora {

// Installs the scene services with the settings it holds.
class SceneInstallerStep final : public IInstallerStep {
 public:
  explicit SceneInstallerStep(SceneInstallerSettings settings) : settings_(std::move(settings)) {}
  void Install(engine::Container& container) override;

  const SceneInstallerSettings& Settings() const { return settings_; }

 private:
  SceneInstallerSettings settings_;
};

}  // namespace velmora
