// The speech route's MP3 encoder over made-up WAV files: which headers it
// takes (16-bit PCM, one or two channels, 8 to 48 kHz, the open data size a
// pipe leaves) and which it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sample_backend/server/WavToMp3.h"

namespace velmora::sample_backend {
namespace {

struct WavHeader {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  // The data chunk's size field; 0 for the true size.
  std::uint32_t dataSize = 0;
  bool withData = true;
  std::string riff = "RIFF";
};

void Put32(std::string& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}
void Put16(std::string& bytes, std::uint16_t value) {
  bytes += static_cast<char>(value & 0xff);
  bytes += static_cast<char>(value >> 8);
}

// A tenth of a second of a quiet saw tooth.
std::string MakeWav(const WavHeader& header) {
  std::string samples;
  const auto frames = header.rate / 10;
  for (std::uint32_t i = 0; i < frames * header.channels; ++i) Put16(samples, static_cast<std::uint16_t>((i % 64) * 64));
  std::string bytes = header.riff;
  Put32(bytes, static_cast<std::uint32_t>(36 + samples.size()));
  bytes += "WAVEfmt ";
  Put32(bytes, 16);
  Put16(bytes, header.format);
  Put16(bytes, header.channels);
  Put32(bytes, header.rate);
  Put32(bytes, header.rate * header.channels * header.bits / 8);
  Put16(bytes, static_cast<std::uint16_t>(header.channels * header.bits / 8));
  Put16(bytes, header.bits);
  if (header.withData) {
    bytes += "data";
    Put32(bytes, header.dataSize ? header.dataSize : static_cast<std::uint32_t>(samples.size()));
    bytes += samples;
  }
  return bytes;
}

TEST(WavToMp3Test, EncodesTheWavFilesTheSpeechEngineWritesAndRefusesOthers) {
  struct Case {
    const char* name;
    WavHeader header;
    bool encoded;
  };
  const Case cases[] = {
      {"mono 22.05 kHz", {}, true},
      {"the lowest rate", {.rate = 8000}, true},
      {"below it", {.rate = 7999}, false},
      {"the highest rate", {.rate = 48000}, true},
      {"above it", {.rate = 48001}, false},
      {"stereo 44.1 kHz", {.channels = 2, .rate = 44100}, true},
      {"three channels", {.channels = 3}, false},
      {"no channel", {.channels = 0}, false},
      {"8-bit samples", {.bits = 8}, false},
      {"float samples", {.format = 3, .bits = 32}, false},
      {"an open data size (a pipe)", {.dataSize = 0xFFFFFFFFu}, true},
      {"a data size beyond the file", {.dataSize = 1u << 30}, true},
      {"no data chunk", {.withData = false}, false},
      {"not RIFF", {.riff = "RIFX"}, false},
  };
  for (const auto& c : cases) {
    auto mp3 = WavToMp3(MakeWav(c.header));
    ASSERT_EQ(mp3.has_value(), c.encoded) << c.name;
    if (!mp3) continue;
    // MPEG audio frames: the first starts with the frame sync.
    ASSERT_GE(mp3->size(), 4u) << c.name;
    EXPECT_EQ(static_cast<unsigned char>((*mp3)[0]), 0xFF) << c.name;
    EXPECT_EQ(static_cast<unsigned char>((*mp3)[1]) & 0xE0, 0xE0) << c.name;
  }
  EXPECT_FALSE(WavToMp3(MakeWav({}).substr(0, 30))) << "a cut format chunk";
  EXPECT_FALSE(WavToMp3("")) << "nothing";
}

}  // namespace
}  // namespace velmora::sample_backend
