// Style sheets, as downloaded content or a layout's <Style> brings them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzEngine.h"
#include "engine/ui/StyleSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& engine = velmora::fuzz::FuzzEngine::Get();
  engine::ui::StyleSheet::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.uss");
  engine.Clear();
  return 0;
}
