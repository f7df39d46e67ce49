/*
 * Plays one narration clip at a time through an audio source of its own. LoadAsync turns the
 * narration text and the chosen language into an address and looks for a clip in the content
 * system and the resources folder. Play starts a loop that reports progress on each tick and
 * raises the completed event at the end of the clip. Pause, Stop, a new load and disposal cancel
 * that loop, and the paused flag tells a wanted silence from playback that broke off.
 */
#include "learning/NarrationPlayer.h"

#include <algorithm>
#include <stdexcept>

#include "app/settings/SettingsRecord.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/scene/AudioDecoder.h"

namespace velmora::learning {

namespace text = engine::text;

NarrationPlayer::NarrationPlayer(std::shared_ptr<IAssetLoader> assets, std::shared_ptr<ISettingsService> settings,
                                 std::shared_ptr<engine::AudioSource> templateSource, std::shared_ptr<ILogService> log)
    : log_(std::move(log)), assets_(std::move(assets)), settings_(std::move(settings)) {
  // The template is needed only here: its mixer group, volume and spatial settings are copied, and
  // playback never touches the template itself.
  if (!templateSource) throw std::invalid_argument("templateSource");
  audioObject_ = engine::GameObject::Create(std::string(kAudioObjectName));
  source_ = audioObject_->AddComponent<engine::AudioSource>();
  source_->SetPlayOnAwake(false);
  source_->SetLoop(false);
  source_->SetOutputAudioMixerGroup(templateSource->OutputAudioMixerGroup());
  source_->SetVolume(templateSource->Volume());
  source_->SetSpatialBlend(templateSource->SpatialBlend());
  source_->SetRolloffMode(templateSource->RolloffMode());
  source_->SetMinDistance(templateSource->MinDistance());
  source_->SetMaxDistance(templateSource->MaxDistance());
}

NarrationPlayer::~NarrationPlayer() { Dispose(); }

void NarrationPlayer::Dispose() {
  // The loop is cancelled first, because it works on the source that goes away with the audio
  // object.
  CancelPlaybackLoop();
  if (engine::IsAlive(audioObject_)) engine::Object::Destroy(audioObject_);
  audioObject_.reset();
}

LessonTime NarrationPlayer::Duration() const { return clip_ ? LessonTime(clip_->LengthSeconds()) : LessonTime(0); }

LessonTime NarrationPlayer::Position() const {
  if (!clip_) return LessonTime(0);
  return LessonTime(std::clamp(source_->TimeSeconds(), 0.0, clip_->LengthSeconds()));
}

bool NarrationPlayer::IsPlaying() const { return source_ && source_->IsPlaying(); }

// The trimmed text, the separator and the lower-case language code make the address, so " intro "
// with the language "EN" gives "intro", the separator and "en". A blank or not yet chosen language
// falls back to the default one.
std::string NarrationPlayer::NarrationClipAddress(std::string_view narrationText) const {
  std::string language = settings_ ? text::ToLower(text::Trim(settings_->GetLanguageCode())) : std::string();
  if (text::IsBlank(language) || language == LanguageCodes::NotChosen) language = std::string(LanguageCodes::Default);
  return text::Trim(narrationText) + std::string(kSeparator) + language;
}

void NarrationPlayer::StopSource() {
  // A paused source is not playing but still holds a position above 0, so it has to be stopped
  // too.
  if (source_->IsPlaying() || source_->TimeSeconds() > 0) source_->Stop();
  source_->SetTime(0);
}

engine::Task<bool> NarrationPlayer::LoadAsync(std::string narrationText, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (text::IsBlank(narrationText)) co_return false;
  std::string address = NarrationClipAddress(narrationText);
  // Loading the same address again keeps the clip and its position and only repeats the progress
  // report, so listeners that have just subscribed get the current state.
  if (address == clipAddress_ && clip_) {
    ReportNarrationProgress();
    co_return true;
  }
  // The old narration is silenced before the wait, so it is not heard while the next clip loads.
  CancelPlaybackLoop();
  StopSource();
  ReportNarrationProgress();

  clip_ = co_await LoadClipAsync(address, token);
  if (token.IsCancellationRequested()) co_return false;
  if (!clip_) {
    if (log_) log_->Warning("Narration clip not found for '" + narrationText + "' at " + address);
    co_return false;
  }
  clipAddress_ = address;
  source_->SetClip(clip_);
  source_->SetTime(0);
  ReportNarrationProgress();
  co_return true;
}

engine::Task<std::shared_ptr<engine::AudioClip>> NarrationPlayer::LoadClipAsync(std::string address,
                                                                                engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  // Both places are tried for one name before the next suffix, so the plain address wins wherever
  // it is found. A clip that is nowhere costs six lookups: three names in two places.
  for (const std::string& candidate :
       {address, address + std::string(kFirstSuffix), address + std::string(kSecondSuffix)}) {
    if (auto clip = co_await LoadClipFromContentAsync(candidate, token)) co_return clip;
    if (auto clip = LoadClipFromResources(candidate)) co_return clip;
  }
  co_return nullptr;
}

engine::Task<std::shared_ptr<engine::AudioClip>> NarrationPlayer::LoadClipFromContentAsync(
    std::string key, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (!assets_) co_return nullptr;
  try {
    co_return co_await assets_->LoadAsync(key, token);
  } catch (const engine::OperationCanceledException&) {
    // Cancellation must end the whole search. Any other failure is logged and gives null, so the
    // caller goes on to the resources folder.
    throw;
  } catch (const std::exception& error) {
    if (log_) log_->Warning("Narration clip " + key + " is not in the content system: " + error.what());
  }
  co_return nullptr;
}

std::shared_ptr<engine::AudioClip> NarrationPlayer::LoadClipFromResources(const std::string& key) const {
  std::string path = std::string(kResourceFolder) + key;
  // The key comes from the caller's text, so the path is checked before a file is looked up.
  if (!engine::Resources::IsSafePath(path)) return nullptr;
  auto file = engine::Resources::Locate(path, {".ogg", ".wav"});
  if (!file) return nullptr;
  std::string error;
  auto clip = engine::AudioDecoder::DecodeFile(*file, &error);
  if (!clip && log_) log_->Warning("Narration clip " + file->string() + " does not decode: " + error);
  return clip;
}

void NarrationPlayer::Play() {
  if (!clip_) return;
  if (source_->Clip() != clip_) source_->SetClip(clip_);
  // Cleared before the loop starts, because the loop ends at once when the source is silent and
  // the flag is set.
  paused_ = false;
  if (source_->IsPaused()) {
    source_->UnPause();
  } else {
    source_->Play();
  }
  StartPlaybackLoop();
}

void NarrationPlayer::StartPlaybackLoop() {
  // At most one loop is registered at a time. A second one would report each tick twice and could
  // raise the completed event twice.
  CancelPlaybackLoop();
  if (!clip_) return;
  loopCancellation_ = std::make_unique<engine::CancellationTokenSource>();
  NarrationPlaybackLoop(loopCancellation_->Token()).Forget();
}

engine::Task<void> NarrationPlayer::NarrationPlaybackLoop(engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  try {
    while (!token.IsCancellationRequested() && clip_) {
      ReportNarrationProgress();
      if (source_->IsPlaying()) {
        co_await engine::DelaySeconds(kTickSeconds, token);
        continue;
      }
      // A silent source has three possible reasons: the clip has ended, it was paused, or the
      // audio broke off. Only the last one restarts it, and the short wait lets the restart take
      // hold before the next look.
      if (IsNarrationFinished() || paused_) break;
      // The audio stopped before its end without a pause: go on at once.
      source_->Play();
      co_await engine::Delay(kRestartCheckMs, token);
    }
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  // A cancelled loop never raises the completed event, so Pause, Stop or a new load do not count
  // as finishing. The last progress report goes out before the event.
  if (!token.IsCancellationRequested() && IsNarrationFinished()) {
    ReportNarrationProgress();
    completed_.Invoke();
  }
}

void NarrationPlayer::CancelPlaybackLoop() {
  // The member is emptied before the cancel, so code that resumes during the cancel finds no loop
  // registered.
  auto running = std::move(loopCancellation_);
  if (running) running->Cancel();
}

void NarrationPlayer::Pause() {
  if (source_->IsPlaying()) source_->Pause();
  paused_ = true;
  CancelPlaybackLoop();
  ReportNarrationProgress();
}

// Times outside the clip are clamped: 90 s in a 60 s clip goes to 60. Seeking neither starts nor
// stops playback, and without a clip it does nothing.
void NarrationPlayer::Seek(LessonTime time) {
  if (!clip_) return;
  float seconds = static_cast<float>(time.count());
  seconds = std::clamp(seconds, 0.0f, clip_->Length());
  source_->SetTime(seconds);
  ReportNarrationProgress();
}

void NarrationPlayer::Stop() {
  paused_ = true;
  CancelPlaybackLoop();
  StopSource();
  ReportNarrationProgress();
}

// At 15 s of a 60 s clip listeners get 15 elapsed, 45 remaining and the fraction 0.25. The lower
// bound on the length keeps the division valid for an empty clip.
void NarrationPlayer::ReportNarrationProgress() {
  if (!clip_) return;
  double length = std::max(0.001, clip_->LengthSeconds());
  double elapsed = std::max(0.0, source_->TimeSeconds());
  double remaining = std::max(0.0, length - elapsed);
  float fraction = static_cast<float>(std::clamp(elapsed / length, 0.0, 1.0));
  progressChanged_.Invoke(LessonTime(elapsed), LessonTime(remaining), fraction);
}

bool NarrationPlayer::IsNarrationFinished() const {
  if (!clip_ || source_->IsPlaying()) return false;
  // The tolerance lets a source that halts just short of the end count as finished. Otherwise the
  // loop would start it again.
  return source_->TimeSeconds() >= clip_->LengthSeconds() - kEndTolerance;
}

}  // namespace velmora::learning
