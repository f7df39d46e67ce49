// Readers of outside text on the inputs that used to stall or crash them:
// the log redaction (a word of "=a" pairs, a support report's 512 KB log
// tail), the account forms' checks (a pasted 50 KB e-mail, a 100 KB
// password) and the structure-name normalisations (copy markers and blank
// runs from a model file, blank runs in a stored quiz id). Each figure is one
// call on one input; all of them grow linearly with the input.
#include <benchmark/benchmark.h>

#include <string>

#include "account/SignInFormValidator.h"
#include "account/SignUpFormValidator.h"
#include "app/logging/LogRedaction.h"
#include "quiz/QuizSessionFactory.h"
#include "quiz/StructureReferences.h"
#include "scene/names/StructureNameResolver.h"
#include "scene/structures/StructureRelationData.h"
#include "support/RepeatedText.h"

namespace {

using velmora::testing::Repeated;

template <typename Call>
void Run(benchmark::State& state, const std::string& input, Call call) {
  for (auto _ : state) benchmark::DoNotOptimize(call(input));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

// 80 KB: one word of 40,000 "=a" pairs.
void BM_RedactEqualsPairs(benchmark::State& state) {
  Run(state, "x" + Repeated("=a", 40'000), [](const std::string& s) { return velmora::LogRedaction::Redact(s); });
}

// What a support report redacts again: a 512 KB log tail, here one such word.
void BM_RedactSupportReportTail(benchmark::State& state) {
  Run(state, "x" + Repeated("=a", 256 * 1024), [](const std::string& s) { return velmora::LogRedaction::Redact(s); });
}

// Text of a log with many home-folder paths, e-mails and secret fields.
void BM_RedactOrdinaryLog(benchmark::State& state) {
  velmora::LogRedaction::SetHomeFolderOverride("/home/anna");
  const std::string line =
      "[12:00:00] [Info] GET https://api.example/api/user/profile?lang=en from /home/anna/.local/x.png "
      "for anna@mail.org password=hunter22 {\"refresh_token\":\"r-1\"} 12 ms\n";
  Run(state, Repeated(line, 512 * 1024 / line.size()),
      [](const std::string& s) { return velmora::LogRedaction::Redact(s); });
  velmora::LogRedaction::SetHomeFolderOverride("");
}

// A pasted 50 KB e-mail and a 100 KB password, checked on every change.
void BM_SignInEmail50KB(benchmark::State& state) {
  Run(state, Repeated("a", 50 * 1024) + "@example.org",
      [](const std::string& s) { return velmora::SignInFormValidator::IsValidEmail(s); });
}
void BM_SignUpEmail50KB(benchmark::State& state) {
  Run(state, Repeated("a", 50 * 1024) + "@example.org",
      [](const std::string& s) { return velmora::SignUpFormValidator::IsValidEmail(s); });
}
void BM_SignUpPassword100KB(benchmark::State& state) {
  Run(state, Repeated("a", 100 * 1024) + "1",
      [](const std::string& s) { return velmora::SignUpFormValidator::ValidatePassword(s).ok; });
}

// Names from a model file: "(1)" 10,000 times before a last letter, the
// same at the name's end, 4 KB of inner blanks.
void BM_NameCopyMarkersInside(benchmark::State& state) {
  Run(state, "Humerus" + Repeated("(1)", 10'000) + "x",
      [](const std::string& s) { return velmora::StructureNameResolver::NormalizeStructureName(s); });
}
void BM_NameCopyMarkersAtEnd(benchmark::State& state) {
  Run(state, "Humerus" + Repeated("(1)", 10'000),
      [](const std::string& s) { return velmora::StructureNameResolver::NormalizeStructureName(s); });
}
void BM_NameInnerBlanks4KB(benchmark::State& state) {
  Run(state, "Humerus" + std::string(4096, ' ') + "x",
      [](const std::string& s) { return velmora::StructureNameResolver::NormalizeStructureName(s); });
}
void BM_RelationNameInnerBlanks4KB(benchmark::State& state) {
  Run(state, "Humerus" + std::string(4096, ' ') + "x",
      [](const std::string& s) { return velmora::StructureRelationData::StripCopyMarkers(s); });
}

// A stored quiz id with 40 KB of inner blanks; a type text of 100 KB digits.
void BM_QuizIdInnerBlanks40KB(benchmark::State& state) {
  Run(state, "str:a" + std::string(40 * 1024, ' ') + "b",
      [](const std::string& s) { return velmora::StructureReferences::NormalizeStructureId(s); });
}
void BM_QuizGroupKeyDigits100KB(benchmark::State& state) {
  Run(state, "muscle" + Repeated("1", 100 * 1024),
      [](const std::string& s) { return velmora::QuizSessionFactory::GroupKey(s); });
}

}  // namespace

BENCHMARK(BM_RedactEqualsPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedactSupportReportTail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedactOrdinaryLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignInEmail50KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SignUpEmail50KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SignUpPassword100KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameCopyMarkersInside)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameCopyMarkersAtEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameInnerBlanks4KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelationNameInnerBlanks4KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuizIdInnerBlanks40KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuizGroupKeyDigits100KB)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
