/*
 * Turns WAV bytes into MP3 bytes in memory, giving nullopt both for input it does not accept and
 * for encoder failures. One pass over the RIFF chunks gathers the format and the sample range; the
 * checks that need both wait until the pass ends. LAME is then configured, fed all samples in one
 * call and flushed into the same buffer.
 */
#include "sample_backend/server/WavToMp3.h"

#include <lame/lame.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace velmora::sample_backend {
namespace {

// Builds the value from the highest byte down: 44 AC 00 00 gives 0xAC44, which is 44100. The
// caller makes sure that four bytes exist at the offset.
std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint16_t Le16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

}  // namespace

std::optional<std::string> WavToMp3(std::string_view wav) {
  if (wav.size() < 12 || wav.substr(0, 4) != "RIFF" || wav.substr(8, 4) != "WAVE") return std::nullopt;
  int channels = 0;
  int rate = 0;
  std::string_view samples;
  bool haveData = false;
  for (std::size_t at = 12; at + 8 <= wav.size();) {
    auto id = wav.substr(at, 4);
    std::size_t size = Le32(wav, at + 4);
    std::size_t body = at + 8;
    // espeak-ng writing to a pipe leaves the data size open (0 or all ones).
    if (id == "data" && (size == 0 || size == 0xFFFFFFFFu || body + size > wav.size())) size = wav.size() - body;
    if (body + size > wav.size()) return std::nullopt;
    if (id == "fmt ") {
      // Format tag 1 is integer PCM. The bit depth at offset 14 ends at byte 16, hence the minimum
      // size.
      if (size < 16 || Le16(wav, body) != 1 || Le16(wav, body + 14) != 16) return std::nullopt;
      channels = Le16(wav, body + 2);
      rate = static_cast<int>(Le32(wav, body + 4));
    } else if (id == "data") {
      samples = wav.substr(body, size);
      haveData = true;
    }
    // RIFF chunks are padded to an even length, so a size of 5 moves on by 6.
    at = body + size + (size & 1);
  }
  if (!haveData || (channels != 1 && channels != 2) || rate < 8000 || rate > 48000) return std::nullopt;

  std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), lame_close);
  if (!lame) return std::nullopt;
  lame_set_num_channels(lame.get(), channels);
  lame_set_in_samplerate(lame.get(), rate);
  lame_set_mode(lame.get(), channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(lame.get(), 64);
  if (lame_init_params(lame.get()) < 0) return std::nullopt;

  // The division drops an incomplete last frame: 10 stereo bytes give 2 frames.
  const int frames = static_cast<int>(samples.size() / (2 * channels));
  std::vector<short> pcm(static_cast<std::size_t>(frames) * channels);
  std::memcpy(pcm.data(), samples.data(), pcm.size() * sizeof(short));
  // LAME's worst case for one encode call is 1.25 bytes per sample plus 7200; the second 7200
  // leaves room for the flush.
  std::vector<unsigned char> out(static_cast<std::size_t>(1.25 * frames) + 7200 + 7200);
  int written =
      channels == 1
          ? lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), frames, out.data(), static_cast<int>(out.size()))
          : lame_encode_buffer_interleaved(lame.get(), pcm.data(), frames, out.data(), static_cast<int>(out.size()));
  if (written < 0) return std::nullopt;
  int flushed = lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
  if (flushed < 0) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(written + flushed));
}

}  // namespace velmora::sample_backend
