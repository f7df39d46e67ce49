/*
 * Turns the bytes of HTTP/1.0 and 1.1 requests into request values, whatever pieces they arrive
 * in. Feed runs a state machine over the phase: it gathers the head, lets ParseHead check it and
 * choose how the body is framed, then appends a sized or chunked body until the request is
 * complete or refused with a status and reason. Unfinished lines wait in members between calls, so
 * a piece may end anywhere. Feed returns how many bytes it took; the rest belong to the next
 * request and are to be fed again after Take or Reset.
 */
#include "sample_backend/server/HttpRequestParser.h"

#include <vector>

#include "engine/core/Text.h"

namespace velmora::sample_backend {
namespace {

namespace text = engine::text;

// A chunk-size line: hexadecimal digits, perhaps with an extension.
constexpr std::size_t kMaxChunkLine = 1024;
constexpr std::size_t kMaxMethodLength = 16;

bool IsTokenChar(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
  if (text.empty()) return false;
  for (unsigned char c : text) {
    if (!IsTokenChar(c)) return false;
  }
  return true;
}

// A header value may hold visible characters, spaces and tabs, and bytes of
// UTF-8; never a control character.
bool IsFieldValue(std::string_view value) {
  // The unsigned type matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative and
  // count as below 0x20.
  for (unsigned char c : value) {
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  }
  return true;
}

// Returns a view into the caller's bytes, so it must not outlive them. A carriage return is not
// trimmed, which leaves a stray one in a header value for IsFieldValue to refuse.
std::string_view TrimWhitespace(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The decimal length, or -1 for anything else (also for one beyond 19 digits).
long long ParseLength(std::string_view digits) {
  // At most 18 digits are taken, and 18 nines still fit a signed 64-bit number, so the loop below
  // cannot overflow. Signs and spaces are refused as well.
  if (digits.empty() || digits.size() > 18) return -1;
  long long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Looks for one item of a comma-separated header value, ignoring case: "Upgrade, Keep-Alive" has
// the token "keep-alive".
bool HasToken(std::string_view list, std::string_view token) {
  for (const auto& item : text::Split(list, ',', text::SplitTrim | text::SplitRemoveEmpty)) {
    if (text::EqualsIgnoreCase(item, token)) return true;
  }
  return false;
}

}  // namespace

HttpRequestParser::HttpRequestParser(HttpRequestLimits limits) : limits_(limits) {}

void HttpRequestParser::Reset() {
  state_ = State::Reading;
  phase_ = Phase::Head;
  started_ = false;
  head_.clear();
  line_.clear();
  trailerBytes_ = 0;
  remaining_ = 0;
  request_ = HttpRequest{};
  failureStatus_ = 0;
  failureReason_.clear();
}

// Leaving the Reading state ends the loop in Feed, so no more bytes are taken until Reset.
void HttpRequestParser::Fail(int status, std::string reason) {
  state_ = State::Failed;
  failureStatus_ = status;
  failureReason_ = std::move(reason);
}

// True once the head has been accepted and a body is still to come; a request without a body never
// asks for it.
bool HttpRequestParser::ExpectsContinue() const {
  if (phase_ == Phase::Head || phase_ == Phase::Done) return false;
  auto found = request_.headers.find("Expect");
  return found != request_.headers.end() && text::EqualsIgnoreCase(text::Trim(found->second), "100-continue");
}

// Meant for a complete request: it hands out whatever has been gathered and resets the parser for
// the next one on the connection.
HttpRequest HttpRequestParser::Take() {
  HttpRequest request = std::move(request_);
  Reset();
  return request;
}

// Takes nothing once the state is Complete or Failed. As an example, after a chunked head, "5",
// "hello", an empty line, "0" and an empty line pass through ChunkSize, ChunkData, ChunkEnd,
// ChunkSize and Trailers to Done.
std::size_t HttpRequestParser::Feed(std::string_view bytes) {
  std::size_t used = 0;
  while (state_ == State::Reading && used < bytes.size()) {
    started_ = true;
    auto rest = bytes.substr(used);
    switch (phase_) {
      case Phase::Head:
        used += FeedHead(rest);
        break;
      case Phase::Body:
      case Phase::ChunkData: {
        // The smaller of what is missing and what has arrived: with 10 bytes remaining and 25 at
        // hand, 10 are taken and 15 stay for the next phase or request.
        auto take = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, rest.size()));
        request_.body.append(rest.substr(0, take));
        remaining_ -= take;
        used += take;
        if (remaining_ == 0) phase_ = phase_ == Phase::Body ? Phase::Done : Phase::ChunkEnd;
        break;
      }
      case Phase::ChunkSize: {
        std::string line;
        if (!TakeLine(rest, used, line)) break;
        // An extension after a semicolon is ignored: "1A;name=x" gives "1A", a size of 26.
        auto digits = TrimWhitespace(std::string_view(line).substr(0, line.find(';')));
        // Fifteen hexadecimal digits are 60 bits, so std::stoull below can neither overflow nor
        // throw.
        if (digits.empty() || digits.size() > 15 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
          Fail(400, "A chunk size is not a hexadecimal number");
          break;
        }
        auto size = std::stoull(std::string(digits), nullptr, 16);
        // Comparing with the room left avoids a sum that could wrap. The subtraction cannot go
        // below zero, because every earlier chunk passed this same check before its data was
        // appended.
        if (size > limits_.maxBodyBytes - request_.body.size()) {
          Fail(413, "The body is too large");
          break;
        }
        remaining_ = size;
        phase_ = size == 0 ? Phase::Trailers : Phase::ChunkData;
        break;
      }
      case Phase::ChunkEnd: {
        std::string line;
        if (!TakeLine(rest, used, line)) break;
        if (!line.empty()) {
          Fail(400, "A chunk does not end where its size says");
          break;
        }
        phase_ = Phase::ChunkSize;
        break;
      }
      case Phase::Trailers: {
        std::string line;
        if (!TakeLine(rest, used, line)) break;
        // Trailers are counted and dropped, not added to the headers. The 2 stands for the line
        // ending, so even very short lines use up the limit.
        trailerBytes_ += line.size() + 2;
        if (trailerBytes_ > limits_.maxHeaderBytes) {
          Fail(431, "The trailers are too large");
          break;
        }
        if (line.empty()) phase_ = Phase::Done;
        break;
      }
      case Phase::Done:
        break;
    }
    if (state_ == State::Reading && phase_ == Phase::Done) state_ = State::Complete;
  }
  return used;
}

// Gathers one line across calls. False means that the line is unfinished, its start kept in line_,
// or that it was too long and the request has failed; either way the caller just leaves its case.
// `used` advances in both.
bool HttpRequestParser::TakeLine(std::string_view bytes, std::size_t& used, std::string& line) {
  auto end = bytes.find('\n');
  auto take = end == std::string_view::npos ? bytes.size() : end + 1;
  if (line_.size() + take > kMaxChunkLine) {
    used += take;
    Fail(phase_ == Phase::Trailers ? 431 : 400, "A line of the chunked body is too long");
    return false;
  }
  line_.append(bytes.substr(0, take));
  used += take;
  if (end == std::string_view::npos) return false;
  line_.pop_back();
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  line = std::move(line_);
  line_.clear();
  return true;
}

std::size_t HttpRequestParser::FeedHead(std::string_view bytes) {
  std::size_t used = 0;
  while (used < bytes.size()) {
    auto rest = bytes.substr(used);
    auto newline = rest.find('\n');
    auto take = newline == std::string_view::npos ? rest.size() : newline + 1;
    // Checked before appending, so head_ never grows beyond the limit, even when no newline ever
    // comes.
    if (head_.size() + take > limits_.maxHeaderBytes) {
      Fail(431, "The request line and headers are too large");
      return used + take;
    }
    head_.append(rest.substr(0, take));
    used += take;
    if (newline == std::string_view::npos) break;
    // Empty lines before the request line are skipped.
    if (head_ == "\n" || head_ == "\r\n") {
      head_.clear();
      continue;
    }
    const auto n = head_.size();
    // The head ends with an empty line, ended by LF or CRLF. Since each pass appends at most one
    // line, the bytes after it are left for the body.
    if ((n >= 2 && head_[n - 2] == '\n') || (n >= 3 && head_[n - 2] == '\r' && head_[n - 3] == '\n')) {
      ParseHead();
      return used;
    }
  }
  return used;
}

void HttpRequestParser::ParseHead() {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < head_.size();) {
    // Always finds a newline, since head_ ends with one. The views in `lines` point into head_,
    // which must stay unchanged while they are used.
    auto end = head_.find('\n', start);
    auto line = std::string_view(head_).substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.empty()) return Fail(400, "The request line is missing");

  const auto requestLine = lines.front();
  const auto firstSpace = requestLine.find(' ');
  const auto secondSpace = firstSpace == std::string_view::npos ? std::string_view::npos
                                                                : requestLine.find(' ', firstSpace + 1);
  // Exactly two spaces are allowed, so "GET /a b HTTP/1.1" is refused rather than guessed at.
  if (secondSpace == std::string_view::npos || requestLine.find(' ', secondSpace + 1) != std::string_view::npos) {
    return Fail(400, "The request line is not METHOD TARGET VERSION");
  }
  auto method = requestLine.substr(0, firstSpace);
  auto target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  auto version = requestLine.substr(secondSpace + 1);
  if (!IsToken(method) || method.size() > kMaxMethodLength) return Fail(400, "The method is not valid");
  if (target.empty() || target.front() != '/') return Fail(400, "The request target is not a path");
  for (unsigned char c : target) {
    if (c <= 0x20 || c >= 0x7f) return Fail(400, "The request target holds a character it may not");
  }
  if (version == "HTTP/1.1") {
    request_.minorVersion = 1;
  } else if (version == "HTTP/1.0") {
    request_.minorVersion = 0;
  } else {
    return Fail(version.starts_with("HTTP/") ? 505 : 400, "Only HTTP/1.0 and HTTP/1.1 are served");
  }
  request_.method = std::string(method);
  request_.target = std::string(target);

  int count = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    auto line = lines[i];
    if (line.empty() || line.front() == ' ' || line.front() == '\t') return Fail(400, "A header line is folded or empty");
    auto colon = line.find(':');
    // A space is no token character, so "Host : a" is refused too.
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) return Fail(400, "A header is malformed");
    if (++count > limits_.maxHeaders) return Fail(431, "Too many headers");
    auto name = std::string(line.substr(0, colon));
    auto value = TrimWhitespace(line.substr(colon + 1));
    if (!IsFieldValue(value)) return Fail(400, "A header value holds a control character");
    // emplace leaves the first value in place when the name is already there; the lines below then
    // join the values with a comma, except for lengths.
    auto [found, added] = request_.headers.emplace(name, std::string(value));
    if (added) continue;
    if (engine::HeaderNamesEqual(name, "Content-Length")) {
      // Compared as text: "5" twice is accepted, "5" and "05" are not.
      if (found->second != value) return Fail(400, "Two different body lengths");
      continue;
    }
    found->second += ", ";
    found->second += value;
  }

  auto connection = request_.headers.find("Connection");
  const auto connectionValue = connection == request_.headers.end() ? std::string_view() : std::string_view(connection->second);
  // HTTP/1.1 keeps the connection open unless told to close it; HTTP/1.0 closes it unless asked to
  // keep it.
  request_.keepAlive = request_.minorVersion == 1 ? !HasToken(connectionValue, "close")
                                                  : HasToken(connectionValue, "keep-alive");

  auto coding = request_.headers.find("Transfer-Encoding");
  auto length = request_.headers.find("Content-Length");
  if (coding != request_.headers.end()) {
    // With both headers it would be ambiguous where the body ends and the next request begins.
    if (length != request_.headers.end()) return Fail(400, "A body with both a length and chunks");
    // A repeated header was joined to "chunked, chunked" above and is therefore refused here.
    if (!text::EqualsIgnoreCase(text::Trim(coding->second), "chunked")) {
      return Fail(501, "Only the chunked transfer coding is served");
    }
    phase_ = Phase::ChunkSize;
    return;
  }
  if (length != request_.headers.end()) {
    auto bytes = ParseLength(length->second);
    if (bytes < 0) return Fail(400, "The body length is not a number");
    // The negative result had to be ruled out first, as the cast would turn -1 into a huge number.
    if (static_cast<unsigned long long>(bytes) > limits_.maxBodyBytes) return Fail(413, "The body is too large");
    remaining_ = static_cast<std::uint64_t>(bytes);
    phase_ = bytes == 0 ? Phase::Done : Phase::Body;
    if (phase_ == Phase::Done) state_ = State::Complete;
    return;
  }
  // With neither header there is no body, and whatever follows is the next request.
  phase_ = Phase::Done;
  state_ = State::Complete;
}

}  // namespace velmora::sample_backend
