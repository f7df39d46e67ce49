#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "engine/scene/AudioSource.h"

namespace velmora {

// The content services of the full application (single instances): the
// template and sound caches, the asset loader, the structure names and the
// structure sounds, the package downloads, the quiz's services, the
// catalogue (one object behind IContentCatalog and IEntryCatalog) over the
// backend's content client, the image caches, the markdown converter, lesson
// playback with the narration player playing like the template audio source,
// progress, item records and the structure information table.
class ContentServicesInstaller {
 public:
  ContentServicesInstaller(engine::Container& container, std::shared_ptr<engine::AudioSource> templateAudio)
      : container_(container), templateAudio_(std::move(templateAudio)) {}
  void InstallBindings();

 private:
  engine::Container& container_;
  std::shared_ptr<engine::AudioSource> templateAudio_;
};

}  // namespace velmora
