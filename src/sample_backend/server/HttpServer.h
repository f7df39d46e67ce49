#pragma once

#include <sys/socket.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sample_backend/routes/Clocks.h"
#include "sample_backend/routes/OperatorLog.h"
#include "sample_backend/routes/RouteMessages.h"

namespace velmora::sample_backend {

// What the HTTP server lets its clients take.
struct HttpServerLimits {
  // The request line and headers together (the library's memory per
  // connection holds them; a longer request line is 414, more header bytes
  // 431), and the number of headers (431).
  std::size_t maxHeaderBytes = 32 * 1024;
  int maxHeaders = 100;
  // A body as sent, chunked or not, and once unpacked from gzip (413).
  std::size_t maxBodyBytes = 8 * 1024 * 1024;
  // Connections open at a time; connections of one address that is not this
  // machine's (peers on loopback all share one address, so none is counted
  // by it). At the limit the kept-alive connection that waited longest for
  // its next request is closed to make room.
  int maxConnections = 1024;
  int maxClientConnections = 128;
  // A request's line and headers must have come within this time of the
  // connection's opening or of its request line, its body within this time
  // of its headers (408 or close, however many bytes keep coming); a
  // kept-alive connection that sends nothing for the idle time is closed,
  // and one whose next request has begun within it keeps the header time.
  int headerMilliseconds = 10'000;
  int bodyMilliseconds = 30'000;
  int idleMilliseconds = 5'000;
  // Body bytes all unfinished requests together may hold beyond the first
  // kOwnBodyBytes of each, which every request may always hold (503 beyond).
  std::size_t maxBufferedBytes = 256 * 1024 * 1024;
  static constexpr std::size_t kOwnBodyBytes = 64 * 1024;
  // The listen queue: clients connecting at once wait there.
  int backlog = SOMAXCONN;
  // Host names accepted besides 127.0.0.1, localhost and [::1] (each with
  // the bound port); a request naming another host, or none, is refused.
  std::vector<std::string> hostNames;
  // The worker lanes: threads, and requests that may wait for one (more are
  // refused with 503). Lane 0 serves whatever the lane chooser does not send
  // elsewhere.
  struct Lane {
    int threads = 8;
    int maxWaiting = 1024;
  };
  std::vector<Lane> lanes = {Lane{}};
};

// The HTTP/1.1 server in front of the routes, on libmicrohttpd: one thread
// of the library waits on every connection (epoll) and reads requests as
// their bytes come, strict about the protocol; a complete request is handed
// to a worker of its lane while its connection is suspended, so a slow
// client or a slow route never holds the loop. Kept-alive connections,
// pipelined requests, "Expect: 100-continue" (HTTP/1.1 only), chunked and
// gzip bodies (capped after unpacking), multipart forms and HEAD are served;
// a refusal closes the connection after its answer.
class HttpServer {
 public:
  // Runs on a worker thread; an exception becomes a 500.
  using Handler = std::function<RouteResponse(const RouteRequest& request)>;
  // The lane of a request (an index of the limits' lanes); method, path,
  // query and headers are set, the body is not read yet.
  using LaneChooser = std::function<std::size_t(const RouteRequest& request)>;

  // `clock` times the deadlines (a steady clock by default).
  HttpServer(HttpServerLimits limits, Handler handler, LaneChooser lanes, OperatorLog log,
             MillisecondsClock clock = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds, listens and starts serving; the bound port (`port` 0: any free
  // one). Throws std::runtime_error when it cannot.
  int Bind(const std::string& host, int port);
  // Waits until Stop; then answers what waits for a worker with 503, ends
  // the workers and closes every connection.
  void Run();
  // From any thread.
  void Stop();

  // Whether an address is this machine's loopback (127.0.0.0/8, ::1, and
  // 127.0.0.0/8 mapped into IPv6).
  static bool IsLoopback(const sockaddr* address);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora::sample_backend
