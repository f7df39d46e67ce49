#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/web/HttpHeaders.h"

namespace velmora::testing {

// One answer as it came over the connection.
struct RawReply {
  // 0: no answer came (the wait ran out or the connection ended first).
  int status = 0;
  engine::HttpHeaders headers;
  std::string body;

  std::string Header(std::string_view name) const;
};

// One TCP connection to a server on 127.0.0.1, opened from `from` (any
// address of the loopback network, so that a test can be two clients),
// for the requests no client library would send: slow, huge, malformed or
// pipelined. Every wait has a bound in real time, which only ends a test that
// would otherwise hang; nothing is measured by it.
class RawHttp {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  // `to`: the server's address (one of this machine's).
  explicit RawHttp(int port, const std::string& from = "127.0.0.1", const std::string& to = "127.0.0.1");
  ~RawHttp();
  RawHttp(const RawHttp&) = delete;
  RawHttp& operator=(const RawHttp&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  bool Send(std::string_view bytes);
  // The next answer on the connection.
  RawReply Read(int waitMilliseconds = 10'000);
  // What one read returns once the connection has something to read.
  std::string ReadOnce(int waitMilliseconds = 10'000);
  // Whether the server ends the connection within the wait (what it sends
  // before is dropped).
  bool EndsWithin(int waitMilliseconds);
  // Sends the request and reads its answer.
  RawReply Request(const std::string& method, const std::string& target, const std::string& body = {},
                   const Headers& headers = {});

  // The request's bytes: a Host header naming the server, Content-Length
  // when there is a body, then the given headers.
  std::string Build(const std::string& method, const std::string& target, const std::string& body = {},
                    const Headers& headers = {}) const;
  // The request line (without its CR LF) and the Host header naming the
  // server, for requests the test writes itself.
  std::string Head(std::string_view requestLine) const;
  // "address:port" of the server, as the Host header names it.
  const std::string& Host() const { return host_; }

 private:
  // Reads more bytes into the buffer; false when none came within the wait or the connection ended.
  bool Fill(int waitMilliseconds);

  std::string host_;
  int fd_ = -1;
  std::string buffer_;
};

}  // namespace velmora::testing
