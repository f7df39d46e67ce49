// Layout files: read, then built into an element tree.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzEngine.h"
#include "engine/ui/VisualTreeAsset.h"

// Parses the bytes as a layout, with a callback that answers every request with nullptr,
// instantiates the asset if parsing gave one, then drops the captured console messages.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& engine = velmora::fuzz::FuzzEngine::Get();
  auto asset = engine::ui::VisualTreeAsset::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                                  "fuzz.uxml", [](std::string_view) { return nullptr; });
  if (asset) asset->Instantiate();
  engine.Clear();
  return 0;
}
