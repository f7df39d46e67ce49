#pragma once

#include <memory>
#include <optional>

#include "app/logging/ILogService.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/scene/AudioSource.h"
#include "scene/names/IStructureNameResolver.h"
#include "scene/services/ISoundPlayer.h"

namespace velmora {

// Plays the recorded sounds of a structure on one audio source, one clip
// after another, one sequence at a time: a new request (or Stop) cancels the
// running sequence before it touches the audio source again. A failure inside
// a sequence ends it and is logged as an error.
class SoundPlayer : public ISoundPlayer, public std::enable_shared_from_this<SoundPlayer> {
 public:
  using Deps = engine::Inject<ISettingsService, IStructureNameResolver,
                              engine::InjectArg<std::shared_ptr<engine::AudioSource>>, ILogService>;
  SoundPlayer(std::shared_ptr<ISettingsService> settings, std::shared_ptr<IStructureNameResolver> clipLoader,
              std::shared_ptr<engine::AudioSource> audioSource, std::shared_ptr<ILogService> log);
  ~SoundPlayer() override;

  engine::Task<void> ToggleKindAsync(int kind) override;
  void Play(const std::shared_ptr<engine::Object>& target) override;
  void Play(const std::shared_ptr<engine::Object>& target, int kinds) override;
  void Stop() override;
  bool IsKindEnabled(int kind) override;

 private:
  engine::Task<void> PlaySequenceAsync(std::shared_ptr<engine::GameObject> target, int kinds,
                                       engine::CancellationToken token);

  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<IStructureNameResolver> clipLoader_;
  std::shared_ptr<engine::AudioSource> audioSource_;
  std::shared_ptr<ILogService> log_;
  std::optional<engine::CancellationTokenSource> cancellation_;
};

}  // namespace velmora
