#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "scene/assets/AssetBatchLoader.h"
#include "scene/assets/AssetSource.h"
#include "scene/loading/SceneLoadSequence.h"
#include "scene/regions/RegionKeyState.h"
#include "scene/structures/StructureRelationData.h"
#include "scene/support/SampleModel.h"
#include "scene/support/SceneDoubles.h"
#include "scene/visibility/VisibilityChangeNotifier.h"

namespace velmora::testing {

// The whole generated sample model loaded into the scene through the scene
// load sequence (structures under one model root, with their records and
// mesh colliders), and the manifest's probe point of each structure: a point
// that a ray from in front of the body (+Z, looking along -Z) hits first.
class SampleModelScene {
 public:
  // Every content package of the sample model, for the whole body.
  static constexpr const char* kWholeBody =
      "bone_ligament_muscle_group_region_organ_cartilage_nerveroot_artery_vein_fascia_lymph_skin_body";

  // Loads the model on the current runtime; false when it is missing.
  bool Load(engine::Runtime& runtime) {
    auto structures = engine::Resources::LoadText(StructureRelationData::kStructuresPath);
    if (!structures) return false;
    auto log = std::make_shared<ConsoleLogService>();
    data = StructureRelationData::FromTexts(structures->Text(), "", "", StructureNameTables::FromDocuments("", ""),
                                            log.get());
    auto settings = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
    auto localization = std::make_shared<TableLocalization>();
    auto sequence = std::make_shared<SceneLoadSequence>(
        std::make_shared<AssetBatchLoader>(std::make_shared<AssetSource>(log), log, settings, localization),
        std::make_shared<ModelInstantiator>(registry, data), std::make_shared<VisibilityChangeNotifier>(registry),
        std::make_shared<RegionKeyState>(), registry, registry, std::make_shared<PartLabelAssetKeys>(),
        std::make_shared<RecordingFocus>(), localization, nullptr);
    auto task = sequence->LoadAsync(SceneOpenRequest(kWholeBody, {}, false, false, false), {});
    runtime.RunUntil([&] { return task.IsCompleted(); }, 600.0);
    if (!task.IsCompletedSuccessfully() || registry->structures.empty()) return false;

    probes = ReadProbes(runtime);
    return !probes.empty();
  }

  // The manifest's probe point of every structure of the sample model, by name.
  static std::vector<std::pair<std::string, engine::Vector3>> ReadProbes(const engine::Runtime& runtime) {
    std::vector<std::pair<std::string, engine::Vector3>> read;
    auto manifestText = engine::files::ReadAllText(runtime.GeneratedAssetsPath() / "models" / "manifest.json");
    auto manifest = nlohmann::json::parse(manifestText.value_or("{}"), nullptr, false);
    if (!manifest.is_object() || !manifest.contains("structures")) return read;
    for (const auto& structure : manifest["structures"]) {
      const auto& p = structure["probe"];
      read.emplace_back(structure["name"].get<std::string>(),
                        engine::Vector3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>()));
    }
    return read;
  }
  static std::optional<engine::Vector3> ProbeOf(const engine::Runtime& runtime, const std::string& name) {
    for (const auto& [structure, probe] : ReadProbes(runtime)) {
      if (structure == name) return probe;
    }
    return std::nullopt;
  }

  std::shared_ptr<engine::GameObject> Find(const std::string& name) const {
    for (const auto& object : registry->structures) {
      if (object->GetName() == name) return object;
    }
    return nullptr;
  }

  std::shared_ptr<ModelRegistry> registry = std::make_shared<ModelRegistry>();
  std::shared_ptr<StructureRelationData> data;
  std::vector<std::pair<std::string, engine::Vector3>> probes;
};

}  // namespace velmora::testing
