// The anatomy scene model: loading the whole sample model by one content id
// through the scene load sequence (catalogue lookups, template loads from
// glTF, copies under the model root, structure records attached), and name
// lookups over a table of 10,000 synthetic names (the name dictionary,
// ignoring case in Latin and Cyrillic, and the structure catalogue).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "scene/assets/AssetBatchLoader.h"
#include "scene/assets/AssetSource.h"
#include "scene/loading/SceneLoadSequence.h"
#include "scene/names/StructureNameDictionary.h"
#include "scene/regions/RegionKeyState.h"
#include "scene/structures/StructureRelationData.h"
#include "scene/support/SampleModel.h"
#include "scene/support/SceneDoubles.h"
#include "scene/visibility/VisibilityChangeNotifier.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"

namespace {

using namespace velmora;

// Every content package of the sample model, for the whole body.
constexpr const char* kWholeBody =
    "bone_ligament_muscle_group_region_organ_cartilage_nerveroot_artery_vein_fascia_lymph_skin_body";

// Each iteration builds a fresh runtime and object graph with the timer paused, times one load
// until its task completes, then tears everything down with the timer paused again. A failed step
// marks the run as skipped and returns, so no counter is published for it.
void BM_LoadWholeSampleModelByContentId(benchmark::State& state) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench");
  // Declared outside the loop so that the count from the last iteration is still there for the
  // counter.
  std::size_t structures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::RuntimeOptions options;
    options.persistentDataPath = dir.Path();
    // The runtime must exist before the load, because the wait further down drives the task
    // through it.
    auto runtime = std::make_unique<engine::Runtime>(options);
    auto log = std::make_shared<ConsoleLogService>();
    auto structuresText = engine::Resources::LoadText(StructureRelationData::kStructuresPath);
    if (!structuresText) {
      state.SkipWithError("the built-in structure data is missing");
      return;
    }
    // The log goes in as a raw pointer; the shared pointer in this scope keeps it alive.
    auto data = StructureRelationData::FromTexts(structuresText->Text(), "", "",
                                                 StructureNameTables::FromDocuments("", ""), log.get());
    // One registry is handed to the instantiator, the notifier and the sequence, so the structure
    // count read after the load comes from the same object they were given.
    auto registry = std::make_shared<velmora::testing::ModelRegistry>();
    auto settings = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
    auto localization = std::make_shared<velmora::testing::TableLocalization>();
    auto sequence = std::make_shared<SceneLoadSequence>(
        std::make_shared<AssetBatchLoader>(std::make_shared<AssetSource>(log), log, settings, localization),
        std::make_shared<velmora::testing::ModelInstantiator>(registry, data),
        std::make_shared<VisibilityChangeNotifier>(registry), std::make_shared<RegionKeyState>(), registry, registry,
        std::make_shared<velmora::testing::PartLabelAssetKeys>(), std::make_shared<velmora::testing::RecordingFocus>(),
        localization, nullptr);
    state.ResumeTiming();

    auto task = sequence->LoadAsync(SceneOpenRequest(kWholeBody, {}, false, false, false), {});
    // The load is asynchronous, so this thread has to run the runtime until the task is done. The
    // limit of 600.0 keeps a stuck load from hanging the benchmark.
    runtime->RunUntil([&] { return task.IsCompleted(); }, 600.0);
    // This catches a load that failed and also one still unfinished when the limit ran out.
    if (!task.IsCompletedSuccessfully()) {
      state.SkipWithError("the whole model did not load");
      return;
    }
    structures = registry->structures.size();
    // A load can complete successfully with nothing in it; without this check the time of an empty
    // load would be reported as a result.
    if (structures == 0) {
      state.SkipWithError("the sample model has not been generated (build the velmora_sample_model target)");
      return;
    }

    state.PauseTiming();
    // The sequence was built on the registry, so it is released first, and the runtime goes last.
    sequence.reset();
    registry.reset();
    runtime.reset();
    state.ResumeTiming();
  }
  // Set from the last iteration alone, not summed, so it reads as structures per load.
  state.counters["structures"] = static_cast<double>(structures);
}
BENCHMARK(BM_LoadWholeSampleModelByContentId)->Unit(benchmark::kMillisecond);

// 10,000 names, half Latin and half Cyrillic, each standing for one of 100
// structures.
struct NameTable {
  std::shared_ptr<StructureCatalog> catalog;
  std::shared_ptr<StructureNameDictionary> dictionary;
  std::vector<std::string> queries;
  // Runs parallel to queries: entry i is the structure that name i stands for, so each of the 100
  // names appears 100 times.
  std::vector<std::string> structureNames;
};

// Builds the catalogue first, then a JSON document of names that is parsed against it. The result
// depends only on the loop index, so both lookup benchmarks work on identical data.
NameTable MakeNameTable() {
  static const char* latin[] = {"Musculus", "arteria", "Vena", "nervus", "Os", "ligamentum", "Fascia", "glandula"};
  static const char* cyrillic[] = {"Мышца", "артерия", "Вена", "нерв", "Кость", "связка", "Фасция", "железа"};
  NameTable table;
  std::vector<StructureRecord> records;
  for (int i = 0; i < 100; ++i) {
    StructureRecord record;
    record.Name = "Structure " + std::to_string(i);
    record.NameKey = record.Name;
    record.Type = "muscle";
    records.push_back(record);
  }
  table.catalog = std::make_shared<StructureCatalog>(records);
  std::string document = R"({"Names": [)";
  for (int i = 0; i < 10000; ++i) {
    bool russian = i % 2 == 1;
    // The trailing index makes every name unique although the word pairs repeat. For i = 10 the
    // words are latin[2] and latin[1], giving "Vena arteria 10", which belongs to "Structure 10".
    std::string name = std::string(russian ? cyrillic[i % 8] : latin[i % 8]) + " " +
                       (russian ? cyrillic[(i / 8) % 8] : latin[(i / 8) % 8]) + " " + std::to_string(i);
    // The comma precedes every entry but the first, which keeps the array valid JSON. The words
    // hold no quotes or backslashes, so nothing needs escaping.
    document += std::string(i ? "," : "") + R"({"Name": ")" + name + R"(", "Structure": "Structure )" +
                std::to_string(i % 100) + R"("})";
    // Asked in another letter case than stored.
    table.queries.push_back(engine::text::ToUpper(name));
    table.structureNames.push_back("Structure " + std::to_string(i % 100));
  }
  document += "]}";
  table.dictionary = StructureNameDictionary::Parse(document, *table.catalog, nullptr);
  return table;
}

void BM_NameDictionaryLookupIgnoringCase(benchmark::State& state) {
  auto table = MakeNameTable();
  std::size_t found = 0;
  for (auto _ : state) {
    // One iteration is a full pass over the 10,000 queries. Adding up the result sizes makes the
    // outcome of every lookup count.
    for (const auto& query : table.queries) found += table.dictionary->FindStructures(query).size();
  }
  benchmark::DoNotOptimize(found);
  // Counts single lookups, so items per second is comparable even though the reported time covers
  // a whole pass.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(table.queries.size()));
  state.counters["names"] = static_cast<double>(table.dictionary->Count());
}
BENCHMARK(BM_NameDictionaryLookupIgnoringCase)->Unit(benchmark::kMicrosecond);

void BM_StructureCatalogFind(benchmark::State& state) {
  auto table = MakeNameTable();
  std::size_t found = 0;
  for (auto _ : state) {
    // The comparison adds one for each name found; the names are spelled exactly as in the
    // catalogue records.
    for (const auto& name : table.structureNames) found += table.catalog->Find(name) != nullptr;
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(table.structureNames.size()));
}
BENCHMARK(BM_StructureCatalogFind)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
