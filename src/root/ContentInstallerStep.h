#pragma once

#include <memory>

#include "engine/scene/AudioSource.h"
#include "root/IInstallerStep.h"

namespace velmora {

// Installs the content services with the template audio source it holds.
class ContentInstallerStep final : public IInstallerStep {
 public:
  explicit ContentInstallerStep(std::shared_ptr<engine::AudioSource> templateAudio)
      : templateAudio_(std::move(templateAudio)) {}
  void Install(engine::Container& container) override;

 private:
  std::shared_ptr<engine::AudioSource> templateAudio_;
};

}  // namespace velmora
