#pragma once

#include <curl/curl.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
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
  // Connections open to one host at a time. Transfers beyond them wait for
  // one to be free, and each connection carries transfer after transfer
  // (libcurl's connection cache, kept by the multi handle), so a burst of
  // calls costs a few connects (and TLS handshakes), not one each.
  static constexpr long kConnectionsPerHost = 8;
  // Idle connections kept for later transfers, of all hosts together.
  static constexpr long kConnectionsKept = 32;

  // What the network thread holds for the main thread that the main thread
  // has not taken over: body bytes, transfers paused because they hold
  // detail::WebTransfer::kHeldBytesLimit, and transfers that ended. For
  // tests and benchmarks that hold the main thread.
  struct NetworkHeld {
    std::uint64_t bytes = 0;
    std::size_t paused = 0;
    std::size_t ended = 0;
  };
  NetworkHeld Held() const;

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
    // The network thread stopped the body at the download handler's limit.
    bool overLimit = false;
    // The transfer is paused until the main thread has taken over what it
    // holds.
    bool paused = false;
    CURLcode code = CURLE_OK;
    long responseCode = 0;
    // The network thread let go of the transfer (after it ended, was
    // removed or could not be added): its handle may be freed.
    bool released = false;
  };
  using Finished = std::vector<std::pair<std::shared_ptr<detail::WebTransfer>, Delivery>>;
  // A transfer named with its hand-off serial: its address may belong to a
  // later hand-off by the time the network thread reads the request.
  using Named = std::pair<detail::WebTransfer*, std::uint64_t>;
  // The network thread's own state between its steps.
  struct NetworkState {
    std::unordered_set<detail::WebTransfer*> running;
    std::vector<detail::WebTransfer*> adds;
    std::vector<Named> removes;
    std::vector<Named> resumes;
    std::vector<Delivery> out;
  };

  WebRequestDriver();
  ~WebRequestDriver();
  void EnsureHooked();
  void EnsureNetworkThread();
  void AbortAll();
  void StartPending();
  // Takes the network thread's reports over: headers, body and progress are
  // applied at once, the transfers that ended are added to `finished`.
  void TakeDeliveries(Finished& finished);
  // Asks the network thread to let go of a transfer it holds, or to resume
  // one it paused.
  void RequestRemoval(detail::WebTransfer* transfer);
  void RequestResume(detail::WebTransfer* transfer);

  // The network thread's loop, and its steps in order.
  void RunNetwork();
  // Takes the main thread's requests over; false once the driver stops.
  bool TakeRequests(NetworkState& state);
  void AddTransfers(NetworkState& state);
  void RemoveTransfers(NetworkState& state);
  void ResumeTransfers(NetworkState& state);
  // Lets libcurl work and reports what it said about each transfer.
  void StepTransfers(NetworkState& state);
  void ReportTransfer(NetworkState& state, detail::WebTransfer* transfer, Delivery delivery);
  void PublishDeliveries(NetworkState& state);
  // Until libcurl has work or the main thread wakes the thread: with
  // nothing running only a wake-up ends it.
  void WaitForWork(const NetworkState& state);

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
  std::vector<Named> toRemove_;
  std::vector<Named> toResume_;
  std::vector<Delivery> deliveries_;
  bool stop_ = false;
  std::thread network_;
};

}  // namespace engine
