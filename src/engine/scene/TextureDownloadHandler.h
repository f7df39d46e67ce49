#pragma once

#include <memory>
#include <string>

#include "engine/scene/ImageCodec.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/WebRequest.h"

namespace engine {

// Receives an image over a web request and decodes it into a texture once
// the answer has arrived in full (PNG or JPEG, as ImageCodec reads them):
//
//   auto request = engine::TextureDownloadHandler::GetTexture(url, /*nonReadable=*/true);
//   co_await request.SendAsync();
//   auto texture = engine::TextureDownloadHandler::GetContent(request);  // null unless it worked
//
// A body that is no image ends the request as a data-processing error with
// the decoder's reason, logs a warning, and leaves the texture null. The raw
// bytes stay readable through Data().
class TextureDownloadHandler : public DownloadHandlerBuffer {
 public:
  explicit TextureDownloadHandler(ImageDecodeOptions options = {});

  bool Complete(bool succeeded) override;
  std::string Error() const override { return error_; }

  // The decoded texture; null before completion and when decoding failed.
  const std::shared_ptr<Texture2D>& Texture() const { return texture_; }

  // A GET request whose answer becomes a texture named after the address's
  // file name; nonReadable records the texture as not readable by code.
  static WebRequest GetTexture(std::string url, bool nonReadable = false);
  // The texture of a request made by GetTexture (or any request with this
  // handler); null when the request has another handler or failed.
  static std::shared_ptr<Texture2D> GetContent(const WebRequest& request);

 private:
  ImageDecodeOptions options_;
  std::shared_ptr<Texture2D> texture_;
  std::string error_;
};

}  // namespace engine
