#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <memory>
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
// running transfer safely. Main thread only.
class WebTransfer {
 public:
  enum class Phase { Configuring, Running, Done };

  WebTransfer(std::string url, std::string method);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  // Builds the easy handle. False when the request cannot start; the
  // transfer has then finished with a connection error.
  bool Prepare();
  CURL* Easy() const { return easy_; }

  // Ends the transfer after libcurl reported it done with `code` (the handle
  // is out of the multi handle already).
  void Finish(CURLcode code);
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

 private:
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static int OnProgress(void* self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
                        curl_off_t uploadNow);
  bool BeginDownload();
  void HandlerFailed(std::exception_ptr error);
  void ReleaseCurl();
  // Last step of every ending: nothing of this object is touched after it,
  // because the awaiters that resume may drop the last handle.
  void Complete();

  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  std::string statusReason_;
  bool downloadBegun_ = false;
  bool handlerFailed_ = false;
  std::string handlerError_;
  TaskCompletionSource<void> completion_;
  Task<void> task_;
};

}  // namespace engine::detail
