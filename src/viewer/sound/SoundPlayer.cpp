/*
 * Turns a request for an object into a detached sequence that loads its clips and plays them one
 * by one on a single audio source. Each accepted request first stops the running sequence and then
 * gets its own cancellation source, whose token the sequence checks after its waits. The settings
 * hold a bit mask of sound kinds, which serves requests that name no kinds.
 */
#include "viewer/sound/SoundPlayer.h"

#include <exception>
#include <string>

#include "engine/core/OperationCanceledException.h"
#include "engine/core/Task.h"
#include "engine/core/TextNumber.h"

namespace velmora {

SoundPlayer::SoundPlayer(std::shared_ptr<ISettingsService> settings, std::shared_ptr<IStructureNameResolver> clipLoader,
                         std::shared_ptr<engine::AudioSource> audioSource, std::shared_ptr<ILogService> log)
    : settings_(std::move(settings)),
      clipLoader_(std::move(clipLoader)),
      audioSource_(std::move(audioSource)),
      log_(std::move(log)),
      cancellation_(std::in_place) {}

SoundPlayer::~SoundPlayer() {
  if (cancellation_) cancellation_->Cancel();
}

engine::Task<void> SoundPlayer::ToggleKindAsync(int kind) {
  auto self = engine::KeepAlive(this);
  // XOR flips just the bits of kind: mask 5 with kind 4 becomes 1, and the same call again gives
  // 5.
  settings_->SetSoundKindMask(settings_->GetSoundKindMask() ^ kind);
  co_await settings_->SaveSettingsAsync();
}

void SoundPlayer::Play(const std::shared_ptr<engine::Object>& target) { Play(target, settings_->GetSoundKindMask()); }

void SoundPlayer::Play(const std::shared_ptr<engine::Object>& target, int kinds) {
  auto structure = std::dynamic_pointer_cast<engine::GameObject>(target);
  // A target that is not a live game object, or an empty mask, leaves the running sequence
  // playing, because the return comes before Stop.
  if (!engine::IsAlive(structure) || kinds == 0) return;
  Stop();
  cancellation_.emplace();
  PlaySequenceAsync(std::move(structure), kinds, cancellation_->Token()).Forget();
}

void SoundPlayer::Stop() {
  // Cancelled before the audio stops, so the old sequence never starts it again.
  if (auto running = std::exchange(cancellation_, std::nullopt)) {
    running->Cancel();
    running->Dispose();
  }
  if (engine::IsAlive(audioSource_) && audioSource_->IsPlaying()) audioSource_->Stop();
}

// Every bit of kind has to be in the mask: with mask 5, kind 4 passes, but kind 6 leaves 4 and
// fails.
bool SoundPlayer::IsKindEnabled(int kind) { return kind == (kind & settings_->GetSoundKindMask()); }

engine::Task<void> SoundPlayer::PlaySequenceAsync(std::shared_ptr<engine::GameObject> target, int kinds,
                                                  engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  std::string name = target->GetName();
  try {
    log_->Info("Playing the sounds of " + name + " (kinds " + std::to_string(kinds) + ", allowed " +
               std::to_string(settings_->GetSoundKindMask()) + ")");
    auto clips = co_await clipLoader_->LoadStructureClipsAsync(target, kinds, token);
    if (token.IsCancellationRequested()) co_return;
    log_->Info(std::to_string(clips.size()) + " sounds found for " + name);
    for (const auto& clip : clips) {
      if (token.IsCancellationRequested() || !engine::IsAlive(clip) || !engine::IsAlive(audioSource_)) co_return;
      log_->Info("Playing " + clip->GetName() + " (" + engine::text::ToFixed(clip->Length(), 2) + " s)");
      audioSource_->SetClip(clip);
      audioSource_->Play();
      // Waits here until the source falls silent or a cancel arrives; without this the next clip
      // would replace the current one at once.
      while (engine::IsAlive(audioSource_) && audioSource_->IsPlaying() && !token.IsCancellationRequested()) {
        co_await engine::Yield();
      }
      if (token.IsCancellationRequested()) co_return;
    }
  } catch (const engine::OperationCanceledException&) {
    // A newer request took over.
  } catch (const std::exception& e) {
    log_->Error("The sounds of " + name + " could not be played: " + e.what());
  }
}

}  // namespace velmora
