#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "engine/scene/AudioSource.h"

namespace velmora::learning {

// The bindings lesson playback needs beside the scene and viewer services
// and the catalogue side (IEntryCatalog, IMarkdownService,
// IStructureGroupResolver, IStructureInfoTable): the keyed object registry,
// the part source resolver and instantiator over the content system, the
// structure part loader (also as the scene model's preloading contract), the
// lesson timeline player, the narration cue index and the narration player
// playing like the template source. All single instances.
namespace LessonPlaybackBindings {

void Install(engine::Container& container, std::shared_ptr<engine::AudioSource> narrationTemplate);
// The remote image cache (needs IServerChoice and, optionally, IAuthTokenProvider).
void InstallImageCache(engine::Container& container);

}  // namespace LessonPlaybackBindings

}  // namespace velmora::learning
