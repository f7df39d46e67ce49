#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/web/UploadHandler.h"

namespace engine {

// A multipart/form-data body: text fields and file parts, in the order they
// were added. Names and file names are written as browsers do: a quotation
// mark becomes %22 and line breaks %0D / %0A, so no value can break out of
// its part header.
class MultipartForm {
 public:
  MultipartForm& AddField(std::string name, std::string value);
  MultipartForm& AddFile(std::string name, std::vector<std::uint8_t> data, std::string fileName,
                         std::string contentType = "application/octet-stream");

  // The body with a fresh random boundary that occurs in no part, and the
  // media type "multipart/form-data; boundary=...".
  UploadHandler Build() const;

  std::size_t PartCount() const { return parts_.size(); }

 private:
  struct Part {
    std::string name;
    std::vector<std::uint8_t> data;
    bool isFile = false;
    std::string fileName;
    std::string contentType;
  };
  std::vector<Part> parts_;
};

}  // namespace engine
