#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sample_backend/server/BackendServer.h"

namespace velmora::testing {

// The sample backend's server object serving on a free 127.0.0.1 port from a
// thread of its own, with both its clocks in the test's hands: the routes'
// seconds (codes, tokens, limits) and the steady milliseconds (connection
// deadlines, the speech engine's time limit). Stopped when it goes away.
class LoopbackBackend {
 public:
  // Few hash iterations, over the folder.
  static sample_backend::BackendOptions Options(const std::filesystem::path& dataDir);

  explicit LoopbackBackend(sample_backend::BackendOptions options);
  ~LoopbackBackend();
  LoopbackBackend(const LoopbackBackend&) = delete;
  LoopbackBackend& operator=(const LoopbackBackend&) = delete;

  int Port() const { return port_; }
  sample_backend::BackendServer& Server() { return *server_; }

  void AdvanceSeconds(std::int64_t seconds) { seconds_ += seconds; }
  void AdvanceMilliseconds(std::int64_t milliseconds) { milliseconds_ += milliseconds; }
  std::int64_t NowSeconds() const { return seconds_; }

  // The last code the server printed for the address; empty when none.
  std::string LastCode(const std::string& email) const;
  std::vector<std::string> Log() const;
  bool LogHas(std::string_view text) const;

 private:
  std::atomic<std::int64_t> seconds_{2'000'000'000};
  std::atomic<std::int64_t> milliseconds_{1'000'000};
  mutable std::mutex mutex_;
  std::vector<std::string> log_;
  std::unique_ptr<sample_backend::BackendServer> server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace velmora::testing
