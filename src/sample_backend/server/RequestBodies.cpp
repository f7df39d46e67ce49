/*
 * Unpacks gzip bodies and splits multipart form bodies, entirely in memory. Both functions treat
 * the body as untrusted in size and shape: unpacking stops at a byte limit, splitting at a part
 * limit, and a body that breaks the format yields no partial result. The two are independent and
 * keep no state between calls.
 */
#include "sample_backend/server/RequestBodies.h"

#include <zlib.h>

#include "engine/core/Text.h"

namespace velmora::sample_backend::bodies {
namespace {

namespace text = engine::text;

// The value of a `name=value` or `name="value"` parameter of a header value.
std::optional<std::string> Parameter(std::string_view value, std::string_view name) {
  // The whole name is compared, so looking for "name" does not match a "filename" parameter. The
  // first match wins.
  for (const auto& piece : text::Split(value, ';', text::SplitTrim | text::SplitRemoveEmpty)) {
    auto equals = piece.find('=');
    if (equals == std::string::npos || !text::EqualsIgnoreCase(text::Trim(piece.substr(0, equals)), name)) continue;
    auto found = text::Trim(piece.substr(equals + 1));
    // Quotes go only as a pair; a lone quote stays part of the value.
    if (found.size() >= 2 && found.front() == '"' && found.back() == '"') found = found.substr(1, found.size() - 2);
    return found;
  }
  return std::nullopt;
}

}  // namespace

DecodeResult InflateGzip(std::string_view body, std::size_t maxBytes, std::string& out) {
  out.clear();
  z_stream stream{};
  // 16 + the largest window: a gzip wrapper.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return DecodeResult::Malformed;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  stream.avail_in = static_cast<uInt>(body.size());
  char buffer[64 * 1024];
  int rc = Z_OK;
  auto result = DecodeResult::Done;
  while (rc != Z_STREAM_END) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    rc = inflate(&stream, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      result = DecodeResult::Malformed;
      break;
    }
    const auto produced = sizeof buffer - stream.avail_out;
    // Checked before the append, so `out` never grows past the limit. With maxBytes 100000, a
    // first full buffer of 65536 bytes fits, and a second would make 131072 and ends as TooLarge.
    if (out.size() + produced > maxBytes) {
      result = DecodeResult::TooLarge;
      break;
    }
    out.append(buffer, produced);
    if (rc == Z_OK && produced == 0 && stream.avail_in == 0) {
      result = DecodeResult::Malformed;  // the stream ends before its end
      break;
    }
  }
  // Bytes after the end of the gzip stream are refused too, so two gzip members in a row count as
  // malformed.
  if (result == DecodeResult::Done && stream.avail_in != 0) result = DecodeResult::Malformed;
  inflateEnd(&stream);
  if (result != DecodeResult::Done) out.clear();
  return result;
}

std::optional<std::vector<RouteRequest::Part>> ParseMultipart(std::string_view body, std::string_view contentType,
                                                              std::size_t maxParts) {
  auto boundary = Parameter(contentType, "boundary");
  if (!boundary || boundary->empty() || boundary->size() > 200) return std::nullopt;
  const std::string delimiter = "--" + *boundary;
  // The first delimiter opens the body (a preamble before it is allowed).
  std::size_t at = body.starts_with(delimiter) ? 0 : body.find("\r\n" + delimiter);
  if (at == std::string_view::npos) return std::nullopt;
  // `at` is moved just past the delimiter. A match found after a preamble also holds the line
  // break before it, hence two bytes more: for boundary "b" that is 5 instead of 3.
  at += body.starts_with(delimiter) ? delimiter.size() : delimiter.size() + 2;
  std::vector<RouteRequest::Part> parts;
  const std::string next = "\r\n" + delimiter;
  while (true) {
    auto rest = body.substr(at);
    if (rest.starts_with("--")) return parts;  // the closing delimiter
    if (!rest.starts_with("\r\n")) return std::nullopt;
    at += 2;
    auto headEnd = body.find("\r\n\r\n", at);
    if (headEnd == std::string_view::npos) return std::nullopt;
    auto end = body.find(next, headEnd + 4);
    // The limit is tested when one more part has been found, so exactly maxParts parts are
    // accepted.
    if (end == std::string_view::npos || parts.size() >= maxParts) return std::nullopt;
    RouteRequest::Part part;
    for (const auto& line : text::Split(body.substr(at, headEnd - at), "\r\n")) {
      auto colon = line.find(':');
      if (colon == std::string::npos || !text::EqualsIgnoreCase(text::Trim(line.substr(0, colon)), "Content-Disposition")) {
        continue;
      }
      auto value = line.substr(colon + 1);
      part.name = Parameter(value, "name").value_or("");
      part.fileName = Parameter(value, "filename").value_or("");
    }
    // The line break before the next delimiter belongs to the delimiter, not to the content. With
    // headEnd 50 and end 60 the content is the 6 bytes from 54; an empty part gives length 0.
    part.content = std::string(body.substr(headEnd + 4, end - headEnd - 4));
    parts.push_back(std::move(part));
    at = end + next.size();
  }
}

}  // namespace velmora::sample_backend::bodies
