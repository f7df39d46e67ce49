#pragma once

// Sound files made in memory for the audio decoder's tests and the audio
// fuzz target's seeds: WAV written by hand, Ogg Vorbis and MP3 encoded with
// the reference encoders. An encoder that refuses its parameters gives no bytes.

#include <cstdint>
#include <vector>

namespace velmora::testing {

// A 440 Hz tone at half amplitude, interleaved; channel c is shifted by c.
std::vector<float> Tone(int frames, int channels, int frequency);

struct WavSpec {
  std::uint16_t tag;  // 1 PCM, 3 float
  int bits;
  bool extensible = false;
};

// A WAV file of the given samples, with a LIST chunk before the data as
// real writers add; a declared data size other than 0 replaces the true one.
std::vector<std::uint8_t> Wav(const std::vector<float>& samples, int channels, int frequency, WavSpec spec,
                              std::uint32_t declaredDataSize = 0);
std::vector<std::uint8_t> EncodeVorbis(const std::vector<float>& samples, int channels, int frequency);
// An MP3 with a LAME tag in front (so a decoder can drop the encoder's delay
// and padding).
std::vector<std::uint8_t> EncodeMp3(const std::vector<float>& samples, int channels, int frequency);

}  // namespace velmora::testing
