#include "engine/web/WebRequestDriver.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/web/WebTransfer.h"

namespace engine {

WebRequestDriver& WebRequestDriver::Instance() {
  static WebRequestDriver driver;
  return driver;
}

WebRequestDriver::WebRequestDriver() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

WebRequestDriver::~WebRequestDriver() {
  // Runtimes abort their requests when they shut down, so nothing should be
  // running at process exit; whatever is left is dropped without resuming
  // anybody.
  for (auto& [easy, transfer] : active_) curl_multi_remove_handle(multi_, easy);
  active_.clear();
  pending_.clear();
  if (multi_) curl_multi_cleanup(multi_);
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

void WebRequestDriver::Start(std::shared_ptr<detail::WebTransfer> transfer) {
  EnsureHooked();
  if (shuttingDown_) {
    transfer->FinishAborted();
    return;
  }
  pending_.push_back(std::move(transfer));
}

void WebRequestDriver::StartPending() {
  // Opening a connection costs the main thread real time (hundreds at once
  // would take tens of milliseconds): a frame opens a bounded number, and
  // the rest wait their turn in order.
  for (int started = 0; started < kStartsPerFrame && !pending_.empty(); ++started) {
    auto transfer = std::move(pending_.front());
    pending_.pop_front();
    CURL* easy = transfer->Easy();
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
      transfer->FinishWithError(WebRequestResult::ConnectionError, "Backend Initialization Error");
      continue;
    }
    active_.emplace(easy, std::move(transfer));
  }
}

bool WebRequestDriver::Remove(detail::WebTransfer& transfer) {
  auto queued = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.get() == &transfer; });
  if (queued != pending_.end()) {
    pending_.erase(queued);
    return true;
  }
  auto it = active_.find(transfer.Easy());
  if (it == active_.end() || it->second.get() != &transfer) return false;
  curl_multi_remove_handle(multi_, it->first);
  active_.erase(it);
  return true;
}

void WebRequestDriver::AbortAll() {
  std::vector<std::shared_ptr<detail::WebTransfer>> ending(pending_.begin(), pending_.end());
  pending_.clear();
  for (auto& [easy, transfer] : active_) {
    curl_multi_remove_handle(multi_, easy);
    ending.push_back(transfer);
  }
  active_.clear();
  for (auto& transfer : ending) {
    try {
      transfer->FinishAborted();
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  }
}

void WebRequestDriver::Poll() {
  StartPending();
  if (active_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_, &running);
  std::vector<std::pair<std::shared_ptr<detail::WebTransfer>, CURLcode>> finished;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    auto it = active_.find(message->easy_handle);
    if (it != active_.end()) finished.emplace_back(it->second, message->data.result);
  }
  // Everything that ended leaves the multi handle before any awaiter
  // resumes: resumed code may start or abort other requests.
  for (auto& [transfer, code] : finished) Remove(*transfer);
  for (auto& [transfer, code] : finished) {
    try {
      transfer->Finish(code);
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  }
}

void WebRequestDriver::WaitForActivity(int milliseconds) {
  if (milliseconds <= 0 || !pending_.empty()) return;
  if (active_.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  curl_multi_poll(multi_, nullptr, 0, milliseconds, nullptr);
}

}  // namespace engine
