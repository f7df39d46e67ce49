#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/web/IDownloadHandler.h"

namespace engine {

// Keeps the whole answer body in memory (the default handler of a request).
// With a limit, a body announced or received beyond it is refused where it
// stands: the transfer stops and the request ends as a data-processing error
// whose text says so (and the bytes taken are let go).
class DownloadHandlerBuffer : public IDownloadHandler {
 public:
  DownloadHandlerBuffer() = default;
  explicit DownloadHandlerBuffer(std::uint64_t maxBytes) : maxBytes_(maxBytes) {}

  bool Begin(std::uint64_t expectedLength) override;
  bool ReceiveData(std::span<const std::uint8_t> bytes) override;
  bool Complete(bool) override { return true; }
  std::uint64_t MaxBytes() const override { return maxBytes_; }
  std::string Error() const override { return error_; }
  // Whether the body went past the limit.
  bool ExceededLimit() const { return !error_.empty(); }
  std::span<const std::uint8_t> Data() const override { return data_; }

  const std::vector<std::uint8_t>& Bytes() const { return data_; }
  // Moves the body out (the handler keeps none).
  std::vector<std::uint8_t> TakeBytes() { return std::move(data_); }

 private:
  bool Refuse();

  std::vector<std::uint8_t> data_;
  std::uint64_t maxBytes_ = std::numeric_limits<std::uint64_t>::max();
  std::string error_;
};

}  // namespace engine
