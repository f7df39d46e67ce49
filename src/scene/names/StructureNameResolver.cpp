/*
 * Finds the spoken clips of a structure by building keys from its lookup name, the sound kind and
 * the content language. LoadStructureClipsAsync waits for the content system, builds the keys,
 * starts loads for those that are listed but not cached, and then collects the results from the
 * shared clip cache. Names are cleaned by StructureNameDecorations, and markers also take the name
 * of their parent.
 */
#include "scene/names/StructureNameResolver.h"

#include <mutex>
#include <optional>

#include "engine/core/RuntimeLocal.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "engine/scene/content/ContentSystem.h"
#include "scene/names/ContentLanguage.h"
#include "scene/names/StructureNameDecorations.h"
#include "scene/structures/StructureInfoComponent.h"

namespace velmora {

namespace {

using engine::text::StringComparison;

// Holds the one initialisation task that callers share; the gate protects the check and the
// assignment in GetContentInitTask.
struct ContentInit {
  std::mutex gate;
  std::optional<engine::Task<void>> task;
};

// The handle is a local of the coroutine, so it lives until the awaited initialisation has
// finished.
engine::Task<void> AwaitInitialisation() {
  auto init = engine::ContentSystem::InitializeAsync();
  co_await init.Task();
}

}  // namespace

StructureNameResolver::StructureNameResolver(std::shared_ptr<IAudioClipCache> clips,
                                             std::shared_ptr<IStructureNameMap> names,
                                             std::shared_ptr<IAssetLoader> loader,
                                             std::shared_ptr<StructureCatalog> catalog,
                                             std::shared_ptr<ISettingsService> settings,
                                             std::shared_ptr<ILogService> log)
    : clips_(std::move(clips)),
      names_(std::move(names)),
      loader_(std::move(loader)),
      catalog_(std::move(catalog)),
      settings_(std::move(settings)),
      log_(std::move(log)) {}

std::string StructureNameResolver::NormalizeStructureName(std::string_view name) {
  // A name with the keep marker, in any letter case, stays untouched, decorations included.
  if (engine::text::Contains(name, kKeepMarker, StringComparison::OrdinalIgnoreCase)) return std::string(name);
  return std::string(StructureNameDecorations::StripDecorations(name, true));
}

// The structure's own record decides the type, and the catalogue is asked only when there is no
// record. A marker "Crest (2)" under "Humerus.lt pins" gives "Humerus", the separator and "Crest",
// so copies and both sides share one lookup name.
std::string StructureNameResolver::ResolveLookupName(const engine::GameObject& structure) {
  std::string typeText;
  if (auto record = StructureInfoComponent::RecordOf(&structure)) {
    typeText = record->Type;
  } else if (auto found = catalog_->Find(structure.GetName())) {
    typeText = found->Type;
  }
  if (typeText != kMarkerWord && !structure.CompareTag(kMarkerWord)) return NormalizeStructureName(structure.GetName());

  const engine::Transform* parent = structure.transform().ParentPtr();
  // A marker without a parent object uses its own name in the parent's place.
  std::string parentName = parent && parent->GameObjectPtr() ? parent->GameObjectPtr()->GetName() : structure.GetName();
  // Copy markers go first so that the pin word stands last: "Humerus pins (Clone)" becomes
  // "Humerus pins", then "Humerus".
  parentName = StructureNameDecorations::StripPinWords(NormalizeStructureName(parentName));
  return parentName + std::string(kParentSeparator) + NormalizeStructureName(structure.GetName());
}

std::vector<std::string> StructureNameResolver::EnumerateClipKeys(const engine::GameObject& structure, int kinds) {
  std::string language = ContentLanguageCode(*settings_);
  std::string name = ResolveLookupName(structure);
  std::vector<std::string> keys;
  if (kinds & SoundKinds::kName) keys.push_back(name + std::string(kNameInfix) + language);
  if (kinds & SoundKinds::kDescription) keys.push_back(name + std::string(kDescriptionInfix) + language);
  return keys;
}

// The first call creates the task and later calls get the same one, so the content system is
// initialised once for all of them. The lock covers only this step, not the waiting.
engine::Task<void> StructureNameResolver::GetContentInitTask() {
  auto& init = engine::RuntimeLocal<ContentInit>::Get();
  std::lock_guard lock(init.gate);
  if (!init.task) init.task = AwaitInitialisation();
  return *init.task;
}

// Asks for the AudioClip type, so an address listed only for another kind of asset does not count.
// The first locator that knows it ends the search.
bool StructureNameResolver::HasAudioLocation(std::string_view address) {
  std::vector<engine::ResourceLocation> found;
  for (const auto& locator : engine::ContentSystem::ResourceLocators()) {
    if (locator->Locate(address, std::type_index(typeid(engine::AudioClip)), found)) return true;
  }
  return false;
}

engine::Task<std::vector<std::shared_ptr<engine::AudioClip>>> StructureNameResolver::LoadStructureClipsAsync(
    std::shared_ptr<engine::GameObject> structure, int kinds, engine::CancellationToken token) {
  // Keeps the resolver alive while the coroutine is suspended, since members are used after each
  // wait.
  auto self = engine::KeepAlive(this);
  if (kinds == 0 || !engine::IsAlive(structure)) co_return std::vector<std::shared_ptr<engine::AudioClip>>{};
  // Comes before the keys are checked, because HasAudioLocation searches the content system's
  // locators.
  co_await GetContentInitTask();
  auto keys = EnumerateClipKeys(*structure, kinds);
  log_->Info("Clips of '" + structure->GetName() + "' (kinds " + std::to_string(kinds) +
             "): " + engine::text::Join(keys, ", "));
  std::vector<engine::Task<std::shared_ptr<engine::AudioClip>>> loads;
  for (const auto& key : keys) {
    if (clips_->Contains(key)) {
      log_->Info("The clip '" + key + "' is cached");
    } else if (HasAudioLocation(names_->Lookup(key))) {
      log_->Info("The clip '" + key + "' is found");
      loads.push_back(loader_->LoadAsync(key, token));
    } else {
      log_->Warning("No clip is listed for '" + key + "'");
    }
  }
  if (!loads.empty()) {
    try {
      co_await engine::WhenAll(std::move(loads));
    } catch (const std::exception& e) {
      // A failed load does not end the call; clips that are in the cache are still returned below.
      log_->Warning(std::string("A clip failed to load: ") + e.what());
    }
  }
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  // Reads from the cache rather than from the load results, so a loaded clip counts only if it is
  // stored under its key by now. The order follows the keys, not the loads: with kinds 3 the name
  // comes before the description.
  for (const auto& key : keys) {
    if (auto clip = clips_->Get(key)) clips.push_back(std::move(clip));
  }
  log_->Info("Found " + std::to_string(clips.size()) + " of " + std::to_string(keys.size()) + " clips");
  co_return clips;
}

}  // namespace velmora
