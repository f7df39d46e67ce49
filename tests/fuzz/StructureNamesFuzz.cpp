// Structure names as model files and stored quizzes hold them, through every
// normalisation of their decorations: each in a number of steps that grows
// linearly with the name, and each cut leaves a prefix of what it was given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/ScanSteps.h"
#include "quiz/QuizSessionFactory.h"
#include "quiz/StructureReferences.h"
#include "scene/names/StructureNameDecorations.h"
#include "scene/names/StructureNameResolver.h"
#include "scene/structures/StructureRelationData.h"

namespace {

constexpr std::size_t kStepsPerChar = 16;
constexpr std::size_t kFixedSteps = 64;

void CheckPrefix(std::string_view part, std::string_view whole) {
  if (!whole.starts_with(part)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  using Decorations = StructureNameDecorations;
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  engine::ScanSteps::Take();
  CheckPrefix(Decorations::StripDecorations(name, true), name);
  CheckPrefix(Decorations::StripDecorations(name, false), name);
  CheckPrefix(Decorations::StripCopyNumber(name), name);
  if (Decorations::CollapseBlankRuns(name).size() > size) __builtin_trap();
  if (Decorations::WithoutSidesAndDigits(name).size() > size) __builtin_trap();
  if (Decorations::StripPinWords(name).size() > size) __builtin_trap();
  (void)StructureNameResolver::NormalizeStructureName(name);
  (void)StructureRelationData::StripCopyMarkers(name);
  (void)StructureReferences::NormalizeStructureId(name);
  (void)QuizSessionFactory::GroupKey(std::string(name));
  if (engine::ScanSteps::Take() > kStepsPerChar * size + kFixedSteps) __builtin_trap();
  return 0;
}
