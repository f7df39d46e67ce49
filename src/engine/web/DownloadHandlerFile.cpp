#include "engine/web/DownloadHandlerFile.h"

#include <cerrno>
#include <cstring>
#include <random>

namespace engine {

namespace {

std::string RandomSuffix() {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string suffix;
  auto value = generator();
  for (int i = 0; i < 12; ++i, value >>= 4) suffix.push_back(kDigits[value & 0xF]);
  return suffix;
}

}  // namespace

DownloadHandlerFile::DownloadHandlerFile(std::filesystem::path destination) : destination_(std::move(destination)) {}

DownloadHandlerFile::~DownloadHandlerFile() { Discard(); }

bool DownloadHandlerFile::Fail(const std::string& what) {
  error_ = what + " " + destination_.string() + ": " + std::strerror(errno);
  Discard();
  return false;
}

void DownloadHandlerFile::Discard() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
    temporary_.clear();
  }
}

bool DownloadHandlerFile::Begin(std::uint64_t) {
  Discard();
  error_.clear();
  std::error_code ec;
  if (destination_.has_parent_path()) std::filesystem::create_directories(destination_.parent_path(), ec);
  // A unique name, so that two downloads of one destination never share it.
  temporary_ = destination_;
  temporary_ += ".part-" + RandomSuffix();
  file_ = std::fopen(temporary_.c_str(), "wbx");
  if (!file_) {
    temporary_.clear();
    return Fail("Cannot create the download file for");
  }
  return true;
}

bool DownloadHandlerFile::ReceiveData(std::span<const std::uint8_t> bytes) {
  if (!file_) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return Fail("Cannot write the download file for");
  return true;
}

bool DownloadHandlerFile::Complete(bool succeeded) {
  if (!succeeded) {
    Discard();
    return true;
  }
  if (!file_) {
    if (error_.empty()) error_ = "No download file was opened for " + destination_.string();
    return false;
  }
  if (std::fclose(file_) != 0) {
    file_ = nullptr;
    return Fail("Cannot write the download file for");
  }
  file_ = nullptr;
  if (std::rename(temporary_.c_str(), destination_.c_str()) != 0) return Fail("Cannot move the download into place at");
  temporary_.clear();
  return true;
}

}  // namespace engine
