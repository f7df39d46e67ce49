#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/web/IDownloadHandler.h"

namespace engine {

// Writes the answer body to a file. The bytes go to a temporary file beside
// the destination, which is renamed into place only when the request
// succeeds; on any failure, abort or shutdown the temporary file is removed
// and an existing destination file stays as it was. Missing parent folders
// are created.
class DownloadHandlerFile : public IDownloadHandler {
 public:
  explicit DownloadHandlerFile(std::filesystem::path destination);
  ~DownloadHandlerFile() override;
  DownloadHandlerFile(const DownloadHandlerFile&) = delete;
  DownloadHandlerFile& operator=(const DownloadHandlerFile&) = delete;

  bool Begin(std::uint64_t expectedLength) override;
  bool ReceiveData(std::span<const std::uint8_t> bytes) override;
  bool Complete(bool succeeded) override;
  std::string Error() const override { return error_; }
  std::span<const std::uint8_t> Data() const override { return {}; }

  const std::filesystem::path& Destination() const { return destination_; }
  // The temporary file in use while the body arrives (empty otherwise).
  const std::filesystem::path& TemporaryPath() const { return temporary_; }

 private:
  bool Fail(const std::string& what);
  void Discard();

  std::filesystem::path destination_;
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace engine
