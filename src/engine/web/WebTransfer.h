#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "engine/web/HttpHeaders.h"
#include "engine/web/IDownloadHandler.h"
#include "engine/web/UploadHandler.h"
#include "engine/web/WebRequestResult.h"

namespace engine::detail {

// The state of one web request: what to send, the libcurl easy handle while
// it runs, and the outcome. WebRequest is its owner's handle; the driver
// holds it too while the transfer runs, so dropping the handle can abort a
// running transfer safely. Main thread only, except for the network side
// below, which only the driver's network thread touches while it holds the
// easy handle.
class WebTransfer {
 public:
  enum class Phase { Configuring, Running, Done };

  // What libcurl reported for the transfer during one step of the network
  // thread, in order: header lines (with the response code at that time)
  // and body bytes (with the announced length).
  struct NetworkEvent {
    enum class Kind { Header, Body };
    Kind kind = Kind::Body;
    std::string bytes;
    long responseCode = 0;
    curl_off_t contentLength = -1;
  };
  struct NetworkProgress {
    curl_off_t downloadTotal = 0, downloadNow = 0, uploadTotal = 0, uploadNow = 0;
    bool changed = false;
  };

  // Body bytes the network thread keeps for the main thread at most; past
  // them the transfer pauses until the main thread has taken them over, so
  // a main thread that runs no frame never has a whole answer piled up.
  static constexpr std::uint64_t kHeldBytesLimit = 1024 * 1024;
  static constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

  WebTransfer(std::string url, std::string method);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  // Builds the easy handle. False when the request cannot start; the
  // transfer has then finished with a connection error.
  bool Prepare();
  CURL* Easy() const { return easy_; }

  // The main thread's side of what the network thread reported. ReceiveBody
  // is false when the download handler refused the data (the transfer must
  // then end as if libcurl had failed to write).
  void ReceiveHeader(std::string_view line, long code);
  bool ReceiveBody(std::span<const std::uint8_t> bytes, curl_off_t contentLength);
  void ReceiveProgress(const NetworkProgress& progress);

  // Ends the transfer after libcurl reported it done with `code` and the
  // final response code (the handle is out of the multi handle already);
  // overLimit: the network thread stopped the body at the download
  // handler's limit.
  void Finish(CURLcode code, long finalResponseCode, bool overLimit = false);
  // Ends the transfer as aborted (the handle is out of the multi handle).
  void FinishAborted();
  // Ends the transfer without it ever reaching the network.
  void FinishWithError(WebRequestResult result, std::string error);

  // --- what to send ---
  std::string url;
  std::string method;
  std::vector<std::pair<std::string, std::string>> requestHeaders;
  UploadHandler upload;
  bool hasUpload = false;
  std::shared_ptr<IDownloadHandler> download;
  int timeoutSeconds = 0;
  bool abortRequested = false;  // Abort() before the request was sent

  // --- outcome ---
  Phase phase = Phase::Configuring;
  WebRequestResult result = WebRequestResult::InProgress;
  long responseCode = 0;
  std::string error;
  HttpHeaders responseHeaders;
  std::uint64_t downloadedBytes = 0;
  std::uint64_t uploadedBytes = 0;
  float downloadProgress = 0.0f;
  float uploadProgress = 0.0f;

  Task<void> GetTask() const { return task_; }
  CancellationRegistration cancellation;

  // While the network thread holds the easy handle (from the driver's
  // hand-off to its release) the handle is freed by the driver, not by the
  // transfer's ending.
  bool networkOwned = false;
  // Numbers each hand-off to the network thread; set before the hand-off and
  // constant while the network thread holds the transfer.
  std::uint64_t networkSerial = 0;
  void ReleaseCurl();
  // The response code of the last header line the main thread took over.
  long LastResponseCode() const { return lastResponseCode_; }

  // --- network side: the network thread only, while networkOwned ---
  std::vector<NetworkEvent> networkEvents;
  NetworkProgress networkProgress;
  // Body bytes received in all; the download handler's limit (read when the
  // transfer is prepared), past which the body is not received.
  std::uint64_t networkReceived = 0;
  std::uint64_t networkLimit = kNoLimit;
  bool networkOverLimit = false;
  // Paused for the main thread to take over what is held; whether the
  // main thread was told.
  bool networkPaused = false;
  bool networkPauseReported = false;
  // Body bytes received on the network thread and not yet given to the
  // main thread's ReceiveBody (both threads change it).
  std::atomic<std::uint64_t> heldBytes{0};

 private:
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static int OnProgress(void* self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
                        curl_off_t uploadNow);
  bool BeginDownload(curl_off_t contentLength);
  void HandlerFailed(std::exception_ptr error);
  // Last step of every ending: nothing of this object is touched after it,
  // because the awaiters that resume may drop the last handle.
  void Complete();

  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  long lastResponseCode_ = 0;
  std::string statusReason_;
  bool downloadBegun_ = false;
  bool handlerFailed_ = false;
  std::string handlerError_;
  TaskCompletionSource<void> completion_;
  Task<void> task_;
};

}  // namespace engine::detail
