// Pictures from the backend (PNG and JPEG).
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzEngine.h"
#include "engine/scene/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& engine = velmora::fuzz::FuzzEngine::Get();
  engine::ImageDecodeOptions options;
  options.maxSize = 256;
  engine::ImageCodec::Decode(std::span(data, size), options);
  engine.Clear();
  return 0;
}
