#include "engine/scene/AudioSystem.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/scene/AudioSource.h"

namespace engine {

namespace {

struct AudioState {
  std::vector<std::weak_ptr<AudioSource>> sources;
  std::vector<AudioVoice> voices;
};

AudioState& State();

std::shared_ptr<IAudioOutput>& OutputSlot() {
  static std::shared_ptr<IAudioOutput> output;
  return output;
}

}  // namespace

// Friend of AudioSource: advances every registered source by one frame.
class AudioSystemFrame {
 public:
  static void Run() {
    auto& state = State();
    double seconds = Runtime::Current().UnscaledDeltaTime();
    state.voices.clear();
    // Copy: a source may be registered while the list is walked.
    auto sources = state.sources;
    state.sources.clear();
    for (auto& weak : sources) {
      auto source = weak.lock();
      if (!source) continue;
      AudioVoice voice;
      if (source->Advance(seconds, voice)) state.voices.push_back(std::move(voice));
      if (source->playing_ && !source->IsDestroyed()) {
        state.sources.push_back(source);
      } else {
        source->registered_ = false;
      }
    }
    if (auto output = OutputSlot()) output->Mix(state.voices, seconds);
    state.voices.clear();
  }
};

namespace {

// The current runtime's sources; the first use under a runtime hooks its
// Input phase.
AudioState& State() {
  return RuntimeLocal<AudioState>::Get(FramePhase::Input, [](AudioState&) { AudioSystemFrame::Run(); });
}

}  // namespace

void AudioSystem::SetOutput(std::shared_ptr<IAudioOutput> output) {
  State();
  OutputSlot() = std::move(output);
}

std::shared_ptr<IAudioOutput> AudioSystem::Output() { return OutputSlot(); }

std::size_t AudioSystem::ActiveSourceCount() {
  std::size_t count = 0;
  for (const auto& weak : State().sources) {
    auto source = weak.lock();
    if (source && (source->IsPlaying() || source->IsPaused())) ++count;
  }
  return count;
}

void AudioSystem::Register(AudioSource& source) {
  auto& state = State();
  if (source.registered_) {
    // Still listed unless the list was started afresh by a new runtime.
    for (const auto& weak : state.sources) {
      if (weak.lock().get() == &source) return;
    }
  }
  source.registered_ = true;
  state.sources.push_back(SharedFrom(&source));
}

}  // namespace engine
