/*
 * Fills the container with the bindings behind content, sounds, images, lessons and the quiz.
 * InstallBindings is one flat list that hands the lesson playback and quiz groups to their own
 * binding helpers. The template audio source goes two ways from here: into the sound player's
 * factory and into lesson playback.
 */
#include "root/ContentServicesInstaller.h"

#include "learning/ContentApiClient.h"
#include "learning/ContentCatalog.h"
#include "learning/LessonPlaybackBindings.h"
#include "learning/MarkdownRichTextConverter.h"
#include "learning/ProgressStore.h"
#include "learning/StructureGroupResolver.h"
#include "learning/StructureInfoTable.h"
#include "learning/UnavailableItemRecordStore.h"
#include "quiz/QuizBindings.h"
#include "root/SectionsImageCache.h"
#include "scene/assets/AssetLoader.h"
#include "scene/assets/IPrefabCache.h"
#include "scene/names/AudioClipCache.h"
#include "scene/names/StructureNameMap.h"
#include "scene/names/StructureNameResolver.h"
#include "scene/packages/NullContentPackageDownloads.h"
#include "sections/StoryImagePrefetcher.h"
#include "viewer/sound/SoundPlayer.h"

namespace velmora {

void ContentServicesInstaller::InstallBindings() {
  auto& c = container_;
  c.Bind<IPrefabCache>().To<PrefabCache>().AsSingle();
  c.Bind<IAudioClipCache>().To<AudioClipCache>().AsSingle();
  c.Bind<IAssetLoader>().To<AssetLoader>().AsSingle();
  c.Bind<IStructureNameMap>().To<StructureNameMap>().AsSingle();
  c.Bind<IStructureNameResolver>().To<StructureNameResolver>().AsSingle();
  // The packages come with the content system's own downloads.
  c.Bind<IContentPackageDownloads>().To<NullContentPackageDownloads>().AsSingle();
  // The structure sounds play like the template source.
  auto sounds = templateAudio_;
  // The player needs the template source as an explicit argument, so a factory passes it to
  // Instantiate. The lambda captures its own shared pointer and not this: ContentInstallerStep
  // uses a temporary installer, which is gone by the time a later resolve runs the factory.
  c.Bind<ISoundPlayer>()
      .To<SoundPlayer>()
      .FromMethod([sounds](engine::Container& container) { return container.Instantiate<SoundPlayer>(sounds); })
      .AsSingle();
  learning::LessonPlaybackBindings::Install(c, templateAudio_);
  QuizBindings::Install(c);
  c.Bind<learning::IContentSource>().To<learning::ContentApiClient>().AsSingle();
  learning::LessonPlaybackBindings::InstallImageCache(c);
  c.Bind<sections::IRemoteImageCache>().To<SectionsImageCache>().AsSingle();
  c.Bind<sections::IStoryImagePrefetcher>().To<sections::StoryImagePrefetcher>().AsSingle();
  // The concrete type carries the single instance, and the two interface bindings below depend on
  // it.
  c.Bind<learning::ContentCatalog>().AsSingle();
  // FromResolve forwards to the binding above, so code that asks for IEntryCatalog and code that
  // asks for IContentCatalog share one object and its state. Binding either with its own AsSingle
  // would risk a second catalogue.
  c.Bind<learning::IEntryCatalog>().To<learning::ContentCatalog>().FromResolve();
  c.Bind<learning::IContentCatalog>().To<learning::ContentCatalog>().FromResolve();
  c.Bind<learning::IItemRecordStore>().To<learning::UnavailableItemRecordStore>().AsSingle();
  c.Bind<learning::IMarkdownService>().To<learning::MarkdownRichTextConverter>().AsSingle();
  c.Bind<learning::IStructureGroupResolver>().To<learning::StructureGroupResolver>().AsSingle();
  c.Bind<learning::IProgressStore>().To<learning::ProgressStore>().AsSingle();
  c.Bind<learning::IStructureInfoTable>().To<learning::StructureInfoTable>().AsSingle();
}

}  // namespace velmora
