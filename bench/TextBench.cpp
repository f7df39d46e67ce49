// Ignore-case search over a structure-name index, as the search pop-up does on
// every keystroke: one linear scan of a few thousand names.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Text.h"

namespace {

// Three digits of i choose the three words and i itself ends the name, so all 5000 differ: i =
// 1234 gives "kidney Left muscle 1234".
std::vector<std::string> MakeIndex(bool cyrillic) {
  const std::vector<std::string> words =
      cyrillic ? std::vector<std::string>{"Большая", "грудная", "мышца", "Левая", "почка", "артерия", "Вена",
                                          "Позвонок", "шейный", "нерв"}
               : std::vector<std::string>{"Greater", "pectoral", "muscle", "Left", "kidney", "artery", "Vein",
                                          "Vertebra", "cervical", "nerve"};
  std::vector<std::string> index;
  for (int i = 0; i < 5000; ++i) {
    index.push_back(words[i % 10] + " " + words[(i / 10) % 10] + " " + words[(i / 100) % 10] + " " +
                    std::to_string(i));
  }
  return index;
}

void ScanIndex(benchmark::State& state, bool cyrillic, const char* query) {
  const auto index = MakeIndex(cyrillic);
  for (auto _ : state) {
    int hits = 0;
    for (const auto& name : index) {
      // A match adds one. The scan does not stop at a hit, so each iteration tests every name.
      hits += engine::text::Contains(name, query, engine::text::StringComparison::OrdinalIgnoreCase);
    }
    // Keeps the compiler from discarding a scan whose count is otherwise unused.
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(index.size()));
}

// The upper-case query matches "artery" only when case is ignored. That word has index 5, so names
// with a 5 among the last three digits of i match, 1355 of 5000.
void BM_ContainsIgnoreCaseAscii(benchmark::State& state) { ScanIndex(state, false, "ARTER"); }
void BM_ContainsIgnoreCaseCyrillic(benchmark::State& state) { ScanIndex(state, true, "АРТЕР"); }

}  // namespace

BENCHMARK(BM_ContainsIgnoreCaseAscii);
BENCHMARK(BM_ContainsIgnoreCaseCyrillic);
BENCHMARK_MAIN();
