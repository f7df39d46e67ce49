#include "engine/web/DownloadHandlerBuffer.h"

namespace engine {

namespace {
// An announced length is only a hint: a lying server must not make us
// reserve gigabytes up front.
constexpr std::uint64_t kMaximumReserve = 64ull * 1024 * 1024;
}  // namespace

bool DownloadHandlerBuffer::Begin(std::uint64_t expectedLength) {
  data_.clear();
  if (expectedLength > 0 && expectedLength <= kMaximumReserve) data_.reserve(static_cast<std::size_t>(expectedLength));
  return true;
}

bool DownloadHandlerBuffer::ReceiveData(std::span<const std::uint8_t> bytes) {
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return true;
}

}  // namespace engine
