/*
 * Joins the web request to the decoder: GetAudioClip attaches a handler, Complete decodes the
 * buffered body, and GetContent fetches the clip from the handler again.
 */
#include "engine/scene/AudioDownloadHandler.h"

#include "engine/core/Debug.h"
#include "engine/scene/content/ContentNames.h"

namespace engine {

AudioDownloadHandler::AudioDownloadHandler(AudioType type, std::string clipName)
    : type_(type), clipName_(std::move(clipName)) {}

bool AudioDownloadHandler::Complete(bool succeeded) {
  // Clears earlier results first, so a failed transfer leaves neither an old clip nor an old
  // error.
  clip_.reset();
  error_.clear();
  if (!succeeded) return true;
  std::string reason;
  clip_ = AudioDecoder::Decode(Data(), clipName_, type_, &reason);
  if (clip_) return true;
  error_ = "Cannot decode the downloaded audio: " + reason;
  Debug::LogWarning(error_);
  return false;
}

WebRequest AudioDownloadHandler::GetAudioClip(std::string url, AudioType type) {
  // The name must be taken before the next line moves the address away.
  auto name = content_names::StemOfUrl(url);
  auto request = WebRequest::Get(std::move(url));
  request.SetDownloadHandler(std::make_shared<AudioDownloadHandler>(type, std::move(name)));
  return request;
}

std::shared_ptr<AudioClip> AudioDownloadHandler::GetContent(const WebRequest& request) {
  auto* handler = dynamic_cast<AudioDownloadHandler*>(request.DownloadHandler());
  return handler ? handler->Clip() : nullptr;
}

}  // namespace engine
