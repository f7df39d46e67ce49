#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora::sample_backend {

// The sample backend's command line.
struct BackendOptions {
  std::string host = "127.0.0.1";
  // 0: any free port (the chosen one is printed and written to portFile).
  int port = 0;
  std::filesystem::path dataDir = "velmora-backend-data";
  std::filesystem::path assetsDir;
  // Written with the bound port once the server listens (for scripts).
  std::filesystem::path portFile;
  std::int64_t accessTokenSeconds = 900;
  int pbkdf2Iterations = 210000;
  std::size_t maxBodyBytes = 8 * 1024 * 1024;
  // One per open connection: a kept-alive client holds its thread.
  int threads = 16;
  std::string speechProgram = "espeak-ng";
  // Not empty: give this account the staff role in the data folder's
  // database and end, instead of serving.
  std::string makeStaff;
  bool help = false;

  // None with the reason in `error` for an unknown option or a bad value.
  static std::optional<BackendOptions> Parse(const std::vector<std::string>& arguments, std::string& error);
  static const char* Usage();
};

}  // namespace velmora::sample_backend
