/*
 * Turns content into bytes with a media type: Raw moves its buffer in, Text copies the characters
 * unconverted, Json goes through Text, and Form leaves both to the form's Build.
 */
#include "engine/web/UploadHandler.h"

#include "engine/web/MultipartForm.h"

namespace engine {

UploadHandler UploadHandler::Raw(std::vector<std::uint8_t> data, std::string contentType) {
  return UploadHandler(std::move(data), std::move(contentType));
}

UploadHandler UploadHandler::Text(std::string_view text, std::string contentType) {
  return UploadHandler(std::vector<std::uint8_t>(text.begin(), text.end()), std::move(contentType));
}

UploadHandler UploadHandler::Json(std::string_view json) { return Text(json, "application/json"); }

UploadHandler UploadHandler::Form(const MultipartForm& form) { return form.Build(); }

}  // namespace engine
