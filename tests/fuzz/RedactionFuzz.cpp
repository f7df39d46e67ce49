// The log redaction, which every logged line, support report and error text
// passes: any text, redacted in a number of steps that grows linearly with
// it, and redacting the result again changes nothing. An address as the
// request layer logs it gets the same bound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/logging/LogRedaction.h"
#include "engine/core/ScanSteps.h"

namespace {

// Steps per character the redaction may take; a quadratic step passes it on
// inputs of a few hundred characters.
constexpr std::size_t kStepsPerChar = 24;
constexpr std::size_t kFixedSteps = 64;

void CheckLinear(std::size_t steps, std::size_t size) {
  if (steps > kStepsPerChar * size + kFixedSteps) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using velmora::LogRedaction;
  static const bool home = [] {
    LogRedaction::SetHomeFolderOverride("/home/anna");
    return true;
  }();
  (void)home;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::ScanSteps::Take();
  const std::string redacted = LogRedaction::Redact(text);
  CheckLinear(engine::ScanSteps::Take(), size);
  if (LogRedaction::Redact(redacted) != redacted) __builtin_trap();
  engine::ScanSteps::Take();
  (void)LogRedaction::AddressForLog(text);
  CheckLinear(engine::ScanSteps::Take(), size);
  return 0;
}
