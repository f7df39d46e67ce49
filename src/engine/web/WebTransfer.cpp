/*
 * Carries one web request from its settings to its outcome. Prepare turns the settings into a
 * libcurl easy handle whose callbacks point back at the object. While the transfer runs, OnHeader,
 * OnBody and OnProgress store what arrives on the network thread, and the Receive methods apply it
 * on the main thread, where the download handler runs. Finish, FinishAborted and FinishWithError
 * settle the result and then call Complete, which frees the handle unless the network thread still
 * holds it, and resumes the awaiters. The first ending wins; a later one returns at once.
 */
#include "engine/web/WebTransfer.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/web/CurlLibrary.h"

namespace engine::detail {

namespace {

// Redirects are followed up to this many hops, the limit the engine's web
// requests used; more is a connection error.
constexpr long kRedirectLimit = 32;
// Receive buffer asked of libcurl for each transfer: a larger one means fewer socket reads for a
// big answer but more memory per running transfer.
constexpr long kReceiveBufferBytes = 64 * 1024;

// Null for a status not listed, which lets StatusErrorText fall back to the server's own words.
const char* ReasonPhrase(long status) {
  switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 425: return "Too Early";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 451: return "Unavailable For Legal Reasons";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 507: return "Insufficient Storage";
    case 511: return "Network Authentication Required";
    default: return nullptr;
  }
}

// "HTTP/1.1 404 Not Found": the engine's error text of an error status.
std::string StatusErrorText(long status, const std::string& serverReason) {
  // The prefix is fixed, whatever protocol version was spoken. The table wins over the server's
  // reason: 404 always reads "Not Found", while an unlisted 418 takes the text of the status line,
  // or stays a bare number when that had none.
  std::string text = "HTTP/1.1 " + std::to_string(status);
  const char* reason = ReasonPhrase(status);
  if (reason) {
    text += ' ';
    text += reason;
  } else if (!serverReason.empty()) {
    text += ' ' + serverReason;
  }
  return text;
}

// The engine's error texts for transport failures.
std::string TransportErrorText(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "Cannot resolve destination host";
    case CURLE_COULDNT_CONNECT:
      return "Cannot connect to destination host";
    case CURLE_OPERATION_TIMEDOUT:
      return "Request timeout";
    case CURLE_TOO_MANY_REDIRECTS:
      return "Redirect limit exceeded";
    case CURLE_GOT_NOTHING:
      return "Received no data in response";
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return "Failed to receive data";
    case CURLE_SEND_ERROR:
    case CURLE_READ_ERROR:
      return "Failed to send data";
    case CURLE_SSL_CONNECT_ERROR:
      return "Unable to complete SSL connection";
    case CURLE_PEER_FAILED_VERIFICATION:
      return "Destination host has an erroneous SSL certificate";
    case CURLE_SSL_CACERT_BADFILE:
      return "SSL CA certificate error";
    case CURLE_SSL_CIPHER:
      return "Unable to load SSL Cipher for verification";
    case CURLE_URL_MALFORMAT:
      return "Malformed URL";
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "Unsupported Protocol";
    case CURLE_OUT_OF_MEMORY:
      return "Out of memory";
    case CURLE_LOGIN_DENIED:
      return "Login failed";
    case CURLE_ABORTED_BY_CALLBACK:
      return "Request aborted";
    default:
      return std::string("Unknown Error: ") + Curl().easy_strerror(code);
  }
}

// Returns a view into the caller's characters, so it is valid only as long as they are. The cast
// to unsigned char matters because isspace is undefined for negative values, which bytes above 127
// can be as plain char.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Built on the first call and kept for the life of the process, so a name or version changed later
// does not show.
const std::string& UserAgent() {
  static const std::string agent = Application::ProductName() + "/" + Application::Version();
  return agent;
}

}  // namespace

// completion_ is declared before task_ and so is ready when the task is taken from it. The task is
// kept apart because Complete moves completion_ away, and GetTask must still work after that.
WebTransfer::WebTransfer(std::string url, std::string method)
    : url(std::move(url)), method(std::move(method)), task_(completion_.GetTask()) {}

// The easy handle must be out of the multi handle by now, since it is freed here without a look at
// networkOwned. A handler whose transfer was still running is told that no complete answer will
// come.
WebTransfer::~WebTransfer() {
  ReleaseCurl();
  if (download && phase == Phase::Running) download->Complete(false);
}

// May be called repeatedly, as the pointers are cleared. The handle goes first because it refers
// to the header list until it is cleaned up.
void WebTransfer::ReleaseCurl() {
  if (easy_) {
    Curl().easy_cleanup(easy_);
    easy_ = nullptr;
  }
  if (headerList_) {
    Curl().slist_free_all(headerList_);
    headerList_ = nullptr;
  }
}

bool WebTransfer::Prepare() {
  std::string error;
  if (!CurlLibrary::Load(error)) {
    Debug::LogError("No web request can be sent: " + error);
    // Only the return may follow FinishWithError: the awaiters it resumes can drop the last
    // reference to this object.
    FinishWithError(WebRequestResult::ConnectionError, "Backend Initialization Error");
    return false;
  }
  easy_ = Curl().easy_init();
  if (!easy_) {
    FinishWithError(WebRequestResult::ConnectionError, "Backend Initialization Error");
    return false;
  }
  // Lets code that holds just the easy handle find its transfer again through CURLINFO_PRIVATE.
  Curl().easy_setopt(easy_, CURLOPT_PRIVATE, this);
  Curl().easy_setopt(easy_, CURLOPT_URL, url.c_str());
  // Keeps libcurl from using signals for its time-outs, which does not work in a process with
  // several threads.
  Curl().easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  // Both the first address and redirect targets are held to these schemes; another one ends the
  // transfer with "Unsupported Protocol".
  Curl().easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().easy_setopt(easy_, CURLOPT_MAXREDIRS, kRedirectLimit);
  // Certificates are always checked against the system's CA store.
  Curl().easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 also requires the certificate to name the host that was asked for; the authority check above
  // would accept a valid certificate of a different host.
  Curl().easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  Curl().easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
  Curl().easy_setopt(easy_, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  Curl().easy_setopt(easy_, CURLOPT_USERAGENT, UserAgent().c_str());
  // Taking a transfer out never waits for a name lookup still running (the
  // lookup's thread is left to end on its own): aborting and quitting do
  // not hang on a slow resolver.
  Curl().easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
  // Read here on the main thread, so that OnBody can apply the limit on the network thread without
  // calling the handler.
  networkLimit = download ? download->MaxBytes() : kNoLimit;
  // The time-out covers the whole exchange (connect, send, receive) and is
  // measured by libcurl in real time: it bounds a real network wait.
  if (timeoutSeconds > 0) Curl().easy_setopt(easy_, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
  // The callbacks are static because libcurl takes plain C functions; each gets this object back
  // through its data pointer, so the object must stay at its address while the handle exists.
  Curl().easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &WebTransfer::OnHeader);
  Curl().easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  Curl().easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &WebTransfer::OnBody);
  Curl().easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  // libcurl leaves progress reports off by default; without this line OnProgress would not be
  // called.
  Curl().easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
  Curl().easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &WebTransfer::OnProgress);
  Curl().easy_setopt(easy_, CURLOPT_XFERINFODATA, this);

  // A body goes out as "post fields" whatever the verb; verbs other than
  // POST name themselves. Verbs that normally carry a body send an empty one
  // (Content-Length: 0) rather than none, so servers never wait for one.
  const bool sendsBody = hasUpload || method == "POST" || method == "PUT" || method == "PATCH";
  // A HEAD request gets no body even when an upload is set. A GET with an upload takes the last
  // branch, where the verb is set by name, because the post fields set below would otherwise turn
  // it into a POST. A DELETE without an upload is libcurl's default request with the verb
  // replaced.
  if (method == "HEAD") {
    Curl().easy_setopt(easy_, CURLOPT_NOBODY, 1L);
  } else if (method == "POST") {
    Curl().easy_setopt(easy_, CURLOPT_POST, 1L);
  } else if (method == "GET" && !hasUpload) {
    Curl().easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  } else {
    Curl().easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  if (sendsBody && method != "HEAD") {
    // libcurl keeps the pointer and does not copy the bytes, so upload must stay unchanged until
    // the handle is released.
    const auto& data = upload.Data();
    static const char kEmpty[] = "";
    // data() may be null for an empty body, and libcurl would then try to read the body through a
    // read callback; a non-null pointer with size 0 sends an empty one.
    Curl().easy_setopt(easy_, CURLOPT_POSTFIELDS, data.empty() ? kEmpty : reinterpret_cast<const char*>(data.data()));
    // Without an explicit size libcurl would measure the body with strlen and stop at the first
    // zero byte.
    Curl().easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data.size()));
  }

  // A Content-Type among the caller's headers wins over the upload's type.
  bool hasContentType = false;
  for (const auto& [name, value] : requestHeaders) {
    if (HeaderNamesEqual(name, "Content-Type")) hasContentType = true;
    // "Name;" is libcurl's way to send a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    // slist_append copies the text, so the local line may go out of scope.
    headerList_ = Curl().slist_append(headerList_, line.c_str());
  }
  // With an upload its own type is sent. Without one, as for a bare POST, the name with nothing
  // after the colon tells libcurl to leave the header out.
  if (!hasContentType && sendsBody && method != "HEAD") {
    // Without a type of our own libcurl would label the body as a form.
    std::string line = hasUpload ? "Content-Type: " + upload.ContentType() : std::string("Content-Type:");
    headerList_ = Curl().slist_append(headerList_, line.c_str());
  }
  // No "Expect: 100-continue" round trip before large bodies.
  headerList_ = Curl().slist_append(headerList_, "Expect:");
  // The list is not copied: it has to live as long as the handle uses it, which is why it is a
  // member.
  Curl().easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
  return true;
}

// ---- Network thread: what libcurl reports is kept for the main thread ----

std::size_t WebTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<WebTransfer*>(self);
  const std::size_t bytes = size * count;
  NetworkEvent event;
  event.kind = NetworkEvent::Kind::Header;
  // Copied because libcurl's buffer is valid only during the callback.
  event.bytes.assign(data, bytes);
  // The code is stored with the line it belongs to. By the time the main thread reads a 302 line,
  // the handle may already report the 200 of the redirect's target.
  Curl().easy_getinfo(transfer.easy_, CURLINFO_RESPONSE_CODE, &event.responseCode);
  transfer.networkEvents.push_back(std::move(event));
  // Any other value than the full count makes libcurl end the transfer.
  return bytes;
}

// Answers libcurl in one of three ways: the pause value leaves the chunk with libcurl, to be
// delivered again after a resume; the full count accepts it; 0 ends the transfer with
// CURLE_WRITE_ERROR, which Finish reads together with overLimit.
std::size_t WebTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<WebTransfer*>(self);
  const std::size_t bytes = size * count;
  // The main thread has not taken over enough yet: libcurl keeps these
  // bytes and stops reading until the transfer is resumed.
  if (transfer.heldBytes.load() >= kHeldBytesLimit) {
    // The test comes before the chunk is counted, so what is held can pass the limit by one chunk:
    // with 1048575 bytes held, another is still taken.
    transfer.networkPaused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  auto& events = transfer.networkEvents;
  // Chunks in a row are joined into one event. A header in between starts a new one, which keeps
  // the order of arrival.
  if (events.empty() || events.back().kind != NetworkEvent::Kind::Body) {
    NetworkEvent event;
    Curl().easy_getinfo(transfer.easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &event.contentLength);
    events.push_back(std::move(event));
  }
  auto& event = events.back();
  // Past the handler's limit nothing more is received: the handler gets one
  // byte beyond it (or, for a longer announced length, one byte with that
  // length) to refuse, and the transfer ends as a failed write.
  std::size_t taken = bytes;
  const std::uint64_t limit = transfer.networkLimit;
  const std::uint64_t received = transfer.networkReceived;
  if (limit != kNoLimit) {
    // With a limit of 10 and an announced length of 100, one byte is kept and 100 goes along as
    // the length. With no such length, 8 bytes received and a chunk of 5, the room left is 2, so 3
    // bytes are taken and the total is 11. A chunk of 2 would fit exactly and be accepted. The
    // inner min keeps the unsigned subtraction from wrapping once more than the limit was
    // received.
    if (event.contentLength > 0 && static_cast<std::uint64_t>(event.contentLength) > limit) {
      taken = std::min<std::size_t>(bytes, 1);
      transfer.networkOverLimit = true;
    } else if (bytes > limit - std::min(limit, received)) {
      taken = received > limit ? 0 : static_cast<std::size_t>(limit + 1 - received);
      transfer.networkOverLimit = true;
    }
  }
  event.bytes.append(data, taken);
  transfer.networkReceived += taken;
  transfer.heldBytes += taken;
  return transfer.networkOverLimit ? 0 : bytes;
}

int WebTransfer::OnProgress(void* self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
                            curl_off_t uploadNow) {
  auto& transfer = *static_cast<WebTransfer*>(self);
  // Overwrites the last counts rather than queueing them, since just the newest matter. A return
  // value other than 0 would abort the transfer.
  transfer.networkProgress = {downloadTotal, downloadNow, uploadTotal, uploadNow, true};
  return 0;
}

// ---- Main thread ----------------------------------------------------------

void WebTransfer::ReceiveHeader(std::string_view raw, long code) {
  // Kept for FinishAborted, which gets no final code from libcurl.
  lastResponseCode_ = code;
  std::string_view line = Trim(raw);
  if (line.starts_with("HTTP/")) {
    // A new response begins (after a redirect or an interim answer): only
    // the headers of the final one are kept.
    responseHeaders.clear();
    statusReason_.clear();
    // The reason is what follows the second space: "HTTP/1.1 404 Not Found" gives "Not Found", and
    // "HTTP/2 200" has no second space and leaves it empty.
    auto firstSpace = line.find(' ');
    if (firstSpace != std::string_view::npos) {
      auto secondSpace = line.find(' ', firstSpace + 1);
      if (secondSpace != std::string_view::npos) statusReason_ = std::string(Trim(line.substr(secondSpace + 1)));
    }
    return;
  }
  auto colon = line.find(':');
  // Drops the blank line that ends the headers, and lines without a name.
  if (colon == std::string_view::npos || colon == 0) return;
  std::string name(Trim(line.substr(0, colon)));
  std::string value(Trim(line.substr(colon + 1)));
  // A repeated header is joined to the first: "a" and then "b" become "a, b".
  auto [it, inserted] = responseHeaders.try_emplace(name, value);
  if (!inserted) it->second += ", " + value;
}

bool WebTransfer::BeginDownload(curl_off_t contentLength) {
  // Set before the call, so that a Begin that refuses or throws is not tried again by Finish. The
  // handler is given 0 both for an unknown length and for an empty body.
  downloadBegun_ = true;
  return download->Begin(contentLength > 0 ? static_cast<std::uint64_t>(contentLength) : 0);
}

void WebTransfer::HandlerFailed(std::exception_ptr error) {
  // Only records the failure; Finish turns it into a result. A null error means the handler
  // refused without throwing.
  handlerFailed_ = true;
  if (error) handlerError_ = Debug::DescribeException(error);
}

bool WebTransfer::ReceiveBody(std::span<const std::uint8_t> bytes, curl_off_t contentLength) {
  // Bytes count as downloaded even when the handler refuses them or there is none; without a
  // handler they are dropped and the transfer goes on.
  downloadedBytes += bytes.size();
  if (!download) return true;
  try {
    // The handler begins with the first body bytes. An answer without a body does not come through
    // here, so Finish makes up for it.
    if (!downloadBegun_ && !BeginDownload(contentLength)) {
      HandlerFailed(nullptr);
      return false;
    }
    if (!download->ReceiveData(bytes)) {
      HandlerFailed(nullptr);
      return false;
    }
  } catch (...) {
    HandlerFailed(std::current_exception());
    return false;
  }
  return true;
}

void WebTransfer::ReceiveProgress(const NetworkProgress& progress) {
  // Progress never goes back (a redirect starts the counts again) and
  // reaches 1 only when the request has succeeded.
  if (progress.downloadTotal > 0) {
    // 50 of 200 bytes give 0.25, and 200 of 200 give 0.999. A total of 0 means the length is not
    // known, and the fraction then stays where it was.
    float now = std::min(0.999f, static_cast<float>(static_cast<double>(progress.downloadNow) /
                                                    static_cast<double>(progress.downloadTotal)));
    downloadProgress = std::max(downloadProgress, now);
  }
  if (progress.uploadTotal > 0) {
    float now = std::min(0.999f, static_cast<float>(static_cast<double>(progress.uploadNow) /
                                                    static_cast<double>(progress.uploadTotal)));
    uploadProgress = std::max(uploadProgress, now);
    uploadedBytes = std::max(uploadedBytes, static_cast<std::uint64_t>(progress.uploadNow));
  }
}

void WebTransfer::Finish(CURLcode code, long finalResponseCode, bool overLimit) {
  // completion_ has been moved away once the phase is Done, so a second ending must stop here.
  if (phase == Phase::Done) return;
  responseCode = finalResponseCode;
  // Covers a handler that accepted the extra byte OnBody let through; one that refused it has set
  // handlerFailed_ already, and its own error is kept.
  if (overLimit && code == CURLE_WRITE_ERROR && !handlerFailed_) {
    // The handler did not refuse what went past its limit itself.
    handlerFailed_ = true;
    handlerError_ = "The answer is larger than " + std::to_string(networkLimit) + " bytes";
  }
  if (code == CURLE_OK) {
    // A redirect status that is not followed, such as 304, counts as a success.
    const bool statusOk = responseCode < 400;
    bool handlerOk = true;
    try {
      // An answer without a body, such as a 204, has not begun the handler yet; it sees Begin
      // before Complete here too.
      if (download && !downloadBegun_) handlerOk = BeginDownload(-1);
      // Complete stands on the left so that it runs even after a refused Begin, then with false;
      // the right side keeps that earlier refusal.
      if (download) handlerOk = download->Complete(statusOk && handlerOk) && handlerOk;
    } catch (...) {
      HandlerFailed(std::current_exception());
      handlerOk = false;
    }
    // An error status outranks a handler failure: a 500 whose handler threw is still a
    // ProtocolError.
    if (!statusOk) {
      result = WebRequestResult::ProtocolError;
      error = StatusErrorText(responseCode, statusReason_);
    } else if (!handlerOk) {
      handlerFailed_ = true;
    } else {
      result = WebRequestResult::Success;
      downloadProgress = 1.0f;
      uploadProgress = 1.0f;
      if (hasUpload) uploadedBytes = upload.Data().size();
    }
  } else {
    if (download) {
      try {
        // An exception from the handler is just logged, because the transport failure already
        // decides how the request ended.
        download->Complete(false);
      } catch (...) {
        Debug::LogException(std::current_exception());
      }
    }
    if (code == CURLE_BAD_CONTENT_ENCODING) {
      result = WebRequestResult::DataProcessingError;
      error = "Unrecognized content-encoding";
    } else if (!(handlerFailed_ && code == CURLE_WRITE_ERROR)) {
      result = WebRequestResult::ConnectionError;
      error = TransportErrorText(code);
    }
  }
  // The result is still open here when the handler is to blame: it refused a complete answer, or
  // its refusal caused the write error. The handler's own text comes first, then the recorded
  // exception or limit text, then the general one.
  if (handlerFailed_ && result == WebRequestResult::InProgress) {
    result = WebRequestResult::DataProcessingError;
    std::string detail = download ? download->Error() : std::string();
    if (detail.empty()) detail = handlerError_;
    error = detail.empty() ? "Data Processing Error, see Download Handler error" : detail;
  }
  Complete();
}

void WebTransfer::FinishAborted() {
  if (phase == Phase::Done) return;
  // The code of the last header taken over, or 0 when none arrived.
  responseCode = lastResponseCode_;
  // A transfer that was not running yet leaves its handler alone.
  if (download && phase == Phase::Running) {
    try {
      download->Complete(false);
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  }
  result = WebRequestResult::ConnectionError;
  error = "Request aborted";
  Complete();
}

void WebTransfer::FinishWithError(WebRequestResult failure, std::string text) {
  // The download handler is not told, as this ending is for requests that did not reach the
  // network.
  if (phase == Phase::Done) return;
  result = failure;
  error = std::move(text);
  Complete();
}

void WebTransfer::Complete() {
  // While the network thread holds the handle, freeing it here would pull it from under libcurl;
  // the driver then frees it later.
  if (!networkOwned) ReleaseCurl();
  // Set before the awaiters resume, so they find the transfer finished.
  phase = Phase::Done;
  cancellation.Dispose();
  // Moved to a local because the awaiters may destroy this object inside TrySetResult; the
  // completion then lives on the stack until the call returns.
  auto completion = std::move(completion_);
  completion.TrySetResult();
}

}  // namespace engine::detail
