// Narration and sounds from the backend (WAV, Ogg Vorbis, MP3).
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzEngine.h"
#include "engine/scene/AudioDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& engine = velmora::fuzz::FuzzEngine::Get();
  engine::AudioDecoder::Decode(std::span(data, size), "fuzz");
  engine.Clear();
  return 0;
}
