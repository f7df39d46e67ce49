#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/logging/ILogService.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "scene/assets/IAssetLoader.h"
#include "scene/names/IAudioClipCache.h"
#include "scene/names/IStructureNameMap.h"
#include "scene/names/IStructureNameResolver.h"
#include "scene/structures/StructureCatalog.h"

namespace velmora {

// Lookup names: a structure's engine name without its decorations (copy
// markers "(Clone)", " (2)", ".001" and the side suffix), so that both
// sides share their texts and sounds. A marker object (a pin or label
// placed in a structure: type word or tag "marker") is named after its
// parent: "<parent>/<own name>", the parent's name without a "pins"
// container word. Clip keys: "<lookup name>_name_<language>" and
// "<lookup name>_info_<language>".
class StructureNameResolver : public IStructureNameResolver, public std::enable_shared_from_this<StructureNameResolver> {
 public:
  // A name holding this text (any letter case) is its own lookup name.
  static constexpr std::string_view kKeepMarker = "!keep";
  // The type word and tag of marker objects.
  static constexpr std::string_view kMarkerWord = "marker";
  static constexpr std::string_view kParentSeparator = "/";
  static constexpr std::string_view kNameInfix = "_name_";
  static constexpr std::string_view kDescriptionInfix = "_info_";

  using Deps = engine::Inject<IAudioClipCache, IStructureNameMap, IAssetLoader, StructureCatalog, ISettingsService,
                              ILogService>;
  StructureNameResolver(std::shared_ptr<IAudioClipCache> clips, std::shared_ptr<IStructureNameMap> names,
                        std::shared_ptr<IAssetLoader> loader, std::shared_ptr<StructureCatalog> catalog,
                        std::shared_ptr<ISettingsService> settings, std::shared_ptr<ILogService> log);

  engine::Task<std::vector<std::shared_ptr<engine::AudioClip>>> LoadStructureClipsAsync(
      std::shared_ptr<engine::GameObject> structure, int kinds, engine::CancellationToken token) override;
  std::vector<std::string> EnumerateClipKeys(const engine::GameObject& structure, int kinds) override;
  std::string ResolveLookupName(const engine::GameObject& structure) override;

  static std::string NormalizeStructureName(std::string_view name);
  // The content system's initialisation, started once per runtime and shared.
  static engine::Task<void> GetContentInitTask();
  // Whether some content catalogue lists an audio clip at the address.
  static bool HasAudioLocation(std::string_view address);

 private:
  std::shared_ptr<IAudioClipCache> clips_;
  std::shared_ptr<IStructureNameMap> names_;
  std::shared_ptr<IAssetLoader> loader_;
  std::shared_ptr<StructureCatalog> catalog_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<ILogService> log_;
};

}  // namespace velmora
