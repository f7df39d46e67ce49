// The lesson screen's text path on long lessons: a 100 KB and a 200 KB lesson
// (full text, summary and terms sections; 200 structure names, each linked in
// the full text and named again in the summary) split into blocks, and
// rendered into the text container in each text mode, as the lesson screen
// does at every rebuild. Linear: the time per byte stays the same.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/VisualElement.h"
#include "lesson_screen/LessonInlineMarkup.h"
#include "lesson_screen/LessonTextBlocks.h"
#include "lesson_screen/LessonTextRenderer.h"

namespace {

using velmora::LessonInlineMarkup;
using velmora::LessonTextBlocks;
using velmora::LessonTextRenderer;

// 200 names of two words ("left femur", "deep radial nerve" ...), each
// linked to a target of its own.
std::vector<std::string> Names() {
  const char* sides[] = {"left", "right", "upper", "lower", "deep", "middle", "outer", "inner", "front", "rear"};
  const char* parts[] = {"femur",  "tibia",  "radius", "ulna",   "humerus", "scapula", "clavicle",
                         "sternum", "patella", "fibula", "vertebra", "pelvis", "mandible", "maxilla",
                         "cranium", "sacrum", "coccyx", "talus", "calcaneus", "hamate"};
  std::vector<std::string> names;
  for (const char* part : parts) {
    for (const char* side : sides) names.push_back(std::string(side) + " " + part);
  }
  return names;
}

std::string Target(std::size_t i) { return "Structure " + std::to_string(i) + ".lt"; }

// A lesson written as lessons are: chapters of a heading, two paragraphs of
// prose with links and emphasis, a list, and a quote or a definition callout
// (about 1.1 KB a chapter, 90 % of the bytes); then the summary, naming the
// chapter's structures again unlinked (for the automatic links), and the
// terms, a list of definitions.
std::string MakeLesson(std::size_t bytes) {
  const auto names = Names();
  std::string full, summary, terms;
  auto name = [&](std::size_t k) -> const std::string& { return names[k % names.size()]; };
  auto link = [&](std::size_t k) { return "[" + name(k) + "](" + Target(k % names.size()) + ")"; };
  for (std::size_t n = 0; full.size() + summary.size() + terms.size() < bytes; ++n) {
    const std::size_t a = 3 * n, b = a + 1, c = a + 2;
    full += "## Part " + std::to_string(n + 1) + "\n\n";
    full += "The " + link(a) + " lies next to the " + link(b) +
            " and moves with every step of the leg. Its **upper end** forms a joint with the hip, and its *lower "
            "end* meets the knee, where strong ligaments hold it in place. Along its shaft run the muscles that bend "
            "and straighten the joint, and the nerves and vessels that feed them follow the same path down to the "
            "foot. In the model, turn the view to see the " +
            link(c) + " from behind.\n\n";
    full += "Bones are living tissue: they grow in childhood, heal after a break and become lighter with age. The "
            "outer layer is hard and dense, the inner part is _spongy_ and holds the marrow, where new blood cells "
            "are made. A bone that is used often grows thicker, one that rests grows ~~weaker~~ thinner.\n\n";
    full += "- the " + name(a) + "\n- the " + name(b) + "\n  - and the " + name(c) + "\n\n";
    if (n % 2 == 0) {
      full += "> Note: the " + name(a) + " moves with the " + name(b) + ".\n\n";
    } else {
      full += "::: definition\n" + name(b) + " \u2014 a part of the skeleton.\n\nIt has two ends.\n:::\n\n";
    }
    summary += "The " + name(a) + " and the " + name(b) + " work together; the " + name(c) + " follows.\n\n";
    terms += "- **" + name(a) + "** \u2014 a bone of the body\n";
  }
  return full + "## @summary\n\n" + summary + "## @terms\n\n" + terms;
}

void BM_LessonTextBlocks(benchmark::State& state) {
  const std::string lesson = MakeLesson(static_cast<std::size_t>(state.range(0)) * 1024);
  for (auto _ : state) {
    auto blocks = LessonTextBlocks::SplitTextBlocks(lesson);
    benchmark::DoNotOptimize(blocks.size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(lesson.size()));
}

// One rebuild of the text container in the mode (0 full text, 1 summary,
// 2 terms): the mode's blocks, their inline markup and links, the elements
// (the previous rendering's taken away first).
void BM_LessonTextRender(benchmark::State& state) {
  const std::string lesson = MakeLesson(static_cast<std::size_t>(state.range(1)) * 1024);
  LessonInlineMarkup markup;
  LessonTextRenderer::Actions actions;
  actions.localize = [](std::string_view, std::string_view fallback) { return std::string(fallback); };
  LessonTextRenderer renderer(markup, actions);
  // The view reads the sections once per item text; a rebuild renders them.
  const auto sections = LessonTextBlocks::SplitSections(lesson);
  LessonTextRenderer::Input input;
  input.text = lesson;
  input.sections = &sections;
  input.mode = static_cast<int>(state.range(0));
  input.previousTitle = "The skull";
  input.nextTitle = "The spine";
  auto container = std::make_shared<engine::ui::VisualElement>();
  for (auto _ : state) {
    renderer.Render(*container, input);
    benchmark::DoNotOptimize(container->ChildCount());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(lesson.size()));
}

}  // namespace

BENCHMARK(BM_LessonTextBlocks)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LessonTextRender)
    ->ArgNames({"mode", "kb"})
    ->ArgsProduct({{0, 1, 2}, {100, 200}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
