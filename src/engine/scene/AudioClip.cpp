/*
 * Keeps a sound as one flat buffer of interleaved floats, with the frame count stored beside it.
 * Both factories build the clip through the constructor, which validates the format, and then fill
 * in the buffer and count. Reads and writes turn a frame offset into a buffer index by multiplying
 * it by the channel count.
 */
#include "engine/scene/AudioClip.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency)
    : Object(std::move(name)), channels_(channels), frequency_(frequency) {
  if (channels < 1 || frequency < 1) throw std::invalid_argument("AudioClip: channels and frequency must be positive");
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::int64_t lengthSamples, int channels,
                                             int frequency) {
  if (lengthSamples < 1) throw std::invalid_argument("AudioClip::Create: the length must be positive");
  auto clip = std::make_shared<AudioClip>(std::move(name), channels, frequency);
  clip->frames_ = lengthSamples;
  clip->data_.assign(static_cast<std::size_t>(lengthSamples) * static_cast<std::size_t>(channels), 0.0f);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int frequency) {
  auto clip = std::make_shared<AudioClip>(std::move(name), channels, frequency);
  std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  // Drops a trailing partial frame: 7 values on 2 channels give 3 frames, so 6 values stay. The
  // constructor has already refused a channel count of 0, which the division above relies on.
  interleaved.resize(frames * static_cast<std::size_t>(channels));
  clip->frames_ = static_cast<std::int64_t>(frames);
  clip->data_ = std::move(interleaved);
  return clip;
}

std::size_t AudioClip::GetData(std::span<float> out, std::int64_t offsetSamples) const {
  if (IsDestroyed() || offsetSamples < 0 || offsetSamples >= frames_) return 0;
  std::size_t start = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
  // An offset below frames_ puts start inside the buffer, so this subtraction cannot wrap.
  std::size_t count = std::min(out.size(), data_.size() - start);
  std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(start), count, out.begin());
  return count;
}

bool AudioClip::SetData(std::span<const float> values, std::int64_t offsetSamples) {
  if (IsDestroyed() || offsetSamples < 0 || offsetSamples >= frames_) return false;
  std::size_t start = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
  std::size_t count = std::min(values.size(), data_.size() - start);
  std::copy_n(values.begin(), count, data_.begin() + static_cast<std::ptrdiff_t>(start));
  return true;
}

void AudioClip::DestroyNow() {
  // frames_ keeps its old value here, so GetData and SetData need their IsDestroyed test before
  // they index the emptied buffer.
  data_.clear();
  data_.shrink_to_fit();
  Object::DestroyNow();
}

}  // namespace engine
