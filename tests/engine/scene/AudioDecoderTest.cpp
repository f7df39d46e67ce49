#include "engine/scene/AudioDecoder.h"

#include <gtest/gtest.h>
#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "support/EngineTest.h"

namespace {

using engine::AudioClip;
using engine::AudioDecoder;
using engine::AudioType;
using Bytes = std::vector<std::uint8_t>;

class AudioDecoderTest : public velmora::testing::EngineTest {};

// A 440 Hz tone at half amplitude, interleaved; channel c is shifted by c.
std::vector<float> Tone(int frames, int channels, int frequency) {
  std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      samples[static_cast<std::size_t>(i) * channels + c] =
          0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * i / frequency + c));
    }
  }
  return samples;
}

float Rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / samples.size()));
}

void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutText(Bytes& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text)); }

struct WavSpec {
  std::uint16_t tag;  // 1 PCM, 3 float
  int bits;
  bool extensible = false;
};

// A WAV file of the given samples, with a LIST chunk before the data as
// real writers add.
Bytes Wav(const std::vector<float>& samples, int channels, int frequency, WavSpec spec,
          std::uint32_t declaredDataSize = 0) {
  Bytes data;
  for (float s : samples) {
    if (spec.tag == 3 && spec.bits == 32) {
      std::uint32_t raw;
      std::memcpy(&raw, &s, 4);
      Put32(data, raw);
    } else if (spec.tag == 3) {
      double d = s;
      std::uint64_t raw;
      std::memcpy(&raw, &d, 8);
      Put32(data, static_cast<std::uint32_t>(raw));
      Put32(data, static_cast<std::uint32_t>(raw >> 32));
    } else if (spec.bits == 8) {
      data.push_back(static_cast<std::uint8_t>(std::lround(s * 127.0f) + 128));
    } else {
      auto v = static_cast<std::int64_t>(std::llround(s * std::ldexp(1.0, spec.bits - 1)));
      for (int b = 0; b < spec.bits / 8; ++b) data.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
    }
  }
  Bytes out;
  PutText(out, "RIFF");
  Put32(out, 0);  // readers ignore the RIFF size
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  int blockAlign = channels * spec.bits / 8;
  Put32(out, spec.extensible ? 40 : 16);
  Put16(out, spec.extensible ? 0xFFFE : spec.tag);
  Put16(out, static_cast<std::uint32_t>(channels));
  Put32(out, static_cast<std::uint32_t>(frequency));
  Put32(out, static_cast<std::uint32_t>(frequency * blockAlign));
  Put16(out, static_cast<std::uint32_t>(blockAlign));
  Put16(out, static_cast<std::uint32_t>(spec.bits));
  if (spec.extensible) {
    Put16(out, 22);
    Put16(out, static_cast<std::uint32_t>(spec.bits));
    Put32(out, 0);
    Put16(out, spec.tag);
    const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    out.insert(out.end(), guidTail, guidTail + 14);
  }
  PutText(out, "LIST");
  Put32(out, 3);  // odd size: padded to even
  PutText(out, "abc");
  out.push_back(0);
  PutText(out, "data");
  Put32(out, declaredDataSize != 0 ? declaredDataSize : static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes EncodeVorbis(const std::vector<float>& samples, int channels, int frequency) {
  vorbis_info info;
  vorbis_info_init(&info);
  EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, frequency, 0.3f), 0);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1234);

  Bytes out;
  ogg_page page;
  auto writePage = [&] {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) writePage();

  auto drain = [&] {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) writePage();
      }
    }
  };
  int frames = static_cast<int>(samples.size()) / channels;
  for (int start = 0; start < frames; start += 1024) {
    int n = std::min(1024, frames - start);
    float** buffer = vorbis_analysis_buffer(&dsp, n);
    for (int i = 0; i < n; ++i) {
      for (int c = 0; c < channels; ++c) buffer[c][i] = samples[static_cast<std::size_t>(start + i) * channels + c];
    }
    vorbis_analysis_wrote(&dsp, n);
    drain();
  }
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) writePage();

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// An MP3 with a LAME tag in front (so a decoder can drop the encoder's delay
// and padding).
Bytes EncodeMp3(const std::vector<float>& samples, int channels, int frequency) {
  lame_global_flags* lame = lame_init();
  lame_set_num_channels(lame, channels);
  lame_set_in_samplerate(lame, frequency);
  lame_set_out_samplerate(lame, frequency);
  lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(lame, 64);
  lame_set_quality(lame, 7);
  EXPECT_GE(lame_init_params(lame), 0);

  int frames = static_cast<int>(samples.size()) / channels;
  std::vector<float> left(frames), right(frames);
  for (int i = 0; i < frames; ++i) {
    left[i] = samples[static_cast<std::size_t>(i) * channels];
    right[i] = samples[static_cast<std::size_t>(i) * channels + channels - 1];
  }
  Bytes out(static_cast<std::size_t>(frames) * 5 / 4 + 7200 + 16384);
  int written = lame_encode_buffer_ieee_float(lame, left.data(), right.data(), frames, out.data(),
                                              static_cast<int>(out.size()));
  EXPECT_GE(written, 0);
  int flushed = lame_encode_flush(lame, out.data() + written, static_cast<int>(out.size()) - written);
  EXPECT_GE(flushed, 0);
  out.resize(static_cast<std::size_t>(written + flushed));
  unsigned char tag[2880];
  std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
  if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag, tagSize);
  lame_close(lame);
  return out;
}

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
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, tone.size() / 3, tone.size() - 1}) {
      EXPECT_NEAR(clip->Data()[i], tone[i], c.tolerance) << "value " << i;
    }
  }
}

TEST_F(AudioDecoderTest, WavWithAnOversizedDataLengthKeepsTheWholeFramesThatArePresent) {
  auto tone = Tone(1000, 2, 8000);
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
      EXPECT_NEAR(Rms(clip->Data()), 0.5f / std::sqrt(2.0f), 0.05f);
    }
  }
}

TEST_F(AudioDecoderTest, CompressedAudioLongerThanTheLimitIsRefused) {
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
  AudioDecoder::SetMaxSeconds(-1);
  EXPECT_EQ(AudioDecoder::MaxSeconds(), AudioDecoder::kDefaultMaxSeconds);
}

TEST_F(AudioDecoderTest, CorruptBytesGiveAnErrorNeverACrash) {
  auto wav = Wav(Tone(400, 1, 8000), 1, 8000, {1, 16});
  auto ogg = EncodeVorbis(Tone(8000, 1, 8000), 1, 8000);
  auto mp3 = EncodeMp3(Tone(8000, 1, 8000), 1, 8000);
  auto text = [](const char* s) { return Bytes(s, s + std::strlen(s)); };
  Bytes noFormat({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 2, 3, 4});
  Bytes badAlign = wav;
  badAlign[32] = 7;  // block alignment
  Bytes adpcm = wav;
  adpcm[20] = 2;  // format tag 2 (ADPCM)
  Bytes noChannels = wav;
  noChannels[22] = 0;
  Bytes oggGarbage = text("OggS this is not an Ogg page at all, just words");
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
  for (const Bytes* good : {&wav, &ogg, &mp3}) {
    for (int round = 0; round < 60; ++round) {
      Bytes damaged = *good;
      for (int flips = 0; flips < 8; ++flips) {
        damaged[random() % damaged.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
      }
      if (round % 3 == 0) damaged.resize(random() % damaged.size());
      std::string error;
      auto clip = AudioDecoder::Decode(damaged, "damaged", AudioType::Unknown, &error);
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
  EXPECT_TRUE(clip->SetData(values, 2));  // frames 2 and 3, the rest dropped
  std::vector<float> out(10, -1);
  EXPECT_EQ(clip->GetData(out, 1), 6u);
  EXPECT_EQ(out[2], 1.0f);
  EXPECT_EQ(out[5], 4.0f);
  EXPECT_EQ(clip->GetData(out, 4), 0u);
  EXPECT_FALSE(clip->SetData(values, -1));
  EXPECT_THROW(AudioClip::Create("bad", 0, 1, 8000), std::invalid_argument);
  EXPECT_THROW(AudioClip::Create("bad", 1, 0, 8000), std::invalid_argument);

  engine::Object::DestroyImmediate(clip);
  EXPECT_EQ(clip->GetData(out, 0), 0u);
}

}  // namespace
