#pragma once

#include <algorithm>
#include <cstdint>

namespace velmora {

// Progress of a gallery catalogue load: a fraction clamped to 0..1 and byte
// counts raised to at least 0.
struct GalleryLoadProgress {
  float Fraction = 0.0f;
  std::int64_t DownloadedBytes = 0;
  std::int64_t TotalBytes = 0;

  GalleryLoadProgress() = default;
  GalleryLoadProgress(float fraction, std::int64_t downloaded, std::int64_t total)
      : Fraction(std::clamp(fraction, 0.0f, 1.0f)),
        DownloadedBytes(std::max<std::int64_t>(0, downloaded)),
        TotalBytes(std::max<std::int64_t>(0, total)) {}

  bool HasTotal() const { return TotalBytes > 0; }
  bool operator==(const GalleryLoadProgress&) const = default;
};

}  // namespace velmora
