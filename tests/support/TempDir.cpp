/*
 * Builds folder names from the prefix, the process id and a counter shared by the process.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <stdexcept>

namespace velmora::testing {

TempDir::TempDir(const std::string& prefix) {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    // An existing folder also gives false, so a leftover is not adopted and the next number is
    // tried.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("Could not create a temporary folder.");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Lets a folder that a test made read-only be emptied.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

}  // namespace velmora::testing
