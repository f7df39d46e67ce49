#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/web/HttpHeaders.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace velmora::testing {

// One request the server received, as the client sent it.
struct ReceivedRequest {
  struct Part {
    std::string name;
    std::string fileName;  // empty for a text field
    std::string contentType;
    std::string content;
  };

  std::string method;
  std::string path;    // without the query
  std::string target;  // path and query as sent
  std::vector<std::pair<std::string, std::string>> query;  // unescaped, in order
  engine::HttpHeaders headers;
  std::string body;         // empty for multipart bodies: see parts
  std::vector<Part> parts;  // fields and files of a multipart/form-data body

  std::string Header(std::string_view name) const;  // empty when missing
  std::optional<std::string> QueryValue(std::string_view name) const;
  const Part* FindPart(std::string_view name) const;
};

// What the server answers on a route.
struct ScriptedReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;
  // Waits this long before answering (ends early when the server stops).
  std::chrono::milliseconds delay{0};
  // Sends the headers and this many body bytes, then closes the connection
  // (the client sees the answer cut off).
  std::optional<std::size_t> dropAfterBytes;
  // Sends the body in pieces of this size with a pause after each, so that
  // a client can watch (or abort) a long download. 0: all at once.
  std::size_t chunkBytes = 0;
  std::chrono::milliseconds chunkPause{0};
  // Sends the body in chunks without announcing its length.
  bool announceLength = true;

  static ScriptedReply Text(std::string body, int status = 200);
  static ScriptedReply Json(std::string body, int status = 200);
  static ScriptedReply Status(int status, std::string body = {});
  static ScriptedReply Redirect(std::string location, int status = 302);
  // `size` bytes of a repeating pattern (see PatternBytes).
  static ScriptedReply Bytes(std::size_t size);

  ScriptedReply& WithHeader(std::string name, std::string value);
  ScriptedReply& WithDelay(std::chrono::milliseconds wait);
  ScriptedReply& DropAfter(std::size_t bytes);
  ScriptedReply& Streamed(std::size_t pieceBytes, std::chrono::milliseconds pause);
  ScriptedReply& WithoutLength();
};

// An HTTP server on 127.0.0.1 at a free port, in the test's own process,
// for every test that crosses HTTP:
//
//   LocalHttpServer server;
//   server.On("GET", "/config", ScriptedReply::Json(R"({"a":1})"));
//   server.On("POST", "/items/*", [](const ReceivedRequest& r) { return ScriptedReply::Status(201); });
//   ... request server.Url("/config?lang=en") ...
//   EXPECT_EQ(server.LastRequest().QueryValue("lang"), "en");
//
// Connections are kept alive between requests (for kKeepAliveSeconds when
// idle), as a real server keeps them; ConnectionCount tells how many the
// clients opened. Routes match the method ("*": any) and the path without the query; a path
// ending in "*" matches every path that begins with the part before it. The
// route set last wins. Unscripted requests get 404 "Not Found" and are
// logged like the others. Every request is logged before it is answered.
// HEAD requests are answered by the GET routes, without the body.
class LocalHttpServer {
 public:
  using Handler = std::function<ScriptedReply(const ReceivedRequest&)>;

  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  static constexpr int kKeepAliveSeconds = 5;

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string BaseUrl() const;
  // BaseUrl() + pathAndQuery (which begins with "/").
  std::string Url(std::string_view pathAndQuery) const;

  void On(std::string method, std::string path, ScriptedReply reply);
  void On(std::string method, std::string path, Handler handler);
  // Answers with the replies in turn; the last one repeats.
  void OnSequence(std::string method, std::string path, std::vector<ScriptedReply> replies);

  std::vector<ReceivedRequest> Requests() const;
  std::vector<ReceivedRequest> RequestsTo(std::string_view path) const;
  std::size_t RequestCount() const;
  // The most recent request; fails the test (and returns an empty one) when
  // none arrived.
  ReceivedRequest LastRequest() const;
  void ClearLog();
  // Connections accepted since the start (each may carry many requests).
  std::size_t ConnectionCount() const;

  // Stops listening at once; delayed and streamed answers end.
  void Stop();

  // A port on 127.0.0.1 where nothing listens (connections are refused).
  static int UnusedPort();
  // An address on such a port.
  static std::string RefusedUrl(std::string_view path = "/");
  // The pattern Bytes() serves: byte i is (i * 31 + 7) mod 251.
  static std::string PatternBytes(std::size_t size);

 private:
  class KeepAliveServer;
  struct Route {
    std::string method;
    std::string path;
    Handler handler;
  };
  void Serve(const httplib::Request& request, httplib::Response& response);
  Handler FindHandler(const std::string& method, const std::string& path) const;
  // Sleeps unless the server stops first; false when it stopped.
  bool Pause(std::chrono::milliseconds wait);

  std::unique_ptr<KeepAliveServer> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::vector<Route> routes_;
  std::vector<ReceivedRequest> log_;
};

}  // namespace velmora::testing
