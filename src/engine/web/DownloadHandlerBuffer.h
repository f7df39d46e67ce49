#pragma once

#include <cstdint>
#include <vector>

#include "engine/web/IDownloadHandler.h"

namespace engine {

// Keeps the whole answer body in memory (the default handler of a request).
class DownloadHandlerBuffer : public IDownloadHandler {
 public:
  bool Begin(std::uint64_t expectedLength) override;
  bool ReceiveData(std::span<const std::uint8_t> bytes) override;
  bool Complete(bool) override { return true; }
  std::string Error() const override { return {}; }
  std::span<const std::uint8_t> Data() const override { return data_; }

  const std::vector<std::uint8_t>& Bytes() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

}  // namespace engine
