#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "engine/web/HttpHeaders.h"
#include "engine/web/IDownloadHandler.h"
#include "engine/web/UploadHandler.h"
#include "engine/web/WebRequestResult.h"

namespace engine {

namespace detail {
class WebTransfer;
}

// One HTTP request, in the manner of the engine's web requests:
//
//   engine::WebRequest request(url, "POST");
//   request.SetUploadHandler(engine::UploadHandler::Json(body));
//   request.SetRequestHeader("Authorization", "Bearer " + token);
//   request.SetTimeoutSeconds(30);
//   co_await request.SendAsync();
//   if (request.Result() == engine::WebRequestResult::Success) Use(request.Text());
//   else Log(request.ResponseCode(), request.Error());
//
// - Verbs GET, POST, PUT, PATCH, DELETE and HEAD (any other token is sent as
//   given); the address must be absolute http or https.
// - The answer body goes to a DownloadHandlerBuffer unless another handler
//   (or none) is set; HEAD requests have none.
// - SendAsync's task always completes normally once the request has ended;
//   the outcome is read from the request. A failure is never an exception.
// - Abort(), a cancelled token and destroying a running request end it at
//   once as a connection error "Request aborted"; a runtime that shuts down
//   aborts its running requests. A request can be sent once.
// - Redirects are followed, up to 32, over http and https only; a POST
//   answered with 301, 302 or 303 continues as a GET (as browsers do).
//   Certificates are always verified against the system's CA store.
// - The time-out is in whole seconds (0: none) and covers the whole
//   exchange; libcurl measures it in real time.
//
// Main thread only. Movable, not copyable.
class WebRequest {
 public:
  explicit WebRequest(std::string url, std::string method = "GET");
  ~WebRequest();
  WebRequest(WebRequest&& other) noexcept;
  WebRequest& operator=(WebRequest&& other) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  static WebRequest Get(std::string url) { return WebRequest(std::move(url), "GET"); }
  static WebRequest Head(std::string url) { return WebRequest(std::move(url), "HEAD"); }
  static WebRequest Delete(std::string url) { return WebRequest(std::move(url), "DELETE"); }
  static WebRequest Post(std::string url, UploadHandler body);
  static WebRequest Put(std::string url, UploadHandler body);

  const std::string& Url() const;
  const std::string& Method() const;

  // --- before sending (a logic error afterwards) ---
  // Sets or replaces a header (names compare ignoring case). Throws
  // std::invalid_argument for a name that is not an HTTP token, a value with
  // a line break or NUL, and for the headers the request writes itself
  // (Content-Length, Transfer-Encoding, Host, Connection, Expect, ...).
  void SetRequestHeader(std::string_view name, std::string_view value);
  std::optional<std::string> GetRequestHeader(std::string_view name) const;
  void SetUploadHandler(UploadHandler upload);
  // Null: the body is read and dropped.
  void SetDownloadHandler(std::shared_ptr<IDownloadHandler> handler);
  IDownloadHandler* DownloadHandler() const;
  void SetTimeoutSeconds(int seconds);
  int TimeoutSeconds() const;

  // Sends the request; the task completes when it has ended (in any way).
  // Cancelling the token aborts the request.
  Task<void> SendAsync(CancellationToken token = {});
  // Ends a running request at once as "Request aborted"; before sending, the
  // request will end so as soon as it is sent; afterwards nothing happens.
  void Abort();

  // --- outcome ---
  bool IsDone() const;
  WebRequestResult Result() const;
  // The HTTP status of the final answer; 0 when none arrived.
  long ResponseCode() const;
  // Empty on success; otherwise "Cannot connect to destination host",
  // "Request timeout", "HTTP/1.1 404 Not Found", "Request aborted", ...
  const std::string& Error() const;
  // Headers of the final answer (not of redirects).
  const HttpHeaders& ResponseHeaders() const;
  std::optional<std::string> GetResponseHeader(std::string_view name) const;
  // The body kept by the download handler (empty without one).
  std::span<const std::uint8_t> Data() const;
  std::string Text() const;
  // 0..1; never goes back; 1 once the request has succeeded. While the
  // length of the answer is unknown the download progress stays 0.
  float DownloadProgress() const;
  float UploadProgress() const;
  std::uint64_t DownloadedBytes() const;
  std::uint64_t UploadedBytes() const;

 private:
  detail::WebTransfer& State() const;
  detail::WebTransfer& Configurable();

  std::shared_ptr<detail::WebTransfer> transfer_;
};

}  // namespace engine
