/*
 * Builds sound files as bytes in memory from interleaved float samples. Tone makes the samples;
 * Wav writes the container by hand, little-endian, while EncodeVorbis and EncodeMp3 drive
 * libvorbis and LAME through their fixed order of set-up, feeding, flushing and clean-up. Both
 * encoders split the samples by channel first, since the library calls used take one buffer per
 * channel, and return no bytes when set-up fails.
 */
#include "AudioFixtures.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmora::testing {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low 16 bits, low byte first; higher bits are dropped.
void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutText(Bytes& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text)); }

}  // namespace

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

// Encodes the samples first, because the data chunk's size has to be written before its bytes.
// Integer formats need samples below 1.0: at 16 bits, 1.0 would become 32768 and wrap to the most
// negative value.
Bytes Wav(const std::vector<float>& samples, int channels, int frequency, WavSpec spec,
          std::uint32_t declaredDataSize) {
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
      // 8-bit WAV is unsigned with silence at 128: 0.5 becomes 64 + 128 = 192, and -0.5 becomes
      // 64.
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
  // The extension adds 24 bytes: its 2-byte size, 2 bytes of valid bits, a 4-byte channel mask and
  // a 16-byte subformat that starts with the real tag.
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
  // The pad byte is not counted in the size of 3, so a reader must skip 4 bytes to find the data
  // chunk.
  out.push_back(0);
  PutText(out, "data");
  Put32(out, declaredDataSize != 0 ? declaredDataSize : static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes EncodeVorbis(const std::vector<float>& samples, int channels, int frequency) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, frequency, 0.3f) != 0) {
    vorbis_info_clear(&info);
    return {};
  }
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
  // Copies the page at once, as its pointers refer to the stream's own buffers, which later calls
  // may reuse.
  auto writePage = [&] {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, headerComment, headerCode;
  // The three header packets must come first, and flushing them makes the audio start on a fresh
  // page, as Vorbis in Ogg requires.
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) writePage();

  // Moves finished blocks on to pages. A page comes out only when enough data has gathered, so the
  // rest stays in the stream until the final flush.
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
  // Zero frames marks the end of the input; the last page then carries the true length, which lets
  // a decoder return the exact frame count.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) writePage();

  // The DSP state still refers to info, so info is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

Bytes EncodeMp3(const std::vector<float>& samples, int channels, int frequency) {
  lame_global_flags* lame = lame_init();
  lame_set_num_channels(lame, channels);
  lame_set_in_samplerate(lame, frequency);
  // Without this LAME may choose another output rate.
  lame_set_out_samplerate(lame, frequency);
  lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(lame, 64);
  lame_set_quality(lame, 7);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    return {};
  }

  int frames = static_cast<int>(samples.size()) / channels;
  std::vector<float> left(frames), right(frames);
  for (int i = 0; i < frames; ++i) {
    left[i] = samples[static_cast<std::size_t>(i) * channels];
    // The encoder takes two buffers; in mono channels - 1 is 0, so both hold the same samples.
    right[i] = samples[static_cast<std::size_t>(i) * channels + channels - 1];
  }
  // LAME's worst case is 1.25 bytes a sample plus 7200; the rest leaves room for the flush.
  Bytes out(static_cast<std::size_t>(frames) * 5 / 4 + 7200 + 16384);
  int written = lame_encode_buffer_ieee_float(lame, left.data(), right.data(), frames, out.data(),
                                              static_cast<int>(out.size()));
  int flushed = lame_encode_flush(lame, out.data() + written, static_cast<int>(out.size()) - written);
  if (written < 0 || flushed < 0) {
    lame_close(lame);
    return {};
  }
  out.resize(static_cast<std::size_t>(written + flushed));
  unsigned char tag[2880];
  std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
  // LAME keeps the first frame free for the tag, which can be completed only after the flush, when
  // the totals are known. Overwriting it in place leaves the length unchanged.
  if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag, tagSize);
  lame_close(lame);
  return out;
}

}  // namespace velmora::testing
