// Writes the starting corpus of the image and audio fuzz targets, which have
// no built-in files to start from: small pictures (PNG with and without alpha,
// grey, JPEG baseline and progressive) with the hostile JPEGs the decoders
// must survive, and sounds (WAV of each sample format, Ogg Vorbis, MP3).
//   velmora_fuzz_seeds <image folder> <audio folder>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/scene/AudioFixtures.h"
#include "engine/scene/ImageFixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

bool Save(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes.size() > 0 && static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: velmora_fuzz_seeds <image folder> <audio folder>\n";
    return 2;
  }
  const std::filesystem::path images = argv[1], sounds = argv[2];
  std::filesystem::create_directories(images);
  std::filesystem::create_directories(sounds);
  using namespace velmora::testing;
  bool ok = Save(images / "rgba.png", EncodePng(PatternPixels(8, 6, 4), 8, 6, 4)) &&
            Save(images / "grey.png", EncodePng(PatternPixels(5, 3, 1), 5, 3, 1)) &&
            Save(images / "rgb.png", EncodePng(PatternPixels(16, 2, 3), 16, 2, 3)) &&
            Save(images / "photo.jpg", EncodeJpeg(PatternPixels(16, 16, 3), 16, 16, 3, 80)) &&
            Save(images / "progressive.jpg", EncodeJpeg(PatternPixels(16, 16, 3), 16, 16, 3, 80, true)) &&
            Save(images / "short-code-for-symbol-255.jpg", JpegWithShortCodeForSymbol255()) &&
            Save(images / "declares-64-megapixels.jpg", JpegDeclaringSize(8192, 8192)) &&
            Save(images / "declares-16384-wide.jpg", JpegDeclaringSize(16384, 4096)) &&
            Save(images / "501-scans.jpg", JpegWithScans(501));
  const auto mono = Tone(2205, 1, 22050), stereo = Tone(1102, 2, 11025);
  ok = ok && Save(sounds / "pcm8.wav", Wav(mono, 1, 22050, {1, 8})) &&
       Save(sounds / "pcm16.wav", Wav(stereo, 2, 11025, {1, 16})) &&
       Save(sounds / "float.wav", Wav(mono, 1, 22050, {3, 32, true})) &&
       Save(sounds / "tone.ogg", EncodeVorbis(stereo, 2, 11025)) && Save(sounds / "tone.mp3", EncodeMp3(mono, 1, 22050));
  if (!ok) std::cerr << "velmora_fuzz_seeds: a seed could not be written\n";
  return ok ? 0 : 1;
}
