// Pictures from the backend, the content and the gallery (PNG and JPEG),
// decoded as the codec does for any caller (the default budget) and scaled
// down as a thumbnail would be.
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
