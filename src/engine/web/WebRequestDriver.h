#pragma once

#include <curl/curl.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/web/WebTransfer.h"

namespace engine {

// Runs every web request of the process on one libcurl multi handle. The
// socket work (connecting, sending, receiving) runs on a network thread of
// the driver's own; what it receives is handed to the main thread, which
// takes it over once per frame from an EarlyUpdate hook of the current
// runtime: headers, body bytes (the download handlers run there), progress
// and the transfers that ended, whose completions resume awaiters on the main
// thread. The hook is installed when the first request of a runtime starts;
// when that runtime shuts down, every running request is aborted and the
// hook goes with it, and the next runtime of the process gets its own.
// Called on the main thread only.
class WebRequestDriver {
 public:
  static WebRequestDriver& Instance();

  WebRequestDriver(const WebRequestDriver&) = delete;
  WebRequestDriver& operator=(const WebRequestDriver&) = delete;

  // Queues a prepared transfer; frames hand queued transfers to the network
  // thread in order, at most kStartsPerFrame each. During the runtime's
  // shutdown it ends at once as aborted.
  void Start(std::shared_ptr<detail::WebTransfer> transfer);
  // Takes a queued or running transfer out (it is then finished by the
  // caller, at once; the network thread lets go of it in the background).
  // False when it was neither.
  bool Remove(detail::WebTransfer& transfer);

  // Hands queued transfers to the network thread and takes over what it
  // reported; the frame hook calls this.
  void Poll();

  // Transfers queued or running.
  std::size_t ActiveCount() const;

  static constexpr int kStartsPerFrame = 32;

  // Waits up to `milliseconds` for the network thread to report something
  // (or simply that long when nothing runs). For loops that run frames back
  // to back, such as tests and benchmarks on the simulated clock; the frame
  // loop itself never waits here.
  void WaitForActivity(int milliseconds);

 private:
  // What the network thread reported for one transfer in one of its steps.
  struct Delivery {
    detail::WebTransfer* transfer = nullptr;
    std::vector<detail::WebTransfer::NetworkEvent> events;
    detail::WebTransfer::NetworkProgress progress;
    // libcurl would not take the transfer.
    bool addFailed = false;
    bool done = false;
    CURLcode code = CURLE_OK;
    long responseCode = 0;
    // The network thread let go of the transfer (after it ended, was
    // removed or could not be added): its handle may be freed.
    bool released = false;
  };
  using Finished = std::vector<std::pair<std::shared_ptr<detail::WebTransfer>, Delivery>>;

  WebRequestDriver();
  ~WebRequestDriver();
  void EnsureHooked();
  void EnsureNetworkThread();
  void AbortAll();
  void StartPending();
  // Takes the network thread's reports over: headers, body and progress are
  // applied at once, the transfers that ended are added to `finished`.
  void TakeDeliveries(Finished& finished);
  // Asks the network thread to let go of a transfer it holds.
  void RequestRemoval(detail::WebTransfer* transfer);
  void RunNetwork();

  CURLM* multi_ = nullptr;
  std::deque<std::shared_ptr<detail::WebTransfer>> pending_;
  // Handed to the network thread and not yet let go of by it.
  std::unordered_map<detail::WebTransfer*, std::shared_ptr<detail::WebTransfer>> handed_;
  std::uint64_t hookedGeneration_ = 0;
  std::uint64_t handOffs_ = 0;
  bool shuttingDown_ = false;
  EventToken hook_;
  EventToken quitting_;

  // Shared with the network thread.
  mutable std::mutex mutex_;
  std::condition_variable activity_;
  std::vector<detail::WebTransfer*> toAdd_;
  // Removal requests name the hand-off they mean by its serial.
  std::vector<std::pair<detail::WebTransfer*, std::uint64_t>> toRemove_;
  std::vector<Delivery> deliveries_;
  bool stop_ = false;
  std::thread network_;
};

}  // namespace engine
