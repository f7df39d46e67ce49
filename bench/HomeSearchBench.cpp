// The home screen's built-in search per keystroke: a 10,000-name index per
// language and a configuration whose 25 groups list the same 10,000 names.
// An English query scans the configuration first and falls back to the
// index; a Russian one searches the Russian index.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "home/HomeSearch.h"

namespace {

using velmora::HomeSearch;
using velmora::SearchConfig;
using velmora::SearchIndexEntry;

constexpr int kNames = 10000;
constexpr int kGroupCount = 25;

std::string Key(int i) { return "Part " + std::to_string(i / 2) + (i % 2 ? ".rt" : ".lt"); }

HomeSearch& Search() {
  static HomeSearch search = [] {
    const std::vector<std::string> ru = {"Локтевая", "кость", "Плечевая", "артерия", "Бедренная",
                                         "вена", "Срединный", "нерв", "Лобная", "мышца"};
    const std::vector<std::string> en = {"Ulnar", "bone", "Brachial", "artery", "Femoral",
                                         "vein", "Median", "nerve", "Frontal", "muscle"};
    std::vector<SearchIndexEntry> russian, english;
    SearchConfig config;
    config.Entries.emplace();
    for (int g = 0; g < kGroupCount; ++g) config.Entries->push_back({"module" + std::to_string(g) + "_system", {{}}});
    for (int i = 0; i < kNames; ++i) {
      russian.push_back({ru[i % 10] + " " + ru[(i / 10) % 10] + " " + std::to_string(i), Key(i), "bone"});
      english.push_back({en[i % 10] + " " + en[(i / 10) % 10] + " " + std::to_string(i), Key(i), "bone"});
      (*config.Entries)[static_cast<std::size_t>(i % kGroupCount)].Items->push_back(Key(i));
    }
    return HomeSearch(velmora::HomeTexts(nullptr), std::move(config), std::move(russian), std::move(english));
  }();
  return search;
}

// One iteration types the query a code point at a time, searching after
// each keystroke into the rows of the one before, as the home screen does;
// items_per_second counts keystrokes.
void Type(benchmark::State& state, const std::vector<std::string>& keystrokes) {
  auto& search = Search();
  std::vector<velmora::HomeSearchRow> rows;
  for (auto _ : state) {
    for (const auto& query : keystrokes) {
      search.Search(query, rows);
      benchmark::DoNotOptimize(rows.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keystrokes.size()));
}

void BM_HomeSearchEnglish(benchmark::State& state) { Type(state, {"f", "fe", "fem", "femo", "femor", "femora"}); }
void BM_HomeSearchConfigNames(benchmark::State& state) { Type(state, {"p", "pa", "par", "part", "part 1"}); }
void BM_HomeSearchRussian(benchmark::State& state) { Type(state, {"б", "бе", "бед", "бедр", "бедре", "бедрен"}); }

BENCHMARK(BM_HomeSearchEnglish);
BENCHMARK(BM_HomeSearchConfigNames);
BENCHMARK(BM_HomeSearchRussian);

}  // namespace

BENCHMARK_MAIN();
