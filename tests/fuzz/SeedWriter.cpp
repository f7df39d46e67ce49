// Writes the starting corpus of the image and audio fuzz targets, which have
// no built-in files to start from: small pictures (PNG with and without alpha,
// grey, JPEG) and sounds (WAV of each sample format, Ogg Vorbis, MP3).
//   velmora_fuzz_seeds <image folder> <audio folder>
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/scene/AudioFixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

bool Save(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes.size() > 0 && static_cast<bool>(out);
}

void Append(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// A picture whose every pixel differs, in `channels` channels.
Bytes Picture(int width, int height, int channels, bool jpeg) {
  Bytes pixels(static_cast<std::size_t>(width) * height * channels);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 37 + i / 7);
  Bytes file;
  if (jpeg) {
    stbi_write_jpg_to_func(&Append, &file, width, height, channels, pixels.data(), 80);
  } else {
    stbi_write_png_to_func(&Append, &file, width, height, channels, pixels.data(), width * channels);
  }
  return file;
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
  bool ok = Save(images / "rgba.png", Picture(8, 6, 4, false)) && Save(images / "grey.png", Picture(5, 3, 1, false)) &&
            Save(images / "rgb.png", Picture(16, 2, 3, false)) && Save(images / "photo.jpg", Picture(16, 16, 3, true));
  using namespace velmora::testing;
  const auto mono = Tone(2205, 1, 22050), stereo = Tone(1102, 2, 11025);
  ok = ok && Save(sounds / "pcm8.wav", Wav(mono, 1, 22050, {1, 8})) &&
       Save(sounds / "pcm16.wav", Wav(stereo, 2, 11025, {1, 16})) &&
       Save(sounds / "float.wav", Wav(mono, 1, 22050, {3, 32, true})) &&
       Save(sounds / "tone.ogg", EncodeVorbis(stereo, 2, 11025)) && Save(sounds / "tone.mp3", EncodeMp3(mono, 1, 22050));
  if (!ok) std::cerr << "velmora_fuzz_seeds: a seed could not be written\n";
  return ok ? 0 : 1;
}
