#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

#include "engine/core/Event.h"

namespace engine {

namespace detail {
class WebTransfer;
}

// Runs every web request of the process on one libcurl multi handle, polled
// once per frame from an EarlyUpdate hook of the current runtime, so
// transfers never block the main thread and their completions resume
// awaiters on it. The hook is installed when the first request of a runtime
// starts; when that runtime shuts down, every running request is aborted and
// the hook goes with it, and the next runtime of the process gets its own.
// Main thread only.
class WebRequestDriver {
 public:
  static WebRequestDriver& Instance();

  WebRequestDriver(const WebRequestDriver&) = delete;
  WebRequestDriver& operator=(const WebRequestDriver&) = delete;

  // Queues a prepared transfer; frames start queued transfers in order, at
  // most kStartsPerFrame each. During the runtime's shutdown it ends at once
  // as aborted.
  void Start(std::shared_ptr<detail::WebTransfer> transfer);
  // Takes a queued or running transfer out (it is then finished by the
  // caller). False when it was neither.
  bool Remove(detail::WebTransfer& transfer);

  // One step of every running transfer, and the completions of those that
  // ended; the frame hook calls this.
  void Poll();

  // Transfers queued or running.
  std::size_t ActiveCount() const { return active_.size() + pending_.size(); }

  static constexpr int kStartsPerFrame = 32;

  // Waits up to `milliseconds` for network activity of the running
  // transfers (or simply that long when none runs). For loops that run
  // frames back to back, such as tests and benchmarks on the simulated
  // clock; the frame loop itself never waits here.
  void WaitForActivity(int milliseconds);

 private:
  WebRequestDriver();
  ~WebRequestDriver();
  void EnsureHooked();
  void AbortAll();
  void StartPending();

  CURLM* multi_ = nullptr;
  std::deque<std::shared_ptr<detail::WebTransfer>> pending_;
  std::unordered_map<CURL*, std::shared_ptr<detail::WebTransfer>> active_;
  std::uint64_t hookedGeneration_ = 0;
  bool shuttingDown_ = false;
  EventToken hook_;
  EventToken quitting_;
};

}  // namespace engine
