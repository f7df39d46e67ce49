/*
 * Declares the state behind the package switches: the sound player that knows which kinds are on,
 * the settings that give the language, and the events through which listeners follow a switch. One
 * task tracks the running switch and one token source cancels it, so the two belong together.
 * Sharing from this lets a running switch hold its own manager.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/logging/ILogService.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Container.h"
#include "engine/core/Task.h"
#include "scene/packages/IContentPackages.h"
#include "scene/services/ISoundPlayer.h"

namespace velmora {

// The sound packages are content keys of the content-language:
// "voice_names_<code>" (kind 1) and "voice_info_<code>" (kind 2). A pack is
// on when its sound kind is on in the sound-kind mask.
class ContentPackageManager : public IContentPackages, public std::enable_shared_from_this<ContentPackageManager> {
 public:
  static constexpr std::string_view kPackAPrefix = "voice_names_";
  static constexpr std::string_view kPackBPrefix = "voice_info_";

  using Deps = engine::Inject<ISoundPlayer, ISettingsService, ILogService>;
  ContentPackageManager(std::shared_ptr<ISoundPlayer> sounds, std::shared_ptr<ISettingsService> settings,
                        std::shared_ptr<ILogService> log);
  ~ContentPackageManager() override;

  bool OnObjectSelected(const std::shared_ptr<engine::GameObject>& object) override;
  void DownloadPackA() override;
  void DownloadPackB() override;
  // Changes no pack; it sends the current flags out again so that listeners can catch up.
  void Refresh() override { RaiseFlags(); }
  void Stop() override;
  void RaiseFlags() override;

  engine::Event<const PackageFlags&>& FlagsChanged() override { return flagsChanged_; }
  engine::Event<>& DownloadFailed() override { return downloadFailed_; }
  engine::Event<>& PackageUnavailable() override { return packageUnavailable_; }
  engine::Event<>& DownloadStarted() override { return downloadStarted_; }
  engine::Event<const PackageProgress&>& DownloadProgress() override { return downloadProgress_; }
  engine::Event<>& DownloadFinished() override { return downloadFinished_; }

  // The running pack switch, if any (for callers that wait for it).
  engine::Task<void> Running() const { return running_; }
  // Built from the settings at each call, so the key follows the content language in force when a
  // switch starts.
  std::string PackageKey(int kind);

 private:
  void Switch(int kind);
  engine::Task<void> SwitchAsync(int kind, engine::CancellationToken token);

  std::shared_ptr<ISoundPlayer> sounds_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<ILogService> log_;
  // Weak, so that remembering a selection does not keep a removed structure in memory. It has to
  // be locked and checked before use.
  std::weak_ptr<engine::GameObject> lastSelected_;
  // Stop replaces this source, so a token is taken from it when a switch starts and not earlier.
  engine::CancellationTokenSource cancel_;
  // Stays set after the switch has ended; a new switch may start when it is invalid or completed.
  engine::Task<void> running_;
  engine::Event<const PackageFlags&> flagsChanged_;
  engine::Event<> downloadFailed_;
  engine::Event<> packageUnavailable_;
  engine::Event<> downloadStarted_;
  engine::Event<const PackageProgress&> downloadProgress_;
  engine::Event<> downloadFinished_;
};

}  // namespace velmora
