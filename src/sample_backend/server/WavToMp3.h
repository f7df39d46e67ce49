#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::sample_backend {

// MP3 bytes of a 16-bit PCM WAV file (mono or stereo, any rate); none for
// bytes that are no such file.
std::optional<std::string> WavToMp3(std::string_view wav);

}  // namespace velmora::sample_backend
