// One keystroke of the search screen over a 10,000-name index: the
// configuration scan over every item key, the name match over the index,
// the group lookup, the highlight and the side label of up to 150 rows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "settings_tools/search/SearchScreenQuery.h"

namespace {

using velmora::SearchConfig;
using velmora::SearchConfigEntry;
using velmora::SearchIndexEntry;
using velmora::SearchScreenQuery;

constexpr int kNames = 10000;
constexpr int kGroups = 20;

std::vector<SearchIndexEntry> MakeIndex(bool cyrillic) {
  const std::vector<std::string> words =
      cyrillic ? std::vector<std::string>{"Большая", "грудная", "мышца", "Левая", "почка", "артерия", "Вена",
                                          "Позвонок", "шейный", "нерв"}
               : std::vector<std::string>{"Greater", "pectoral", "muscle", "Left", "kidney", "artery", "Vein",
                                          "Vertebra", "cervical", "nerve"};
  std::vector<SearchIndexEntry> index;
  index.reserve(kNames);
  for (int i = 0; i < kNames; ++i) {
    std::string name = words[i % 10] + " " + words[(i / 10) % 10] + " " + words[(i / 100) % 10] + " " +
                       std::to_string(i);
    index.push_back({std::move(name), "S" + std::to_string(i) + (i % 2 ? ".lt" : ".rt"), "bone"});
  }
  return index;
}

SearchConfig MakeConfig() {
  SearchConfig config;
  config.Entries.emplace();
  for (int g = 0; g < kGroups; ++g) {
    SearchConfigEntry group{"group_" + std::to_string(g) + "_system", std::vector<std::string>{}};
    for (int i = g; i < kNames; i += kGroups) group.Items->push_back("S" + std::to_string(i) + (i % 2 ? ".lt" : ".rt"));
    config.Entries->push_back(std::move(group));
  }
  return config;
}

void Keystroke(benchmark::State& state, const char* query) {
  const auto english = MakeIndex(false);
  const auto russian = MakeIndex(true);
  SearchScreenQuery search(MakeConfig(), [&](std::string_view language) { return language == "ru" ? russian : english; });
  search.Run("x", nullptr);  // both indexes are read once, on first need
  search.Run("я", nullptr);
  std::size_t rows = 0;
  bench::AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    auto result = search.Run(query, nullptr);
    rows = result.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["rows"] = static_cast<double>(rows);
}

// 150 rows from the English index after a configuration scan that finds nothing.
void BM_SearchScreenEnglishName(benchmark::State& state) { Keystroke(state, "pector"); }
// 150 rows from the Russian index.
void BM_SearchScreenRussianName(benchmark::State& state) { Keystroke(state, "артер"); }
// The configuration answers: 150 item keys.
void BM_SearchScreenConfigTerm(benchmark::State& state) { Keystroke(state, "s1"); }
// Nothing anywhere: every item key and every name is looked at.
void BM_SearchScreenNoMatch(benchmark::State& state) { Keystroke(state, "zzq"); }

}  // namespace

BENCHMARK(BM_SearchScreenEnglishName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchScreenRussianName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchScreenConfigTerm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchScreenNoMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
