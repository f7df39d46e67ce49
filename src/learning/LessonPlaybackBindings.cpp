/*
 * Registers the lesson playback services in the container, each contract bound to its
 * implementation as a single instance; the image cache has its own call, so it can be installed
 * separately.
 */
#include "learning/LessonPlaybackBindings.h"

#include "learning/ContentPartSourceResolver.h"
#include "learning/KeyedObjectRegistry.h"
#include "learning/LessonTimelinePlayer.h"
#include "learning/ModelPartInstantiator.h"
#include "learning/NarrationCueIndex.h"
#include "learning/NarrationPlayer.h"
#include "learning/RemoteImageCache.h"
#include "learning/StructurePartLoader.h"

namespace velmora::learning {

void LessonPlaybackBindings::Install(engine::Container& c, std::shared_ptr<engine::AudioSource> narrationTemplate) {
  c.Bind<IKeyedObjectRegistry>().To<KeyedObjectRegistry>().AsSingle();
  c.Bind<IPartSourceResolver>().To<ContentPartSourceResolver>().AsSingle();
  c.Bind<IPartInstantiator>().To<ModelPartInstantiator>().AsSingle();
  c.Bind<IStructurePartLoader>().To<StructurePartLoader>().AsSingle();
  // The qualifier matters: inside this namespace the bare name means the learning contract, while
  // this one belongs to the outer namespace.
  c.Bind<velmora::IStructurePartLoader>().To<StructurePartLoader>().AsSingle();
  c.Bind<ILessonTimelinePlayer>().To<LessonTimelinePlayer>().AsSingle();
  c.Bind<ICueListSource>().To<NarrationCueIndex>().AsSingle();
  // The template source is moved into the binding, so the parameter must not be used after this
  // line.
  c.Bind<INarrationPlayer>().To<NarrationPlayer>().AsSingle().WithArguments(std::move(narrationTemplate));
}

void LessonPlaybackBindings::InstallImageCache(engine::Container& c) {
  c.Bind<IRemoteImageCache>().To<RemoteImageCache>().AsSingle();
}

}  // namespace velmora::learning
