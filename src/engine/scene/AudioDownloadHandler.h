#pragma once

#include <memory>
#include <string>

#include "engine/scene/AudioDecoder.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/WebRequest.h"

namespace engine {

// Receives a sound file over a web request and decodes it into an audio
// clip once the answer has arrived in full (WAV, Ogg Vorbis or MPEG audio,
// as AudioDecoder reads them):
//
//   auto request = engine::AudioDownloadHandler::GetAudioClip(url, engine::AudioType::Mpeg);
//   co_await request.SendAsync();
//   auto clip = engine::AudioDownloadHandler::GetContent(request);  // null unless it worked
//
// The audio type is the format the caller expects; the bytes' own signature
// wins when they have one. A body that is no sound ends the request as a
// data-processing error with the decoder's reason, logs a warning, and
// leaves the clip null.
class AudioDownloadHandler : public DownloadHandlerBuffer {
 public:
  explicit AudioDownloadHandler(AudioType type = AudioType::Unknown, std::string clipName = {});

  bool Complete(bool succeeded) override;
  std::string Error() const override { return error_; }

  // The decoded clip; null before completion and when decoding failed.
  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }

  // A GET request whose answer becomes a clip named after the address's
  // file name.
  static WebRequest GetAudioClip(std::string url, AudioType type);
  // The clip of a request made by GetAudioClip (or any request with this
  // handler); null when the request has another handler or failed.
  static std::shared_ptr<AudioClip> GetContent(const WebRequest& request);

 private:
  AudioType type_;
  std::string clipName_;
  std::shared_ptr<AudioClip> clip_;
  std::string error_;
};

}  // namespace engine
