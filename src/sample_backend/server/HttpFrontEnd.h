#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sample_backend/routes/Clocks.h"
#include "sample_backend/routes/OperatorLog.h"
#include "sample_backend/routes/RouteMessages.h"
#include "sample_backend/server/HttpRequestParser.h"

namespace velmora::sample_backend {

// What the HTTP server lets its clients take.
struct HttpServerLimits {
  HttpRequestLimits request;
  // Connections open at a time, and of one client (a network address).
  int maxConnections = 1024;
  int maxClientConnections = 128;
  // A request's line and headers must have come within this time of its
  // first byte (on a new connection: of its opening), its body within this
  // time of its headers; a kept-alive connection may wait this long for its
  // next request; an answer must have been taken within this time.
  int headerMilliseconds = 10'000;
  int bodyMilliseconds = 30'000;
  int idleMilliseconds = 5'000;
  int writeMilliseconds = 30'000;
  // After a refusal that closes the connection, what the client still sends
  // is read and dropped this long, so that it reads the refusal.
  int lingerMilliseconds = 1'000;
  // Request bytes all the connections together may hold while they arrive.
  std::size_t maxBufferedBytes = 256 * 1024 * 1024;
  // The worker lanes: threads, and requests that may wait for one (more are
  // refused with 503). Lane 0 serves whatever the lane chooser does not send
  // elsewhere.
  struct Lane {
    int threads = 8;
    int maxWaiting = 1024;
  };
  std::vector<Lane> lanes = {Lane{}};
};

// The HTTP/1.1 server in front of the routes. One thread waits for every
// connection at once (epoll) and reads requests as their bytes come, within
// the limits' sizes and deadlines; a complete request goes to a worker of
// its lane, and its answer goes back in one write (TCP_NODELAY). A slow or
// idle client holds a connection, never a thread, so normal requests are
// answered while slow ones wait. Kept-alive connections, pipelined requests,
// "Expect: 100-continue", chunked and gzip bodies (capped after unpacking),
// multipart forms and HEAD are served; a refusal closes the connection after
// its answer.
class HttpFrontEnd {
 public:
  // Runs on a worker thread; an exception becomes a 500.
  using Handler = std::function<RouteResponse(const RouteRequest& request)>;
  // The lane of a request (an index of the limits' lanes); method, path,
  // query and headers are set, the body is not read yet.
  using LaneChooser = std::function<std::size_t(const RouteRequest& request)>;

  HttpFrontEnd(HttpServerLimits limits, Handler handler, LaneChooser lanes, OperatorLog log,
               MillisecondsClock clock = {});
  ~HttpFrontEnd();
  HttpFrontEnd(const HttpFrontEnd&) = delete;
  HttpFrontEnd& operator=(const HttpFrontEnd&) = delete;

  // Binds and listens; the bound port (`port` 0: any free one). Throws
  // std::runtime_error when it cannot.
  int Bind(const std::string& host, int port);
  // Serves until Stop; then closes every connection and ends the workers.
  void Run();
  // From any thread.
  void Stop();

 private:
  class Loop;
  std::unique_ptr<Loop> loop_;
};

}  // namespace velmora::sample_backend
