// Reading a lesson text's rich-text markup, as a text element does when its
// text is set: a lesson of 100 KB and one twice as long, with links, nested
// styles and entities. The time per byte stays the same (linear reading).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui/RichText.h"

namespace {

std::string MakeLesson(std::size_t bytes) {
  const std::string paragraph =
      "The <link=\"heart\"><b>heart</b></link> pumps blood through the <i>arteries</i> &amp; "
      "<link=veins><color=#1a73e8>veins</color></link>; the <size=120%><u>left ventricle</u></size> "
      "is the thickest chamber &lt;10&nbsp;mm&gt;.<br>Сердце — <mark=#ffff0055>полый мышечный орган</mark>. ";
  std::string text;
  while (text.size() < bytes) text += paragraph;
  return text;
}

void BM_RichTextParse(benchmark::State& state) {
  const std::string lesson = MakeLesson(static_cast<std::size_t>(state.range(0)) * 1024);
  for (auto _ : state) {
    auto parsed = engine::ui::RichText::Parse(lesson);
    benchmark::DoNotOptimize(parsed.Length());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(lesson.size()));
}

}  // namespace

BENCHMARK(BM_RichTextParse)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
