#include "engine/web/DownloadHandlerBuffer.h"

namespace engine {

namespace {
// An announced length is only a hint: a lying server must not make us
// reserve gigabytes up front.
constexpr std::uint64_t kMaximumReserve = 64ull * 1024 * 1024;
}  // namespace

bool DownloadHandlerBuffer::Begin(std::uint64_t expectedLength) {
  data_.clear();
  if (expectedLength > maxBytes_) return Refuse();
  if (expectedLength > 0 && expectedLength <= kMaximumReserve) data_.reserve(static_cast<std::size_t>(expectedLength));
  return true;
}

bool DownloadHandlerBuffer::ReceiveData(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > maxBytes_ - data_.size()) return Refuse();
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return true;
}

bool DownloadHandlerBuffer::Refuse() {
  error_ = "The answer is larger than " + std::to_string(maxBytes_) + " bytes";
  data_.clear();
  data_.shrink_to_fit();
  return false;
}

}  // namespace engine
