#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/web/HttpHeaders.h"

namespace velmora::sample_backend {

// How large a request may be.
struct HttpRequestLimits {
  // The request line and the headers together (a chunked body's trailers too).
  std::size_t maxHeaderBytes = 32 * 1024;
  int maxHeaders = 100;
  // The body as sent (a chunked body without its framing); the server caps
  // the decoded body with the same number.
  std::size_t maxBodyBytes = 8 * 1024 * 1024;
};

// One HTTP/1.x request as it came over a connection, its body unframed.
struct HttpRequest {
  std::string method;
  // The request target as sent: path and query.
  std::string target;
  int minorVersion = 1;
  engine::HttpHeaders headers;
  std::string body;
  bool keepAlive = true;
};

// Reads one request at a time from the bytes of a connection, as they come:
// the request line and headers, then a body of Content-Length bytes or in
// chunks. Refuses what it cannot read safely with an HTTP status: a malformed
// request (400), headers beyond their limits (431), a body beyond its limit
// (413, known from Content-Length before any body byte), a transfer coding
// other than chunked (501), another protocol version (505), and a request
// whose length is ambiguous (Content-Length together with chunks, or two
// different lengths: 400).
class HttpRequestParser {
 public:
  enum class State {
    // Waiting for more bytes.
    Reading,
    // The request is complete: Take it.
    Complete,
    // The request was refused: FailureStatus and FailureReason say why.
    Failed,
  };

  explicit HttpRequestParser(HttpRequestLimits limits);

  // Reads from the bytes, up to the end of the current request; the number
  // of bytes used (the rest belongs to the next request).
  std::size_t Feed(std::string_view bytes);

  State GetState() const { return state_; }
  // Whether any byte of the current request came.
  bool Started() const { return started_; }
  // Whether the request line and headers are complete (the body may follow).
  bool HeadComplete() const { return phase_ != Phase::Head; }
  // Whether the client waits for "100 Continue" before it sends the body.
  bool ExpectsContinue() const;
  // The bytes the request holds so far.
  std::size_t BufferedBytes() const { return head_.size() + request_.body.size(); }
  int FailureStatus() const { return failureStatus_; }
  const std::string& FailureReason() const { return failureReason_; }

  // The complete request; the parser is ready for the next one.
  HttpRequest Take();

 private:
  enum class Phase { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, Done };

  std::size_t FeedHead(std::string_view bytes);
  void ParseHead();
  // Consumes one line (without its CR LF) of a chunked body; none yet when
  // the line is not complete.
  bool TakeLine(std::string_view bytes, std::size_t& used, std::string& line);
  void Fail(int status, std::string reason);
  void Reset();

  HttpRequestLimits limits_;
  State state_ = State::Reading;
  Phase phase_ = Phase::Head;
  bool started_ = false;
  std::string head_;
  std::string line_;
  std::size_t trailerBytes_ = 0;
  std::uint64_t remaining_ = 0;
  HttpRequest request_;
  int failureStatus_ = 0;
  std::string failureReason_;
};

}  // namespace velmora::sample_backend
