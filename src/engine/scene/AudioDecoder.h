#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/scene/AudioClip.h"

namespace engine {

// Encodings an audio download or file may hold (the engine's audio types).
enum class AudioType { Unknown, Wav, OggVorbis, Mpeg };

// Decodes whole sound files into clips: WAV (PCM of 8, 16, 24 or 32 bits,
// 32- or 64-bit float, plain or extensible header), Ogg Vorbis (libvorbisfile)
// and MPEG audio layers 1 to 3 (libmpg123). Outside bytes never crash a
// decode: a failure is a null clip with the reason in `error`.
//
// The format is recognised by the bytes' signature; the type given (a
// download's declared type, a file's extension) is used only for bytes
// without a known signature (MPEG frames with no tag can look like anything).
class AudioDecoder {
 public:
  // Compressed audio decodes to at most this many seconds at the clip's
  // rate (one hour by default); a longer stream is refused as it passes the
  // limit, so a small file cannot unpack without bound. Values <= 0 restore
  // the default.
  static constexpr double kDefaultMaxSeconds = 3600.0;
  static double MaxSeconds();
  static void SetMaxSeconds(double seconds);

  static AudioType Detect(std::span<const std::uint8_t> bytes);
  // ".wav", ".ogg", ".mp3" in any letter case; Unknown otherwise.
  static AudioType TypeForExtension(const std::filesystem::path& file);

  static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name,
                                           AudioType type = AudioType::Unknown, std::string* error = nullptr);
  // Reads and decodes a file; the clip is named after the file's stem.
  static std::shared_ptr<AudioClip> DecodeFile(const std::filesystem::path& file, std::string* error = nullptr);

  static std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string* error = nullptr);
  static std::shared_ptr<AudioClip> DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string name,
                                                    std::string* error = nullptr);
  static std::shared_ptr<AudioClip> DecodeMpeg(std::span<const std::uint8_t> bytes, std::string name,
                                               std::string* error = nullptr);
};

}  // namespace engine
