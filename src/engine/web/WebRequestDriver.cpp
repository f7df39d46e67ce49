#include "engine/web/WebRequestDriver.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/web/CurlLibrary.h"

namespace engine {

namespace {

// The longest the network thread waits while transfers run: libcurl names
// its own deadlines, this only bounds a wait it did not ask for.
constexpr int kRunningWaitMilliseconds = 1000;

}  // namespace

WebRequestDriver& WebRequestDriver::Instance() {
  static WebRequestDriver driver;
  return driver;
}

// The multi handle is made with the first transfer: the driver is also asked
// for by runs that never send a request (to count or wait for transfers),
// and those do not load libcurl.
WebRequestDriver::WebRequestDriver() = default;

WebRequestDriver::~WebRequestDriver() {
  // Runtimes abort their requests when they shut down, so nothing should be
  // running at process exit; whatever is left is dropped without resuming
  // anybody, once the network thread has let go of it.
  if (network_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    Curl().multi_wakeup(multi_);
    network_.join();
  }
  for (auto& [raw, transfer] : handed_) {
    transfer->networkOwned = false;
    transfer->ReleaseCurl();
  }
  handed_.clear();
  pending_.clear();
  if (multi_) Curl().multi_cleanup(multi_);
}

void WebRequestDriver::EnsureHooked() {
  auto& runtime = Runtime::Current();
  if (hookedGeneration_ == runtime.Generation()) return;
  // A new runtime: the previous one (if any) took its hooks with it.
  hookedGeneration_ = runtime.Generation();
  shuttingDown_ = false;
  hook_ = runtime.AddFrameHook(FramePhase::EarlyUpdate, [this] { Poll(); });
  quitting_ = runtime.Quitting().Add([this, &runtime] {
    shuttingDown_ = true;
    AbortAll();
    runtime.RemoveFrameHook(FramePhase::EarlyUpdate, hook_);
  });
}

void WebRequestDriver::EnsureNetworkThread() {
  if (!network_.joinable()) network_ = std::thread([this] { RunNetwork(); });
}

void WebRequestDriver::Start(std::shared_ptr<detail::WebTransfer> transfer) {
  EnsureHooked();
  if (shuttingDown_) {
    transfer->FinishAborted();
    return;
  }
  // A prepared transfer means libcurl is loaded.
  if (!multi_) {
    multi_ = Curl().multi_init();
    Curl().multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerHost);
    // Without a size of its own the cache shrinks with the transfers running
    // and closes connections at the end of every burst.
    Curl().multi_setopt(multi_, CURLMOPT_MAXCONNECTS, kConnectionsKept);
  }
  pending_.push_back(std::move(transfer));
}

std::size_t WebRequestDriver::ActiveCount() const {
  const auto running = std::count_if(handed_.begin(), handed_.end(), [](const auto& entry) {
    return entry.second->phase == detail::WebTransfer::Phase::Running;
  });
  return pending_.size() + static_cast<std::size_t>(running);
}

void WebRequestDriver::StartPending() {
  // Transfers are handed over in order, a bounded number a frame.
  std::vector<detail::WebTransfer*> batch;
  for (int started = 0; started < kStartsPerFrame && !pending_.empty(); ++started) {
    auto transfer = std::move(pending_.front());
    pending_.pop_front();
    transfer->networkOwned = true;
    transfer->networkSerial = ++handOffs_;
    batch.push_back(transfer.get());
    handed_.emplace(transfer.get(), std::move(transfer));
  }
  if (batch.empty()) return;
  EnsureNetworkThread();
  {
    std::lock_guard lock(mutex_);
    toAdd_.insert(toAdd_.end(), batch.begin(), batch.end());
  }
  Curl().multi_wakeup(multi_);
}

void WebRequestDriver::RequestRemoval(detail::WebTransfer* transfer) {
  {
    std::lock_guard lock(mutex_);
    toRemove_.emplace_back(transfer, transfer->networkSerial);
  }
  Curl().multi_wakeup(multi_);
}

void WebRequestDriver::RequestResume(detail::WebTransfer* transfer) {
  {
    std::lock_guard lock(mutex_);
    toResume_.emplace_back(transfer, transfer->networkSerial);
  }
  Curl().multi_wakeup(multi_);
}

bool WebRequestDriver::Remove(detail::WebTransfer& transfer) {
  auto queued = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.get() == &transfer; });
  if (queued != pending_.end()) {
    pending_.erase(queued);
    return true;
  }
  if (!handed_.contains(&transfer)) return false;
  RequestRemoval(&transfer);
  return true;
}

void WebRequestDriver::AbortAll() {
  std::vector<std::shared_ptr<detail::WebTransfer>> ending(pending_.begin(), pending_.end());
  pending_.clear();
  for (auto& [raw, transfer] : handed_) {
    if (transfer->phase != detail::WebTransfer::Phase::Done) ending.push_back(transfer);
    RequestRemoval(raw);
  }
  for (auto& transfer : ending) {
    try {
      transfer->FinishAborted();
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  }
  // Every awaiter has resumed. The handles are freed as the network thread
  // lets go of them, which the shutdown does not wait for: what it let go of
  // already goes now, the rest with the next runtime's first frame (or the
  // driver, at exit).
  Finished finished;
  TakeDeliveries(finished);
}

void WebRequestDriver::TakeDeliveries(Finished& finished) {
  std::vector<Delivery> taken;
  {
    std::lock_guard lock(mutex_);
    taken.swap(deliveries_);
  }
  std::unordered_set<detail::WebTransfer*> ending;
  for (auto& delivery : taken) {
    auto found = handed_.find(delivery.transfer);
    if (found == handed_.end()) continue;
    auto transfer = found->second;
    std::uint64_t bodyBytes = 0;
    for (const auto& event : delivery.events) {
      if (event.kind == detail::WebTransfer::NetworkEvent::Kind::Body) bodyBytes += event.bytes.size();
    }
    transfer->heldBytes -= bodyBytes;
    const bool live = transfer->phase == detail::WebTransfer::Phase::Running && !ending.contains(transfer.get());
    if (live) {
      bool accepted = true;
      for (auto& event : delivery.events) {
        if (event.kind == detail::WebTransfer::NetworkEvent::Kind::Header) {
          transfer->ReceiveHeader(event.bytes, event.responseCode);
        } else if (!transfer->ReceiveBody(std::span(reinterpret_cast<const std::uint8_t*>(event.bytes.data()),
                                                    event.bytes.size()),
                                          event.contentLength)) {
          accepted = false;
          break;
        }
      }
      if (accepted && delivery.progress.changed) transfer->ReceiveProgress(delivery.progress);
      if (!accepted) {
        // The download handler refused the data: the transfer ends as a
        // failed write, and the network thread drops what else arrives.
        if (!delivery.released) RequestRemoval(transfer.get());
        Delivery failed;
        failed.done = true;
        failed.code = CURLE_WRITE_ERROR;
        failed.responseCode = transfer->LastResponseCode();
        finished.emplace_back(transfer, std::move(failed));
        ending.insert(transfer.get());
      } else if (delivery.done || delivery.addFailed) {
        delivery.events.clear();
        finished.emplace_back(transfer, std::move(delivery));
        ending.insert(transfer.get());
      } else if (delivery.paused) {
        // Everything it held is taken over now.
        RequestResume(transfer.get());
      }
    }
    if (delivery.released) {
      transfer->networkOwned = false;
      if (transfer->phase == detail::WebTransfer::Phase::Done) transfer->ReleaseCurl();
      handed_.erase(found);
    }
  }
}

void WebRequestDriver::Poll() {
  StartPending();
  if (handed_.empty()) return;
  Finished finished;
  TakeDeliveries(finished);
  // Everything that ended is out of the multi handle (the network thread
  // removed it before reporting) before any awaiter resumes: resumed code
  // may start or abort other requests.
  for (auto& [transfer, delivery] : finished) {
    try {
      if (delivery.addFailed) {
        transfer->FinishWithError(WebRequestResult::ConnectionError, "Backend Initialization Error");
      } else {
        transfer->Finish(delivery.code, delivery.responseCode, delivery.overLimit);
      }
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  }
}

void WebRequestDriver::WaitForActivity(int milliseconds) {
  if (milliseconds <= 0 || !pending_.empty()) return;
  if (handed_.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  std::unique_lock lock(mutex_);
  activity_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return !deliveries_.empty(); });
}

WebRequestDriver::NetworkHeld WebRequestDriver::Held() const {
  NetworkHeld held;
  for (const auto& [raw, transfer] : handed_) held.bytes += transfer->heldBytes.load();
  std::lock_guard lock(mutex_);
  // A transfer paused in a step is reported as such in that step.
  std::unordered_set<detail::WebTransfer*> paused;
  for (const auto& delivery : deliveries_) {
    if (delivery.done || delivery.addFailed) ++held.ended;
    if (delivery.paused) paused.insert(delivery.transfer);
    if (delivery.done || delivery.released) paused.erase(delivery.transfer);
  }
  held.paused = paused.size();
  return held;
}

// ---- Network thread ---------------------------------------------------------

void WebRequestDriver::RunNetwork() {
  // The network thread owns the multi handle: it adds, steps and removes
  // transfers, and reports what libcurl said about each after every step.
  NetworkState state;
  while (TakeRequests(state)) {
    // Adds go first: a transfer handed over and taken back between two
    // steps is in both lists, and must leave as well as arrive.
    AddTransfers(state);
    RemoveTransfers(state);
    ResumeTransfers(state);
    if (!state.running.empty()) StepTransfers(state);
    PublishDeliveries(state);
    WaitForWork(state);
  }
  for (auto* transfer : state.running) Curl().multi_remove_handle(multi_, transfer->Easy());
}

bool WebRequestDriver::TakeRequests(NetworkState& state) {
  std::lock_guard lock(mutex_);
  if (stop_) return false;
  state.adds.swap(toAdd_);
  state.removes.swap(toRemove_);
  state.resumes.swap(toResume_);
  return true;
}

void WebRequestDriver::AddTransfers(NetworkState& state) {
  for (auto* transfer : state.adds) {
    if (Curl().multi_add_handle(multi_, transfer->Easy()) != CURLM_OK) {
      Delivery failed;
      failed.transfer = transfer;
      failed.addFailed = true;
      failed.released = true;
      state.out.push_back(std::move(failed));
      continue;
    }
    state.running.insert(transfer);
  }
  state.adds.clear();
}

void WebRequestDriver::RemoveTransfers(NetworkState& state) {
  for (auto [transfer, serial] : state.removes) {
    // A transfer that already ended was let go of when it ended; its
    // address may since belong to a later hand-off, which the serial tells
    // apart.
    if (!state.running.contains(transfer) || transfer->networkSerial != serial) continue;
    state.running.erase(transfer);
    Curl().multi_remove_handle(multi_, transfer->Easy());
    transfer->networkEvents.clear();
    Delivery released;
    released.transfer = transfer;
    released.released = true;
    state.out.push_back(std::move(released));
  }
  state.removes.clear();
}

void WebRequestDriver::ResumeTransfers(NetworkState& state) {
  for (auto [transfer, serial] : state.resumes) {
    if (!state.running.contains(transfer) || transfer->networkSerial != serial || !transfer->networkPaused) continue;
    transfer->networkPaused = false;
    transfer->networkPauseReported = false;
    // libcurl may hand over the bytes it kept at once (and pause again).
    Curl().easy_pause(transfer->Easy(), CURLPAUSE_CONT);
  }
  state.resumes.clear();
}

void WebRequestDriver::StepTransfers(NetworkState& state) {
  int stillRunning = 0;
  Curl().multi_perform(multi_, &stillRunning);
  std::vector<Delivery> ended;
  int left = 0;
  while (CURLMsg* message = Curl().multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* owner = nullptr;
    Curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    auto* transfer = static_cast<detail::WebTransfer*>(owner);
    if (!transfer || !state.running.contains(transfer)) continue;
    Delivery done;
    done.transfer = transfer;
    done.done = true;
    done.released = true;
    done.code = message->data.result;
    done.overLimit = transfer->networkOverLimit;
    Curl().easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &done.responseCode);
    ended.push_back(std::move(done));
  }
  for (auto& done : ended) {
    Curl().multi_remove_handle(multi_, done.transfer->Easy());
    state.running.erase(done.transfer);
  }
  for (auto* transfer : state.running) {
    const bool newlyPaused = transfer->networkPaused && !transfer->networkPauseReported;
    if (!transfer->networkEvents.empty() || transfer->networkProgress.changed || newlyPaused) {
      ReportTransfer(state, transfer, Delivery{});
    }
  }
  for (auto& done : ended) ReportTransfer(state, done.transfer, std::move(done));
}

void WebRequestDriver::ReportTransfer(NetworkState& state, detail::WebTransfer* transfer, Delivery delivery) {
  delivery.transfer = transfer;
  delivery.events = std::move(transfer->networkEvents);
  transfer->networkEvents.clear();
  delivery.progress = transfer->networkProgress;
  transfer->networkProgress.changed = false;
  if (!delivery.done && transfer->networkPaused) {
    delivery.paused = true;
    transfer->networkPauseReported = true;
  }
  state.out.push_back(std::move(delivery));
}

void WebRequestDriver::PublishDeliveries(NetworkState& state) {
  if (state.out.empty()) return;
  {
    std::lock_guard lock(mutex_);
    std::move(state.out.begin(), state.out.end(), std::back_inserter(deliveries_));
  }
  state.out.clear();
  activity_.notify_all();
}

void WebRequestDriver::WaitForWork(const NetworkState& state) {
  // libcurl shortens the wait to its own next deadline; a wake-up from the
  // main thread (new, removed or resumed transfers) ends it at once. With
  // nothing running there is nothing to wait for but that wake-up.
  const int limit = state.running.empty() ? INT_MAX : kRunningWaitMilliseconds;
  Curl().multi_poll(multi_, nullptr, 0, limit, nullptr);
}

}  // namespace engine
