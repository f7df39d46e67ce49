// The main viewer's structure search as the user types: one search per
// keystroke over a 10,000-name index, in English and in Russian (the query's
// script picks the index), with 20 groups listing every structure.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "main_viewer/StructureSearch.h"

namespace {

using velmora::SearchConfig;
using velmora::SearchConfigEntry;
using velmora::SearchIndexEntry;
using velmora::StructureSearch;

constexpr int kNames = 10000;
constexpr int kGroups = 20;

std::vector<SearchIndexEntry> MakeIndex(const std::vector<std::string>& words) {
  std::vector<SearchIndexEntry> index;
  index.reserve(kNames);
  for (int i = 0; i < kNames; ++i) {
    std::string name = words[i % 10] + " " + words[(i / 10) % 10] + " " + words[(i / 100) % 10] + " " +
                       std::to_string(i / 2);
    std::string key = "Structure" + std::to_string(i / 2) + (i % 2 ? ".rt" : ".lt");
    index.push_back({std::move(name), std::move(key), "muscle"});
  }
  return index;
}

const StructureSearch& Search() {
  static const StructureSearch search = [] {
    SearchConfig config;
    config.Entries.emplace();
    for (int g = 0; g < kGroups; ++g) {
      SearchConfigEntry entry{"group" + std::to_string(g) + "_system", std::vector<std::string>{}};
      for (int i = g; i < kNames; i += kGroups) {
        entry.Items->push_back("Structure" + std::to_string(i / 2) + (i % 2 ? ".rt" : ".lt"));
      }
      config.Entries->push_back(std::move(entry));
    }
    auto russian = MakeIndex({"Большая", "грудная", "мышца", "Левая", "почка", "артерия", "Вена", "Позвонок",
                              "шейный", "нерв"});
    auto english = MakeIndex({"Greater", "pectoral", "muscle", "Left", "kidney", "artery", "Vein", "Vertebra",
                              "cervical", "nerve"});
    return StructureSearch(velmora::ViewerTexts(nullptr), std::move(config), std::move(russian), std::move(english));
  }();
  return search;
}

// Each iteration types the query one character (code point) at a time and
// searches after every keystroke; items_per_second counts keystrokes.
void TypeQuery(benchmark::State& state, const std::vector<std::string>& keystrokes) {
  const auto& search = Search();
  std::size_t rows = 0;
  bench::AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    for (const auto& query : keystrokes) {
      auto found = search.Search(query);
      rows += found.size();
      benchmark::DoNotOptimize(found);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keystrokes.size()));
  benchmark::DoNotOptimize(rows);
}

void BM_SearchPerKeystrokeEnglish(benchmark::State& state) {
  TypeQuery(state, {"a", "ar", "art", "arte", "arter", "artery", "artery ", "artery v"});
}
void BM_SearchPerKeystrokeRussian(benchmark::State& state) {
  TypeQuery(state, {"а", "ар", "арт", "арте", "артер", "артери", "артерия", "артерия в"});
}
// A query that matches nothing: every name is looked at.
void BM_SearchPerKeystrokeNoMatch(benchmark::State& state) {
  TypeQuery(state, {"q", "qx", "qxz", "qxzw"});
}

BENCHMARK(BM_SearchPerKeystrokeEnglish);
BENCHMARK(BM_SearchPerKeystrokeRussian);
BENCHMARK(BM_SearchPerKeystrokeNoMatch);

}  // namespace

BENCHMARK_MAIN();
