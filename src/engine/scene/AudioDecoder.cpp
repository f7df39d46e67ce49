/*
 * Turns the bytes of a whole sound file into a clip of interleaved floats. Decode picks a format
 * from the signature, or from the caller's type when there is none, and hands over to one of three
 * decoders. Each of them collects its samples in a vector and ends in MakeClip, which checks the
 * format before a clip is built. Failures travel as a null clip plus a text in the optional error
 * string. The only state shared between calls is the length limit, which the two compressed
 * decoders test while they unpack.
 */
#include "engine/scene/AudioDecoder.h"

#include <mpg123.h>

#include <atomic>
#include <cmath>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Text.h"

namespace engine {

namespace {

constexpr int kMaxChannels = 32;
constexpr int kMaxFrequency = 1'000'000;

std::shared_ptr<AudioClip> Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return nullptr;
}

// Atomic so that one thread may change the limit while another decodes. Relaxed order is enough
// because no other data is published with it.
std::atomic<double> maxSeconds{AudioDecoder::kDefaultMaxSeconds};

// True (with the error set) once a stream has decoded more frames than the
// length limit allows at its rate.
bool TooLong(std::size_t frames, long frequency, std::string* error) {
  // Rounds down to whole frames: 0.5 seconds at 11025 Hz is 5512.5, so 5512 frames pass and 5513
  // are refused.
  double limit = std::floor(AudioDecoder::MaxSeconds() * static_cast<double>(frequency));
  if (static_cast<double>(frames) <= limit) return false;
  if (error) {
    *error = "the audio is longer than the limit of " + std::to_string(AudioDecoder::MaxSeconds()) + " seconds";
  }
  return true;
}

// Checks the format and wraps the decoded samples in a clip.
std::shared_ptr<AudioClip> MakeClip(std::string name, std::vector<float> samples, int channels, int frequency,
                                    std::string* error) {
  // These tests run before FromSamples because the clip's constructor throws on values below 1,
  // while decoders report failure through the error text.
  if (channels < 1 || channels > kMaxChannels) {
    return Fail(error, "unsupported channel count " + std::to_string(channels));
  }
  if (frequency < 1 || frequency > kMaxFrequency) {
    return Fail(error, "unsupported sample rate " + std::to_string(frequency));
  }
  if (samples.size() < static_cast<std::size_t>(channels)) return Fail(error, "the data holds no audio samples");
  return AudioClip::FromSamples(std::move(name), std::move(samples), channels, frequency);
}

// --- WAV ---

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Assembles little-endian bytes one at a time, so the result depends neither on the host's byte
// order nor on the pointer's alignment.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr std::uint16_t kWavePcm = 1;
constexpr std::uint16_t kWaveFloat = 3;
constexpr std::uint16_t kWaveExtensible = 0xFFFE;

struct WavFormat {
  std::uint16_t tag = 0;
  int channels = 0;
  int frequency = 0;
  int blockAlign = 0;
  int bits = 0;
};

float PcmSample(const std::uint8_t* p, int bits) {
  switch (bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
      // becomes about 0.992.
      return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
    case 24: {
      // The three bytes go into the top of a 32-bit word so that the shift back by 8 copies the
      // sign. Bytes FF FF FF become 0xFFFFFF00 and then -1, not 16777215.
      std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                 static_cast<std::uint32_t>(p[1]) << 16 |
                                                 static_cast<std::uint32_t>(p[2]) << 24) >>
                       8;
      return static_cast<float>(v) / 8388608.0f;
    }
    default:
      // This is the 32-bit case: DecodeWav lets only 8, 16, 24 and 32 bits through for PCM.
      return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(U32(p))) / 2147483648.0);
  }
}

float FloatSample(const std::uint8_t* p, int bits) {
  if (bits == 32) {
    float v;
    std::uint32_t raw = U32(p);
    // Copying the bits reinterprets them as a float without breaking the aliasing rules.
    std::memcpy(&v, &raw, sizeof v);
    return v;
  }
  std::uint64_t raw = static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
  double v;
  std::memcpy(&v, &raw, sizeof v);
  return static_cast<float>(v);
}

}  // namespace

AudioType AudioDecoder::Detect(std::span<const std::uint8_t> bytes) {
  auto starts = [&](std::size_t offset, const char* text) {
    std::size_t n = std::strlen(text);
    // The size test comes first, so input shorter than the signature is never read past its end.
    return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, text, n) == 0;
  };
  // RIFF is a container for other content too, so the form name at byte 8 must also match.
  if (starts(0, "RIFF") && starts(8, "WAVE")) return AudioType::Wav;
  if (starts(0, "OggS")) return AudioType::OggVorbis;
  if (starts(0, "ID3")) return AudioType::Mpeg;
  // An MPEG audio frame header: 11 sync bits, a version other than reserved
  // and a layer other than reserved (layer bits 00 would be ADTS AAC).
  if (bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0 && ((bytes[1] >> 3) & 3) != 1 &&
      ((bytes[1] >> 1) & 3) != 0) {
    // For example, FF FB passes with version bits 3 and layer bits 1, while FF F1 has layer bits 0
    // and does not get here.
    return AudioType::Mpeg;
  }
  return AudioType::Unknown;
}

AudioType AudioDecoder::TypeForExtension(const std::filesystem::path& file) {
  std::string extension = text::ToLower(file.extension().string());
  if (extension == ".wav" || extension == ".wave") return AudioType::Wav;
  if (extension == ".ogg" || extension == ".oga") return AudioType::OggVorbis;
  if (extension == ".mp3" || extension == ".mpga" || extension == ".mp2") return AudioType::Mpeg;
  return AudioType::Unknown;
}

std::shared_ptr<AudioClip> AudioDecoder::Decode(std::span<const std::uint8_t> bytes, std::string name,
                                                AudioType type, std::string* error) {
  if (bytes.empty()) return Fail(error, "no audio data");
  AudioType detected = Detect(bytes);
  // A recognised signature overrides the caller's type, so a WAV file named with an .mp3 extension
  // still decodes as WAV.
  switch (detected != AudioType::Unknown ? detected : type) {
    case AudioType::Wav:
      return DecodeWav(bytes, std::move(name), error);
    case AudioType::OggVorbis:
      return DecodeOggVorbis(bytes, std::move(name), error);
    case AudioType::Mpeg:
      return DecodeMpeg(bytes, std::move(name), error);
    case AudioType::Unknown:
      break;
  }
  return Fail(error, "not a WAV, Ogg Vorbis or MPEG audio file");
}

std::shared_ptr<AudioClip> AudioDecoder::DecodeFile(const std::filesystem::path& file, std::string* error) {
  auto bytes = files::ReadAllBytes(file);
  if (!bytes) return Fail(error, "cannot read " + file.string());
  return Decode(*bytes, file.stem().string(), TypeForExtension(file), error);
}

std::shared_ptr<AudioClip> AudioDecoder::DecodeWav(std::span<const std::uint8_t> bytes, std::string name,
                                                   std::string* error) {
  // The header is 12 bytes: the RIFF mark, a 4-byte size that is not used here, and the WAVE mark.
  // Chunks start right after it.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return Fail(error, "not a RIFF WAVE file");
  }
  std::optional<WavFormat> format;
  std::span<const std::uint8_t> data;
  bool haveData = false;
  std::uint64_t offset = 12;
  // Each step needs a full 8-byte chunk header. The offset is 64 bits wide, so adding a 32-bit
  // chunk size cannot wrap it back to earlier bytes.
  while (offset + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + offset;
    std::uint64_t size = U32(chunk + 4);
    std::uint64_t bodyStart = offset + 8;
    // A writer that streamed the file may leave the data size too large (or
    // unset): take what is there.
    std::uint64_t available = std::min<std::uint64_t>(size, bytes.size() - bodyStart);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (available < 16) return Fail(error, "WAV format chunk is too short");
      const std::uint8_t* f = chunk + 8;
      WavFormat wav;
      wav.tag = U16(f);
      wav.channels = U16(f + 2);
      // Clamping to one above the maximum keeps a huge unsigned rate from turning negative in the
      // int, yet MakeClip still refuses it.
      wav.frequency = static_cast<int>(std::min<std::uint32_t>(U32(f + 4), kMaxFrequency + 1u));
      wav.blockAlign = U16(f + 12);
      wav.bits = U16(f + 14);
      if (wav.tag == kWaveExtensible) {
        // The sub-format GUID fills bytes 24 to 39 of the body, hence the minimum of 40.
        if (available < 40) return Fail(error, "WAV extensible format chunk is too short");
        wav.tag = U16(f + 24);  // the first two bytes of the sub-format GUID
      }
      // A later format chunk replaces an earlier one, whereas the first data chunk wins. Samples
      // are converted only after the walk, so the two chunks may come in either order.
      format = wav;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
      data = bytes.subspan(static_cast<std::size_t>(bodyStart), static_cast<std::size_t>(available));
      haveData = true;
    }
    // Chunk bodies are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes. The
    // declared size is used, not the available one, so a chunk that overruns the file ends the
    // loop.
    offset = bodyStart + size + (size & 1);
  }
  if (!format) return Fail(error, "WAV file has no format chunk");
  if (!haveData) return Fail(error, "WAV file has no data chunk");

  const WavFormat& f = *format;
  bool pcm = f.tag == kWavePcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  bool floating = f.tag == kWaveFloat && (f.bits == 32 || f.bits == 64);
  if (!pcm && !floating) {
    return Fail(error, "unsupported WAV encoding (format " + std::to_string(f.tag) + ", " + std::to_string(f.bits) +
                           " bits)");
  }
  if (f.channels < 1 || f.channels > kMaxChannels) {
    return Fail(error, "unsupported channel count " + std::to_string(f.channels));
  }
  int bytesPerSample = f.bits / 8;
  // With both factors at least 1 by now, a match also proves the block size is not zero, which the
  // division below needs.
  if (f.blockAlign != bytesPerSample * f.channels) return Fail(error, "WAV block alignment does not match its format");

  // Dividing first drops a partial last frame: 10 bytes of 16-bit stereo hold 10 / 4 = 2 frames,
  // so 4 values are read.
  std::size_t values = data.size() / static_cast<std::size_t>(f.blockAlign) * static_cast<std::size_t>(f.channels);
  std::vector<float> samples(values);
  for (std::size_t i = 0; i < values; ++i) {
    const std::uint8_t* p = data.data() + i * static_cast<std::size_t>(bytesPerSample);
    samples[i] = pcm ? PcmSample(p, f.bits) : FloatSample(p, f.bits);
  }
  return MakeClip(std::move(name), std::move(samples), f.channels, f.frequency, error);
}

// --- Ogg Vorbis ---

namespace {

// Borrows the caller's bytes and owns nothing. The position stays within 0 and the size, which the
// read callback's subtraction depends on.
struct MemoryStream {
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto* stream = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  // Follows fread: only whole items are copied and counted. At the end of the bytes it returns 0,
  // which the library takes as end of file.
  std::size_t items = std::min(count, (stream->bytes.size() - stream->position) / size);
  std::memcpy(out, stream->bytes.data() + stream->position, items * size);
  stream->position += items * size;
  return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* stream = static_cast<MemoryStream*>(source);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(stream->position)
                                          : static_cast<ogg_int64_t>(stream->bytes.size());
  ogg_int64_t target = base + offset;
  // A target equal to the size is allowed, because the library seeks to the end to learn the
  // length. A refused seek leaves the position unchanged.
  if (target < 0 || target > static_cast<ogg_int64_t>(stream->bytes.size())) return -1;
  stream->position = static_cast<std::size_t>(target);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->position); }

std::string VorbisError(int code) {
  switch (code) {
    case OV_ENOTVORBIS:
      return "not Vorbis data";
    case OV_EBADHEADER:
      return "corrupt Vorbis header";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EREAD:
      return "read error";
    case OV_EBADLINK:
      return "corrupt Ogg stream link";
    case OV_EFAULT:
      return "internal decoder fault";
    default:
      return "Vorbis error " + std::to_string(code);
  }
}

}  // namespace

std::shared_ptr<AudioClip> AudioDecoder::DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string name,
                                                         std::string* error) {
  MemoryStream stream{bytes, 0};
  // The close callback is null because the stream lives on this stack frame and has nothing to
  // release.
  ov_callbacks callbacks{&ReadMemory, &SeekMemory, nullptr, &TellMemory};
  OggVorbis_File file;
  int opened = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks);
  if (opened < 0) return Fail(error, "cannot open Ogg Vorbis data: " + VorbisError(opened));
  // Declared only after a successful open, since the library cleans up after a failed one itself.
  // From here on every return path clears the file.
  struct Closer {
    OggVorbis_File* file;
    ~Closer() { ov_clear(file); }
  } closer{&file};

  vorbis_info* info = ov_info(&file, -1);
  if (info == nullptr) return Fail(error, "Ogg Vorbis data has no stream information");
  int channels = info->channels;
  // The same clamp as for WAV: an excessive rate still fits an int and is still refused by
  // MakeClip.
  int frequency = static_cast<int>(std::min<long>(info->rate, kMaxFrequency + 1L));
  if (channels < 1 || channels > kMaxChannels) {
    return Fail(error, "unsupported channel count " + std::to_string(channels));
  }

  std::vector<float> samples;
  ogg_int64_t total = ov_pcm_total(&file, -1);
  // The header's length is only a hint (it may lie): reserve a sane amount.
  if (total > 0) samples.reserve(static_cast<std::size_t>(std::min<ogg_int64_t>(total, 1 << 22)) * channels);
  int holes = 0;
  for (;;) {
    float** pcm = nullptr;
    int link = 0;
    // Returns up to 4096 frames as one array per channel, in memory the library owns, so they are
    // copied out before the next call.
    long frames = ov_read_float(&file, &pcm, 4096, &link);
    if (frames == 0) break;
    if (frames == OV_HOLE) {
      // A hole is a gap in the data after which decoding can go on. The first 1000 are skipped and
      // the next one gives up, so badly damaged input ends early.
      if (++holes > 1000) return Fail(error, "Ogg Vorbis data is too damaged to decode");
      continue;
    }
    if (frames < 0) return Fail(error, "corrupt Ogg Vorbis data: " + VorbisError(static_cast<int>(frames)));
    vorbis_info* linkInfo = ov_info(&file, link);
    // All links land in one buffer with one rate and channel count, so a link that differs cannot
    // be appended.
    if (linkInfo == nullptr || linkInfo->channels != channels || linkInfo->rate != info->rate) {
      return Fail(error, "chained Ogg Vorbis streams with different formats are not supported");
    }
    for (long i = 0; i < frames; ++i) {
      // Interleaves the separate channel arrays: stereo is stored as left 0, right 0, left 1,
      // right 1.
      for (int c = 0; c < channels; ++c) samples.push_back(pcm[c][i]);
    }
    // Tested after every block, so memory use passes the limit by no more than one block of
    // frames.
    if (TooLong(samples.size() / static_cast<std::size_t>(channels), info->rate, error)) return nullptr;
  }
  return MakeClip(std::move(name), std::move(samples), channels, frequency, error);
}

double AudioDecoder::MaxSeconds() { return maxSeconds.load(std::memory_order_relaxed); }

void AudioDecoder::SetMaxSeconds(double seconds) {
  // NaN fails the comparison as well, so it restores the default just as zero and negative values
  // do.
  maxSeconds.store(seconds > 0 ? seconds : kDefaultMaxSeconds, std::memory_order_relaxed);
}

// --- MPEG audio ---

std::shared_ptr<AudioClip> AudioDecoder::DecodeMpeg(std::span<const std::uint8_t> bytes, std::string name,
                                                    std::string* error) {
  static std::once_flag initialised;
  // Runs the library's setup once per process, even when several threads decode their first file
  // together.
  std::call_once(initialised, [] { mpg123_init(); });

  int code = MPG123_OK;
  mpg123_handle* handle = mpg123_new(nullptr, &code);
  if (handle == nullptr) return Fail(error, std::string("cannot start the MPEG decoder: ") + mpg123_plain_strerror(code));
  // Frees the handle on every return below. Error texts taken from the handle are copied into the
  // result before this destructor runs.
  struct Deleter {
    mpg123_handle* handle;
    ~Deleter() {
      mpg123_close(handle);
      mpg123_delete(handle);
    }
  } deleter{handle};

  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Clears the accepted output formats, then allows only 32-bit float at each supported rate. The
  // read loop relies on this when it copies the output bytes straight into floats.
  mpg123_format_none(handle);
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (std::size_t i = 0; i < rateCount; ++i) {
    mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  }
  // The whole input is fed at once, so the loop below never has to supply more.
  if (mpg123_open_feed(handle) != MPG123_OK || mpg123_feed(handle, bytes.data(), bytes.size()) != MPG123_OK) {
    return Fail(error, std::string("cannot read MPEG audio: ") + mpg123_strerror(handle));
  }

  std::vector<float> samples;
  long rate = 0;
  int channels = 0;
  std::vector<unsigned char> buffer(1 << 16);
  for (;;) {
    std::size_t done = 0;
    code = mpg123_read(handle, buffer.data(), buffer.size(), &done);
    // The format is announced before its first samples, so rate and channels are set by the time
    // data arrives. A repeated announcement with the same values is accepted.
    if (code == MPG123_NEW_FORMAT) {
      long newRate = 0;
      int newChannels = 0, encoding = 0;
      mpg123_getformat(handle, &newRate, &newChannels, &encoding);
      if (channels != 0 && (newRate != rate || newChannels != channels)) {
        return Fail(error, "MPEG audio changes its format midway");
      }
      rate = newRate;
      channels = newChannels;
      continue;
    }
    // Samples are taken before the code is judged, because a read that reports the end may still
    // have delivered some.
    if (done > 0) {
      std::size_t count = done / sizeof(float);
      std::size_t old = samples.size();
      samples.resize(old + count);
      std::memcpy(samples.data() + old, buffer.data(), count * sizeof(float));
      if (channels > 0 && TooLong(samples.size() / static_cast<std::size_t>(channels), rate, error)) return nullptr;
    }
    if (code == MPG123_OK) continue;
    // As no more input will follow, a request for more means the end, and a truncated file keeps
    // what was decoded so far.
    if (code == MPG123_NEED_MORE || code == MPG123_DONE) break;
    return Fail(error, std::string("corrupt MPEG audio: ") + mpg123_strerror(handle));
  }
  // Channels are still 0 only when no format was ever announced.
  if (channels == 0) return Fail(error, "no MPEG audio frames found");
  return MakeClip(std::move(name), std::move(samples), channels, static_cast<int>(rate), error);
}

}  // namespace engine
