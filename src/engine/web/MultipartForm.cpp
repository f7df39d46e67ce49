/*
 * Serializes the collected parts into one multipart/form-data body. AddField and AddFile only
 * store parts; Build picks a boundary, writes each part as delimiter line, headers, blank line and
 * raw bytes, and returns the body with a media type naming that same boundary. Build leaves the
 * form unchanged, so it can run again.
 */
#include "engine/web/MultipartForm.h"

#include <algorithm>
#include <random>
#include <string_view>

namespace engine {

namespace {

std::string QuoteParameter(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '"') {
      out += "%22";
    } else if (c == '\r') {
      out += "%0D";
    } else if (c == '\n') {
      out += "%0A";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Drops line breaks, so a content type of "a\r\nb" becomes "ab" and cannot start a header line of
// its own.
std::string HeaderValue(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

std::string RandomBoundary() {
  // One generator per thread, seeded once, so concurrent calls need no lock.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::uniform_int_distribution<int> pick(0, 61);
  std::string boundary = "----VelmoraFormBoundary";
  for (int i = 0; i < 24; ++i) boundary.push_back(kAlphabet[pick(generator)]);
  return boundary;
}

bool Contains(const std::vector<std::uint8_t>& data, const std::string& needle) {
  return std::search(data.begin(), data.end(), needle.begin(), needle.end()) != data.end();
}

void Append(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace

MultipartForm& MultipartForm::AddField(std::string name, std::string value) {
  parts_.push_back(Part{std::move(name), std::vector<std::uint8_t>(value.begin(), value.end()), false, {}, {}});
  return *this;
}

MultipartForm& MultipartForm::AddFile(std::string name, std::vector<std::uint8_t> data, std::string fileName,
                                      std::string contentType) {
  parts_.push_back(Part{std::move(name), std::move(data), true, std::move(fileName), std::move(contentType)});
  return *this;
}

UploadHandler MultipartForm::Build() const {
  std::string boundary;
  // Draws again while the boundary occurs in a part's data, since a reader would end the part
  // there; with no parts, the first draw is kept.
  do {
    boundary = RandomBoundary();
  } while (std::any_of(parts_.begin(), parts_.end(), [&](const Part& p) { return Contains(p.data, boundary); }));

  std::vector<std::uint8_t> body;
  for (const auto& part : parts_) {
    Append(body, "--" + boundary + "\r\n");
    Append(body, "Content-Disposition: form-data; name=\"" + QuoteParameter(part.name) + "\"");
    if (part.isFile) {
      Append(body, "; filename=\"" + QuoteParameter(part.fileName) + "\"\r\n");
      Append(body, "Content-Type: " + HeaderValue(part.contentType.empty() ? "application/octet-stream" : part.contentType) +
                       "\r\n");
    } else {
      Append(body, "\r\n");
    }
    Append(body, "\r\n");
    body.insert(body.end(), part.data.begin(), part.data.end());
    // This line break belongs to the delimiter that follows, not to the data, so the bytes arrive
    // unchanged even when they end in a line break.
    Append(body, "\r\n");
  }
  Append(body, "--" + boundary + "--\r\n");
  return UploadHandler(std::move(body), "multipart/form-data; boundary=" + boundary);
}

}  // namespace engine
