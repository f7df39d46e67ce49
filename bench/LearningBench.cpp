// Lesson text and catalogue figures: markdown of a 100 KB lesson body turned
// into rich text, and a 5,000-entry catalogue read from its cache file,
// validated and indexed as the catalogue does at start.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "learning/CatalogCacheFile.h"
#include "learning/CatalogFile.h"
#include "learning/ContentCatalog.h"
#include "learning/MarkdownRichTextConverter.h"
#include "learning/StructureInfoTable.h"
#include "scene/support/SceneDoubles.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"

namespace {

using namespace velmora;
using namespace velmora::learning;

// The built-in lesson bodies of both languages, repeated to 100 KB.
std::string LessonBody() {
  // The runtime lives until the function returns, so both asset loads run within its lifetime. The
  // result is an owning string, which the caller can keep while it starts a runtime of its own.
  engine::RuntimeOptions options;
  engine::Runtime runtime(options);
  std::string sample;
  for (auto path : {ContentCatalog::kDefaultAssetPath, ContentCatalog::kEnglishAssetPath}) {
    if (auto asset = engine::Resources::LoadText(path)) {
      // The range is a member of the deserialized temporary, which keeps the whole CatalogFile
      // alive until the loop ends.
      for (const auto& entry : engine::json::Deserialize<CatalogFile>(asset->Text()).Entries) {
        sample += entry.Body + "\n\n";
      }
    }
  }
  // Whole samples are appended, so the body ends at 102,400 bytes or up to one sample beyond: a
  // 30,000-byte sample is added four times and gives 120,000. An empty sample has to skip the
  // loop, since adding it would never reach the size.
  std::string body;
  while (!sample.empty() && body.size() < 100 * 1024) body += sample;
  return body;
}

void BM_MarkdownToRichText100KB(benchmark::State& state) {
  const std::string body = LessonBody();
  if (body.empty()) {
    state.SkipWithError("the built-in lessons are missing");
    return;
  }
  MarkdownRichTextConverter converter;
  for (auto _ : state) benchmark::DoNotOptimize(converter.ToRichText(body));
  // Counts the body's real length, because it usually overshoots the nominal 100 KB.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_MarkdownToRichText100KB)->Unit(benchmark::kMillisecond);

void BM_LoadAndIndex5000EntryCatalogue(benchmark::State& state) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-bench");
  engine::RuntimeOptions options;
  options.persistentDataPath = dir.Path();
  engine::Runtime runtime(options);

  CatalogDocument document;
  document.Version = "bench";
  document.Language = "ru";
  const char* sections[] = {"bone", "ligament", "organ", "muscle", "artery", "skin"};
  for (int i = 0; i < 5000; ++i) {
    CatalogEntry entry;
    // Ids are unique through i, while a section and index pair comes back every 120 entries:
    // entries 2 and 122 are both "organ" with index 2. Indexing therefore meets many ties.
    entry.Index = i % 40;
    entry.Id = std::string(sections[i % 6]) + "-g" + std::to_string(i);
    entry.SectionId = sections[i % 6];
    entry.ContentIds = {"organ_trunk"};
    entry.ExtraItems = {"Heart"};
    entry.Title = "Сердце и сосуды " + std::to_string(i);
    entry.Subtitle = "Насос из четырёх камер";
    entry.Body = "# Сердце\n\n[Сердце](Heart) лежит между [лёгкими](lungs) и гонит кровь в [аорту](Aorta).";
    document.Entries.push_back(std::move(entry));
  }
  auto log = std::make_shared<ConsoleLogService>();
  // Written once, outside the timed loop; the iterations only read the file back.
  CatalogCacheFile::WriteCacheFile(document, "ru", *log);
  auto localization = std::make_shared<velmora::testing::TableLocalization>();
  auto settings = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  auto infoTable = std::make_shared<StructureInfoTable>(log, nullptr);

  std::size_t entries = 0;
  for (auto _ : state) {
    // A new catalogue each time, so that loading and indexing are repeated rather than answered
    // from an earlier instance.
    auto catalog = std::make_shared<ContentCatalog>(nullptr, settings, localization, log, infoTable);
    entries = catalog->Entries().size();
    benchmark::DoNotOptimize(catalog->GetSectionEntries("organ").size());
  }
  state.counters["entries"] = static_cast<double>(entries);
  // A catalogue filled from anywhere but the cache file would give a plausible time for the wrong
  // work, so any other entry count turns the result into an error.
  if (entries != 5000) state.SkipWithError("the cache was not applied");
}
BENCHMARK(BM_LoadAndIndex5000EntryCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
