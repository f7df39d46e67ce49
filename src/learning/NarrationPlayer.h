#pragma once

#include <memory>
#include <string>

#include "app/logging/ILogService.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/scene/AudioSource.h"
#include "learning/INarrationPlayer.h"
#include "scene/assets/IAssetLoader.h"

namespace velmora::learning {

// The narration audio player. A narration text's clip address is the text
// trimmed, '_' and the content language (e.g. "bone-1_en"); the clip is
// looked for under the address and under the address with "_voice" and
// "_tts", each first in the content system and then among the built-in
// clips (`narration/<key>` below the assets or the generated content, Ogg
// or WAV). It plays on an audio source of its own, set up like the template
// source, and reports progress every 0.25 s while playing.
class NarrationPlayer final : public INarrationPlayer, public std::enable_shared_from_this<NarrationPlayer> {
 public:
  static constexpr std::string_view kSeparator = "_";
  static constexpr std::string_view kFirstSuffix = "_voice";
  static constexpr std::string_view kSecondSuffix = "_tts";
  static constexpr std::string_view kResourceFolder = "narration/";
  static constexpr std::string_view kAudioObjectName = "Narration Audio";
  static constexpr double kTickSeconds = 0.25;
  static constexpr int kRestartCheckMs = 100;
  static constexpr double kEndTolerance = 0.05;

  using Deps = engine::Inject<IAssetLoader, ISettingsService, engine::InjectArg<std::shared_ptr<engine::AudioSource>>,
                              ILogService>;
  // Throws std::invalid_argument without a template source.
  NarrationPlayer(std::shared_ptr<IAssetLoader> assets, std::shared_ptr<ISettingsService> settings,
                  std::shared_ptr<engine::AudioSource> templateSource, std::shared_ptr<ILogService> log);
  ~NarrationPlayer() override;

  engine::Event<LessonTime, LessonTime, float>& ProgressChanged() override { return progressChanged_; }
  engine::Event<>& Completed() override { return completed_; }
  LessonTime Duration() const override;
  LessonTime Position() const override;
  bool IsLoaded() const override { return clip_ != nullptr; }
  bool IsPlaying() const override;
  engine::Task<bool> LoadAsync(std::string narrationText, engine::CancellationToken token) override;
  void Play() override;
  void Pause() override;
  void Seek(LessonTime time) override;
  void Stop() override;
  void Dispose();

  // The clip address of a narration text in the current language.
  std::string NarrationClipAddress(std::string_view text) const;
  const std::shared_ptr<engine::AudioSource>& Source() const { return source_; }

 private:
  engine::Task<std::shared_ptr<engine::AudioClip>> LoadClipAsync(std::string address, engine::CancellationToken token);
  engine::Task<std::shared_ptr<engine::AudioClip>> LoadClipFromContentAsync(std::string key,
                                                                             engine::CancellationToken token);
  std::shared_ptr<engine::AudioClip> LoadClipFromResources(const std::string& key) const;
  engine::Task<void> NarrationPlaybackLoop(engine::CancellationToken token);
  void StartPlaybackLoop();
  void CancelPlaybackLoop();
  void StopSource();
  void ReportNarrationProgress();
  bool IsNarrationFinished() const;

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<IAssetLoader> assets_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<engine::GameObject> audioObject_;
  std::shared_ptr<engine::AudioSource> source_;
  std::unique_ptr<engine::CancellationTokenSource> loopCancellation_;
  std::shared_ptr<engine::AudioClip> clip_;
  std::string clipAddress_;
  bool paused_ = false;
  engine::Event<LessonTime, LessonTime, float> progressChanged_;
  engine::Event<> completed_;
};

}  // namespace velmora::learning
