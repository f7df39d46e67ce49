#include "engine/web/WebRequest.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/Url.h"
#include "engine/web/WebRequestDriver.h"
#include "engine/web/WebTransfer.h"

namespace engine {

namespace {

bool IsTokenChar(unsigned char c) {
  static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
  return std::isalnum(c) != 0 || kSymbols.find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); });
}

// Headers that describe the connection or the body framing: the request
// writes them itself, and a caller's value would corrupt the exchange.
constexpr std::array<std::string_view, 9> kReservedHeaders = {
    "Content-Length", "Transfer-Encoding", "Host", "Connection", "Expect", "Upgrade", "TE", "Trailer", "Keep-Alive"};

void RequireMainThread(const char* what) {
  if (!MainThreadDispatcher::IsMainThread()) throw std::logic_error(std::string(what) + " must run on the main thread.");
}

// Ends a running transfer as aborted; curl is only ever touched on the main
// thread, so a call from elsewhere is posted there.
void AbortRunning(std::shared_ptr<detail::WebTransfer> transfer) {
  auto end = [transfer = std::move(transfer)] {
    if (transfer->phase != detail::WebTransfer::Phase::Running) return;
    WebRequestDriver::Instance().Remove(*transfer);
    transfer->FinishAborted();
  };
  if (MainThreadDispatcher::IsMainThread()) {
    end();
  } else {
    MainThreadDispatcher::EnqueueOnMainThread(std::move(end));
  }
}

const HttpHeaders& EmptyHeaders() {
  static const HttpHeaders empty;
  return empty;
}

}  // namespace

WebRequest::WebRequest(std::string url, std::string method) {
  for (auto& c : method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!IsToken(method)) throw std::invalid_argument("Invalid HTTP method: " + method);
  transfer_ = std::make_shared<detail::WebTransfer>(std::move(url), std::move(method));
  if (transfer_->method != "HEAD") transfer_->download = std::make_shared<DownloadHandlerBuffer>();
}

WebRequest::~WebRequest() {
  if (transfer_) Abort();
}

WebRequest::WebRequest(WebRequest&& other) noexcept : transfer_(std::move(other.transfer_)) {}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    if (transfer_) Abort();
    transfer_ = std::move(other.transfer_);
  }
  return *this;
}

WebRequest WebRequest::Post(std::string url, UploadHandler body) {
  WebRequest request(std::move(url), "POST");
  request.SetUploadHandler(std::move(body));
  return request;
}

WebRequest WebRequest::Put(std::string url, UploadHandler body) {
  WebRequest request(std::move(url), "PUT");
  request.SetUploadHandler(std::move(body));
  return request;
}

detail::WebTransfer& WebRequest::State() const {
  if (!transfer_) throw std::logic_error("The web request was moved from.");
  return *transfer_;
}

detail::WebTransfer& WebRequest::Configurable() {
  auto& state = State();
  if (state.phase != detail::WebTransfer::Phase::Configuring) {
    throw std::logic_error("A web request cannot be changed once it was sent.");
  }
  return state;
}

const std::string& WebRequest::Url() const { return State().url; }
const std::string& WebRequest::Method() const { return State().method; }

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  auto& state = Configurable();
  if (!IsToken(name)) throw std::invalid_argument("Invalid header name: " + std::string(name));
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    throw std::invalid_argument("The value of header " + std::string(name) + " holds a line break or NUL.");
  }
  for (auto reserved : kReservedHeaders) {
    if (HeaderNamesEqual(name, reserved)) throw std::invalid_argument("Header " + std::string(name) + " cannot be set.");
  }
  auto& headers = state.requestHeaders;
  auto it = std::find_if(headers.begin(), headers.end(), [&](const auto& h) { return HeaderNamesEqual(h.first, name); });
  if (it != headers.end()) {
    it->second = std::string(value);
  } else {
    headers.emplace_back(std::string(name), std::string(value));
  }
}

std::optional<std::string> WebRequest::GetRequestHeader(std::string_view name) const {
  for (const auto& [key, value] : State().requestHeaders) {
    if (HeaderNamesEqual(key, name)) return value;
  }
  return std::nullopt;
}

void WebRequest::SetUploadHandler(UploadHandler upload) {
  auto& state = Configurable();
  state.upload = std::move(upload);
  state.hasUpload = true;
}

void WebRequest::SetDownloadHandler(std::shared_ptr<IDownloadHandler> handler) {
  Configurable().download = std::move(handler);
}

IDownloadHandler* WebRequest::DownloadHandler() const { return State().download.get(); }

void WebRequest::SetTimeoutSeconds(int seconds) { Configurable().timeoutSeconds = std::max(0, seconds); }

int WebRequest::TimeoutSeconds() const { return State().timeoutSeconds; }

Task<void> WebRequest::SendAsync(CancellationToken token) {
  RequireMainThread("WebRequest::SendAsync");
  auto keep = transfer_;
  auto& state = Configurable();
  state.phase = detail::WebTransfer::Phase::Running;
  Task<void> task = state.GetTask();
  if (state.abortRequested) {
    state.FinishAborted();
    return task;
  }
  if (!url::IsHttpUrl(state.url)) {
    auto scheme = state.url.find("://");
    state.FinishWithError(WebRequestResult::ConnectionError,
                          scheme == std::string::npos ? "Malformed URL" : "Unsupported Protocol");
    return task;
  }
  if (!state.Prepare()) return task;
  WebRequestDriver::Instance().Start(keep);
  if (token.CanBeCanceled() && state.phase == detail::WebTransfer::Phase::Running) {
    std::weak_ptr<detail::WebTransfer> weak = keep;
    state.cancellation = token.Register([weak] {
      if (auto transfer = weak.lock()) AbortRunning(std::move(transfer));
    });
  }
  return task;
}

void WebRequest::Abort() {
  auto keep = transfer_;
  if (!keep) return;
  switch (keep->phase) {
    case detail::WebTransfer::Phase::Configuring:
      keep->abortRequested = true;
      return;
    case detail::WebTransfer::Phase::Running:
      AbortRunning(std::move(keep));
      return;
    case detail::WebTransfer::Phase::Done:
      return;
  }
}

bool WebRequest::IsDone() const { return State().phase == detail::WebTransfer::Phase::Done; }
WebRequestResult WebRequest::Result() const { return State().result; }
long WebRequest::ResponseCode() const { return State().responseCode; }
const std::string& WebRequest::Error() const { return State().error; }

const HttpHeaders& WebRequest::ResponseHeaders() const {
  return transfer_ ? transfer_->responseHeaders : EmptyHeaders();
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  const auto& headers = ResponseHeaders();
  auto it = headers.find(name);
  if (it == headers.end()) return std::nullopt;
  return it->second;
}

std::span<const std::uint8_t> WebRequest::Data() const {
  auto* handler = DownloadHandler();
  return handler ? handler->Data() : std::span<const std::uint8_t>();
}

std::string WebRequest::Text() const {
  auto* handler = DownloadHandler();
  return handler ? handler->Text() : std::string();
}

float WebRequest::DownloadProgress() const { return State().downloadProgress; }
float WebRequest::UploadProgress() const { return State().uploadProgress; }
std::uint64_t WebRequest::DownloadedBytes() const { return State().downloadedBytes; }
std::uint64_t WebRequest::UploadedBytes() const { return State().uploadedBytes; }

}  // namespace engine
