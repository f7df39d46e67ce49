/*
 * Turns a downloaded body into a texture. GetTexture builds the request with this handler
 * attached, Complete decodes the buffered bytes, and GetContent finds the handler again through
 * the request.
 */
#include "engine/scene/TextureDownloadHandler.h"

#include "engine/core/Debug.h"
#include "engine/scene/content/ContentNames.h"

namespace engine {

TextureDownloadHandler::TextureDownloadHandler(ImageDecodeOptions options) : options_(std::move(options)) {}

bool TextureDownloadHandler::Complete(bool succeeded) {
  texture_.reset();
  error_.clear();
  // A failed transfer is not decoded and adds no error of its own; the texture just stays null.
  if (!succeeded) return true;
  std::string reason;
  texture_ = ImageCodec::Decode(Data(), options_, &reason);
  if (texture_) return true;
  error_ = "Cannot decode the downloaded image: " + reason;
  Debug::LogWarning(error_);
  return false;
}

WebRequest TextureDownloadHandler::GetTexture(std::string url, bool nonReadable) {
  ImageDecodeOptions options;
  // The name has to be taken before the address is moved into the request below.
  options.name = content_names::StemOfUrl(url);
  options.markNonReadable = nonReadable;
  auto request = WebRequest::Get(std::move(url));
  request.SetDownloadHandler(std::make_shared<TextureDownloadHandler>(std::move(options)));
  return request;
}

std::shared_ptr<Texture2D> TextureDownloadHandler::GetContent(const WebRequest& request) {
  // The cast also gives null for a request without a handler.
  auto* handler = dynamic_cast<TextureDownloadHandler*>(request.DownloadHandler());
  return handler ? handler->Texture() : nullptr;
}

}  // namespace engine
