#include "engine/desktop/SdlAudioOutput.h"

#include "engine/desktop/SdlLibrary.h"

namespace engine {

namespace {

constexpr double kPreRollSeconds = 0.05;
constexpr double kLowWaterSeconds = 0.02;
constexpr double kHighWaterSeconds = 0.25;
constexpr std::size_t kBytesPerFrame = 2 * sizeof(float);

}  // namespace

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
  std::shared_ptr<SdlAudioOutput> output(new SdlAudioOutput());
  // Like the video system, SDL's audio system stays up once it started (its
  // drivers' libraries stay loaded).
  static bool audioReady = false;
  if (!audioReady) {
    if (!SdlLibrary::Load(error)) return output;
    if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("no sound system: ") + Sdl().GetError();
      return output;
    }
    audioReady = true;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  // SDL converts to whatever the device takes.
  output->device_ = Sdl().OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (output->device_ == 0) {
    error = std::string("no sound device: ") + Sdl().GetError();
    return output;
  }
  Sdl().PauseAudioDevice(output->device_, 0);
  return output;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_) Sdl().CloseAudioDevice(device_);
}

double SdlAudioOutput::QueuedSeconds() const {
  if (!device_) return 0.0;
  return static_cast<double>(Sdl().GetQueuedAudioSize(device_)) / kBytesPerFrame / kRate;
}

void SdlAudioOutput::Mix(std::span<const AudioVoice> voices, double frameSeconds) {
  // The mixer runs even without a device so that its timing stays the same.
  mixer_.Mix(voices, frameSeconds, buffer_);
  if (!device_ || voices.empty()) return;
  double queued = QueuedSeconds();
  if (queued + static_cast<double>(buffer_.size() / 2) / kRate > kHighWaterSeconds) return;
  if (queued < kLowWaterSeconds) {
    std::vector<float> silence(static_cast<std::size_t>((kPreRollSeconds - queued) * kRate) * 2, 0.0f);
    Sdl().QueueAudio(device_, silence.data(), static_cast<Uint32>(silence.size() * sizeof(float)));
  }
  Sdl().QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

}  // namespace engine
