/*
 * Checks that audio bytes become clips with the right channels, rate, length and samples, and that
 * bytes which cannot be decoded give a null clip and an error text. Inputs are built in memory:
 * Tone makes samples, Wav, EncodeVorbis or EncodeMp3 wraps them, and the decoded clip is compared
 * with what went in. WAV values are compared directly, lossy formats by length and loudness. The
 * length limit is static state in the decoder, so the test that lowers it must reset it.
 */
#include "engine/scene/AudioDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "engine/core/Files.h"
#include "support/EngineTest.h"

namespace {

using engine::AudioClip;
using engine::AudioDecoder;
using engine::AudioType;
using Bytes = std::vector<std::uint8_t>;
using velmora::testing::EncodeMp3;
using velmora::testing::EncodeVorbis;
using velmora::testing::Tone;
using velmora::testing::Wav;
using velmora::testing::WavSpec;

class AudioDecoderTest : public velmora::testing::EngineTest {};

// Root mean square, a loudness measure that stays usable after lossy coding. The sum is kept in
// double so that tens of thousands of small squares do not lose precision, and empty input gives 0
// instead of dividing by zero.
float Rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / samples.size()));
}

// Each tolerance follows from the sample format: 16-bit values lie 1/32768 apart, so 1/30000
// allows about one step, while 32-bit float must come back exactly. Passing Unknown as the type
// makes the decoder recognise WAV from the bytes.
TEST_F(AudioDecoderTest, WavEncodingsDecodeToTheSameSamples) {
  struct Case {
    const char* what;
    WavSpec spec;
    int channels;
    float tolerance;
  };
  const int frequency = 22050, frames = 2205;
  for (const auto& c : std::vector<Case>{{"8-bit mono", {1, 8}, 1, 1.0f / 100},
                                         {"16-bit stereo", {1, 16}, 2, 1.0f / 30000},
                                         {"24-bit stereo", {1, 24}, 2, 1e-6f},
                                         {"32-bit mono", {1, 32}, 1, 1e-6f},
                                         {"float mono", {3, 32}, 1, 0.0f},
                                         {"double stereo", {3, 64}, 2, 1e-7f},
                                         {"extensible 16-bit 3 channels", {1, 16, true}, 3, 1.0f / 30000}}) {
    SCOPED_TRACE(c.what);
    auto tone = Tone(frames, c.channels, frequency);
    std::string error;
    auto clip = AudioDecoder::Decode(Wav(tone, c.channels, frequency, c.spec), "tone", AudioType::Unknown, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->GetName(), "tone");
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->Frequency(), frequency);
    EXPECT_EQ(clip->Samples(), frames);
    EXPECT_FLOAT_EQ(clip->Length(), 0.1f);
    ASSERT_EQ(clip->Data().size(), tone.size());
    // In the multi-channel cases value 1 is the second channel of frame 0, about 0.42 against 0
    // for the first, so swapped channels would show.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, tone.size() / 3, tone.size() - 1}) {
      EXPECT_NEAR(clip->Data()[i], tone[i], c.tolerance) << "value " << i;
    }
  }
}

TEST_F(AudioDecoderTest, WavWithAnOversizedDataLengthKeepsTheWholeFramesThatArePresent) {
  auto tone = Tone(1000, 2, 8000);
  // 1000 stereo 16-bit frames take 4000 bytes. Cutting 3 leaves 3997, which is 999 whole frames of
  // 4 bytes and one stray byte. The data chunk comes last in the fixture, so the cut hits only
  // samples.
  auto bytes = Wav(tone, 2, 8000, {1, 16}, 0xFFFFFFFF);
  bytes.resize(bytes.size() - 3);  // and a torn last frame
  auto clip = AudioDecoder::DecodeWav(bytes, "streamed");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Samples(), 999);
}

TEST_F(AudioDecoderTest, CompressedFormatsDecodeLengthRateAndChannels) {
  struct Format {
    const char* name;
    Bytes (*encode)(const std::vector<float>&, int, int);
    AudioType type;
  };
  struct Case {
    int channels, frequency, frames;
  };
  for (const auto& format : {Format{"Ogg Vorbis", &EncodeVorbis, AudioType::OggVorbis},
                             Format{"MPEG", &EncodeMp3, AudioType::Mpeg}}) {
    for (auto c : std::vector<Case>{{1, 44100, 44100}, {2, 22050, 11025}}) {
      SCOPED_TRACE(std::string(format.name) + ", " + std::to_string(c.channels) + " channels at " +
                   std::to_string(c.frequency));
      auto bytes = format.encode(Tone(c.frames, c.channels, c.frequency), c.channels, c.frequency);
      EXPECT_EQ(AudioDecoder::Detect(bytes), format.type);
      std::string error;
      auto clip = AudioDecoder::Decode(bytes, "narration", AudioType::Unknown, &error);
      ASSERT_TRUE(clip) << error;
      EXPECT_EQ(clip->Channels(), c.channels);
      EXPECT_EQ(clip->Frequency(), c.frequency);
      // Exact: Vorbis keeps the length, and the LAME tag lets the MPEG
      // decoder drop the encoder's delay and padding.
      EXPECT_EQ(clip->Samples(), c.frames);
      // A sine of amplitude 0.5 has an RMS of about 0.354 whatever its phase, so the shift between
      // channels does not matter. Lossy coding changes single samples, hence a loudness check with
      // a margin.
      EXPECT_NEAR(Rms(clip->Data()), 0.5f / std::sqrt(2.0f), 0.05f);
    }
  }
}

TEST_F(AudioDecoderTest, CompressedAudioLongerThanTheLimitIsRefused) {
  // The destructor resets the limit even when an ASSERT leaves the test early; otherwise later
  // tests in the same process would decode under half a second.
  struct RestoreLimit {
    ~RestoreLimit() { AudioDecoder::SetMaxSeconds(0); }
  } restore;
  AudioDecoder::SetMaxSeconds(0.5);  // 11025 frames at 22050 Hz
  for (auto encode : {&EncodeVorbis, &EncodeMp3}) {
    auto within = AudioDecoder::Decode(encode(Tone(11025, 2, 22050), 2, 22050), "on the limit");
    ASSERT_TRUE(within);
    EXPECT_EQ(within->Samples(), 11025);
    std::string error;
    EXPECT_FALSE(AudioDecoder::Decode(encode(Tone(11026, 2, 22050), 2, 22050), "over", AudioType::Unknown, &error));
    EXPECT_NE(error.find("longer than the limit"), std::string::npos) << error;
  }
  // A negative limit means the default, not zero seconds.
  AudioDecoder::SetMaxSeconds(-1);
  EXPECT_EQ(AudioDecoder::MaxSeconds(), AudioDecoder::kDefaultMaxSeconds);
}

TEST_F(AudioDecoderTest, CorruptBytesGiveAnErrorNeverACrash) {
  auto wav = Wav(Tone(400, 1, 8000), 1, 8000, {1, 16});
  auto ogg = EncodeVorbis(Tone(8000, 1, 8000), 1, 8000);
  auto mp3 = EncodeMp3(Tone(8000, 1, 8000), 1, 8000);
  auto text = [](const char* s) { return Bytes(s, s + std::strlen(s)); };
  // A data chunk with no fmt chunk before it, so nothing says how to read its 4 bytes.
  Bytes noFormat({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 2, 3, 4});
  Bytes badAlign = wav;
  // Offset 32 follows from the fixture's layout: 12 bytes of RIFF header, 8 of chunk header, then
  // 12 into the format fields. Mono 16-bit needs 2 here.
  badAlign[32] = 7;  // block alignment
  Bytes adpcm = wav;
  adpcm[20] = 2;  // format tag 2 (ADPCM)
  Bytes noChannels = wav;
  noChannels[22] = 0;
  Bytes oggGarbage = text("OggS this is not an Ogg page at all, just words");
  // The first Ogg page has a 28-byte header here, so 40 bytes end inside the first Vorbis header
  // packet.
  Bytes oggHeaderOnly(ogg.begin(), ogg.begin() + 40);

  struct Case {
    const char* what;
    Bytes bytes;
    AudioType type;
  };
  for (const auto& c : std::vector<Case>{{"empty", {}, AudioType::Unknown},
                                         {"text", text("hello, world"), AudioType::Unknown},
                                         {"WAV header only", Bytes(wav.begin(), wav.begin() + 12), AudioType::Wav},
                                         {"WAV without format", noFormat, AudioType::Wav},
                                         {"WAV bad alignment", badAlign, AudioType::Wav},
                                         {"WAV ADPCM", adpcm, AudioType::Wav},
                                         {"WAV no channels", noChannels, AudioType::Wav},
                                         {"Ogg garbage", oggGarbage, AudioType::OggVorbis},
                                         {"Ogg cut in its header", oggHeaderOnly, AudioType::OggVorbis},
                                         {"ID3 tag only", text("ID3\3\0\0\0\0\0\0"), AudioType::Mpeg},
                                         {"text declared as MPEG", text("plain words, no frames"), AudioType::Mpeg}}) {
    std::string error;
    EXPECT_EQ(AudioDecoder::Decode(c.bytes, "bad", c.type, &error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }

  // Damaged copies of good files: anything may come out, but no crash (the
  // sanitizer build checks the memory accesses).
  std::mt19937 random(7);
  // The fixed seed makes the damage the same on each run, so a failure can be repeated.
  for (const Bytes* good : {&wav, &ogg, &mp3}) {
    for (int round = 0; round < 60; ++round) {
      Bytes damaged = *good;
      for (int flips = 0; flips < 8; ++flips) {
        damaged[random() % damaged.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
      }
      // Every third round also cuts the copy to a random shorter length, possibly zero.
      if (round % 3 == 0) damaged.resize(random() % damaged.size());
      std::string error;
      auto clip = AudioDecoder::Decode(damaged, "damaged", AudioType::Unknown, &error);
      // Either outcome is fine, but a clip must hold samples and a refusal must carry a message.
      if (clip) {
        EXPECT_GT(clip->Samples(), 0);
      } else {
        EXPECT_FALSE(error.empty());
      }
    }
  }
}

TEST_F(AudioDecoderTest, FilesAreNamedAfterTheirStemAndTypedByExtension) {
  EXPECT_EQ(AudioDecoder::TypeForExtension("a/B.WAV"), AudioType::Wav);
  EXPECT_EQ(AudioDecoder::TypeForExtension("x.Ogg"), AudioType::OggVorbis);
  EXPECT_EQ(AudioDecoder::TypeForExtension("x.mp3"), AudioType::Mpeg);
  EXPECT_EQ(AudioDecoder::TypeForExtension("x.txt"), AudioType::Unknown);

  auto wav = Wav(Tone(800, 1, 8000), 1, 8000, {1, 16});
  auto file = DataDir() / "heart_sound.wav";
  ASSERT_TRUE(engine::files::WriteAtomically(file, std::string(wav.begin(), wav.end())));
  auto clip = AudioDecoder::DecodeFile(file);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->GetName(), "heart_sound");
  EXPECT_FLOAT_EQ(clip->Length(), 0.1f);
  std::string error;
  EXPECT_EQ(AudioDecoder::DecodeFile(DataDir() / "none.ogg", &error), nullptr);
  EXPECT_NE(error.find("none.ogg"), std::string::npos);
}

TEST(AudioClipTest, DataAccessStaysInsideTheClip) {
  auto clip = AudioClip::Create("blank", 4, 2, 8000);
  EXPECT_EQ(clip->Data().size(), 8u);
  std::vector<float> values = {1, 2, 3, 4, 5, 6};
  // Offsets count frames, not values: frame 2 in stereo is value 4, so values 4 to 7 receive 1 to
  // 4, and 5 and 6 do not fit.
  EXPECT_TRUE(clip->SetData(values, 2));  // frames 2 and 3, the rest dropped
  std::vector<float> out(10, -1);
  // Reading from frame 1 copies values 2 to 7 of the clip. The result counts values, so 3 stereo
  // frames give 6, and out[2] is the first value written above.
  EXPECT_EQ(clip->GetData(out, 1), 6u);
  EXPECT_EQ(out[2], 1.0f);
  EXPECT_EQ(out[5], 4.0f);
  EXPECT_EQ(clip->GetData(out, 4), 0u);
  EXPECT_FALSE(clip->SetData(values, -1));
  EXPECT_THROW(AudioClip::Create("bad", 0, 1, 8000), std::invalid_argument);
  EXPECT_THROW(AudioClip::Create("bad", 1, 0, 8000), std::invalid_argument);

  // The shared pointer keeps the C++ object reachable after destruction, but its samples can no
  // longer be read.
  engine::Object::DestroyImmediate(clip);
  EXPECT_EQ(clip->GetData(out, 0), 0u);
}

}  // namespace
