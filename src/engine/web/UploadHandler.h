#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MultipartForm;

// The body a web request sends, with its media type. The request's own
// Content-Type header, when set, wins over the handler's type.
class UploadHandler {
 public:
  UploadHandler() = default;
  UploadHandler(std::vector<std::uint8_t> data, std::string contentType)
      : data_(std::move(data)), contentType_(std::move(contentType)) {}

  static UploadHandler Raw(std::vector<std::uint8_t> data, std::string contentType = "application/octet-stream");
  static UploadHandler Text(std::string_view text, std::string contentType = "text/plain; charset=utf-8");
  // JSON text, sent as UTF-8 without a byte-order mark.
  static UploadHandler Json(std::string_view json);
  static UploadHandler Form(const MultipartForm& form);

  const std::vector<std::uint8_t>& Data() const { return data_; }
  const std::string& ContentType() const { return contentType_; }

 private:
  std::vector<std::uint8_t> data_;
  std::string contentType_ = "application/octet-stream";
};

}  // namespace engine
