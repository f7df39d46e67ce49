/*
 * Runs the backend server inside the test process, on a thread of its own. The server reads its
 * time and writes its log through callbacks into this object, so a test can move the clocks and
 * search the log while requests are served.
 */
#include "sample_backend/support/LoopbackBackend.h"

namespace velmora::testing {

sample_backend::BackendOptions LoopbackBackend::Options(const std::filesystem::path& dataDir) {
  sample_backend::BackendOptions options;
  options.dataDir = dataDir;
  options.pbkdf2Iterations = 1000;
  options.speechProgram = "/nonexistent/speech-program";
  return options;
}

LoopbackBackend::LoopbackBackend(sample_backend::BackendOptions options)
    : server_(std::make_unique<sample_backend::BackendServer>(
          std::move(options),
          [this](std::string_view line) {
            // The server's thread may add lines while a test reads them, so each access to log_
            // takes this mutex.
            std::lock_guard lock(mutex_);
            log_.emplace_back(line);
          },
          [this] { return seconds_.load(); }, [this] { return milliseconds_.load(); })) {
  // Binding before the thread starts means the port is known once the constructor returns.
  port_ = server_->Bind();
  thread_ = std::thread([this] { server_->Run(); });
}

LoopbackBackend::~LoopbackBackend() {
  // Stop has to come before join, which waits for Run to return.
  server_->Stop();
  thread_.join();
}

std::string LoopbackBackend::LastCode(const std::string& email) const {
  const auto marker = email + ": ";
  std::lock_guard lock(mutex_);
  for (auto line = log_.rbegin(); line != log_.rend(); ++line) {
    auto at = line->rfind(marker);
    // The code must be the last four characters: in "for x: 1234" the marker "x: " is at 4, and 4
    // + 3 + 4 is the line's length, 11.
    if (at != std::string::npos && at + marker.size() + 4 == line->size()) return line->substr(at + marker.size());
  }
  return {};
}

std::vector<std::string> LoopbackBackend::Log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

bool LoopbackBackend::LogHas(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : log_) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace velmora::testing
