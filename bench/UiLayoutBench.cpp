// Styles and layout of a 2,000-element screen (a header, a side column with a
// scrolling list of 300 rows of label, subtitle, badge and button, and a
// grid of cards), as the UI panel computes them when the screen opens, when
// the window is resized and when the theme class changes on the root.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/FlexLayout.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/StyleSheet.h"
#include "engine/ui/VisualElement.h"

namespace {

using namespace engine::ui;

constexpr const char* kSheet = R"(
:root { --surface: #f5f7fb; --text: #1a1a1a; --accent: #0066ff; }
.dark { --surface: #111111; --text: #eeeeee; --accent: #3278f6; }
.screen { flex-grow: 1; background-color: var(--surface); }
.header { flex-direction: row; height: 56px; padding: 0 12px; align-items: center; }
.header Button { width: 48px; height: 40px; margin-right: 8px; }
.title { flex-grow: 1; font-size: 20px; color: var(--text); }
.body { flex-direction: row; flex-grow: 1; }
.side { width: 30%; min-width: 280px; padding: 8px; }
.list { flex-grow: 1; }
.row { flex-direction: row; height: 56px; align-items: center; padding: 4px 8px; border-bottom-width: 1px; }
.row-text { flex-grow: 1; flex-shrink: 1; }
.row-title { font-size: 14px; color: var(--text); }
.row-subtitle { font-size: 12px; color: var(--text); opacity: 0.7; }
.badge { width: 24px; height: 24px; border-radius: 12px; background-color: var(--accent); }
.row Button { width: 72px; height: 32px; margin-left: 8px; }
.grid { flex-grow: 1; flex-direction: row; flex-wrap: wrap; padding: 12px; }
.card { width: 25%; height: 120px; padding: 8px; }
.card Label { color: var(--text); white-space: normal; }
)";

std::shared_ptr<VisualElement> Build() {
  auto root = std::make_shared<VisualElement>("root");
  root->AddStyleSheet(StyleSheet::Parse(kSheet));
  auto screen = std::make_shared<VisualElement>("screen");
  screen->AddToClassList("screen");
  root->Add(screen);
  auto header = std::make_shared<VisualElement>();
  header->AddToClassList("header");
  screen->Add(header);
  header->Add(std::make_shared<Button>());
  auto title = std::make_shared<Label>("Anatomy");
  title->AddToClassList("title");
  header->Add(title);
  header->Add(std::make_shared<Button>());
  auto body = std::make_shared<VisualElement>();
  body->AddToClassList("body");
  screen->Add(body);
  auto side = std::make_shared<VisualElement>();
  side->AddToClassList("side");
  body->Add(side);
  auto list = std::make_shared<ScrollView>();
  list->AddToClassList("list");
  side->Add(list);
  for (int i = 0; i < 300; ++i) {
    auto row = std::make_shared<VisualElement>();
    row->AddToClassList("row");
    auto text = std::make_shared<VisualElement>();
    text->AddToClassList("row-text");
    auto rowTitle = std::make_shared<Label>("Structure " + std::to_string(i));
    rowTitle->AddToClassList("row-title");
    auto subtitle = std::make_shared<Label>("Region and layer of the structure");
    subtitle->AddToClassList("row-subtitle");
    text->Add(rowTitle);
    text->Add(subtitle);
    auto badge = std::make_shared<VisualElement>();
    badge->AddToClassList("badge");
    row->Add(badge);
    row->Add(text);
    row->Add(std::make_shared<Button>());
    list->Add(row);
  }
  auto grid = std::make_shared<VisualElement>();
  grid->AddToClassList("grid");
  body->Add(grid);
  for (int i = 0; i < 100; ++i) {
    auto card = std::make_shared<VisualElement>();
    card->AddToClassList("card");
    card->Add(std::make_shared<Label>("A card with a longer text that wraps over two lines " + std::to_string(i)));
    grid->Add(card);
  }
  return root;
}

int CountElements(VisualElement& root) {
  int count = 0;
  root.VisitBranch([&](VisualElement&) {
    ++count;
    return true;
  });
  return count;
}

// Every style computed and the whole tree laid out (a screen opening).
void BM_StyleAndLayout(benchmark::State& state) {
  auto root = Build();
  for (auto _ : state) {
    root->MarkStyleDirty();
    FlexLayout::Layout(*root, 1280, 800);
  }
  state.counters["elements"] = CountElements(*root);
}
BENCHMARK(BM_StyleAndLayout)->Unit(benchmark::kMillisecond);

// The layout alone for a new window size (styles unchanged).
void BM_LayoutForNewSize(benchmark::State& state) {
  auto root = Build();
  FlexLayout::Layout(*root, 1280, 800);
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    FlexLayout::Layout(*root, wide ? 1920 : 1280, 800);
  }
  state.counters["elements"] = CountElements(*root);
}
BENCHMARK(BM_LayoutForNewSize)->Unit(benchmark::kMillisecond);

// The dark theme class toggled on the root: every style again, then layout.
void BM_ThemeSwitch(benchmark::State& state) {
  auto root = Build();
  FlexLayout::Layout(*root, 1280, 800);
  for (auto _ : state) {
    root->ToggleInClassList("dark");
    FlexLayout::Layout(*root, 1280, 800);
  }
}
BENCHMARK(BM_ThemeSwitch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
