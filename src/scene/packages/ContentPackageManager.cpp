/*
 * Switches two sound packages on and off and plays the sounds of a selected structure. Both pack
 * requests run through one coroutine: it turns an enabled kind off at once, and otherwise asks for
 * the download size, downloads when bytes are missing and then enables the kind. Which kinds are
 * on is asked of the sound player each time and not stored here.
 */
#include "scene/packages/ContentPackageManager.h"

#include "engine/core/OperationCanceledException.h"
#include "engine/scene/content/ContentSystem.h"
#include "scene/names/ContentLanguage.h"
#include "scene/names/IStructureNameResolver.h"

namespace velmora {

ContentPackageManager::ContentPackageManager(std::shared_ptr<ISoundPlayer> sounds,
                                             std::shared_ptr<ISettingsService> settings,
                                             std::shared_ptr<ILogService> log)
    : sounds_(std::move(sounds)), settings_(std::move(settings)), log_(std::move(log)) {}

ContentPackageManager::~ContentPackageManager() { cancel_.Cancel(); }

// Any kind other than kName takes the pack B prefix. With the language code "ru", kName gives
// "voice_names_ru".
std::string ContentPackageManager::PackageKey(int kind) {
  return std::string(kind == SoundKinds::kName ? kPackAPrefix : kPackBPrefix) + ContentLanguageCode(*settings_);
}

bool ContentPackageManager::OnObjectSelected(const std::shared_ptr<engine::GameObject>& object) {
  if (!engine::IsAlive(object)) return false;
  // Remembered before the kinds are checked, so that a structure selected while both packs are off
  // can still be played once a switch turns one on.
  lastSelected_ = object;
  if (!sounds_->IsKindEnabled(SoundKinds::kName) && !sounds_->IsKindEnabled(SoundKinds::kDescription)) return false;
  sounds_->Play(object);
  return true;
}

void ContentPackageManager::RaiseFlags() {
  flagsChanged_.Invoke(
      PackageFlags{sounds_->IsKindEnabled(SoundKinds::kName), sounds_->IsKindEnabled(SoundKinds::kDescription)});
}

void ContentPackageManager::DownloadPackA() { Switch(SoundKinds::kName); }
void ContentPackageManager::DownloadPackB() { Switch(SoundKinds::kDescription); }

void ContentPackageManager::Switch(int kind) {
  // A request made while another switch is running is dropped, not queued.
  if (running_.IsValid() && !running_.IsCompleted()) return;
  running_ = SwitchAsync(kind, cancel_.Token());
  running_.Forget();
}

void ContentPackageManager::Stop() {
  cancel_.Cancel();
  // A cancelled source stays cancelled, so later switches need a new one. The running switch holds
  // a token of the old source and still sees the cancel.
  cancel_ = engine::CancellationTokenSource();
  sounds_->Stop();
}

engine::Task<void> ContentPackageManager::SwitchAsync(int kind, engine::CancellationToken token) {
  // Holds the manager across the waits below, since its members are used after each of them.
  auto self = engine::KeepAlive(this);
  if (sounds_->IsKindEnabled(kind)) {
    co_await sounds_->ToggleKindAsync(kind);
    RaiseFlags();
    co_return;
  }
  std::string key = PackageKey(kind);
  auto size = engine::ContentSystem::GetDownloadSizeAsync(key);
  co_await size.Task();
  if (size.Status() != engine::AsyncOperationStatus::Succeeded) {
    size.Release();
    log_->Warning("The sound package '" + key + "' is not offered");
    packageUnavailable_.Invoke();
    co_return;
  }
  std::int64_t bytes = size.Result();
  size.Release();
  if (bytes > 0) {
    log_->Info("Downloading the sound package '" + key + "' (" + std::to_string(bytes) + " bytes)");
    downloadStarted_.Invoke();
    auto download = engine::ContentSystem::DownloadDependenciesAsync(key);
    while (!download.IsDone()) {
      // Checked before each progress event. A download cancelled here raises neither the failed
      // nor the finished event.
      if (token.IsCancellationRequested()) {
        download.Release();
        co_return;
      }
      downloadProgress_.Invoke(PackageProgress{download.GetDownloadStatus().Percent(), key});
      co_await engine::Yield();
    }
    // The status is read before the handle is released, just as the size result is above.
    bool failed = download.Status() != engine::AsyncOperationStatus::Succeeded;
    download.Release();
    if (failed) {
      log_->Warning("The sound package '" + key + "' could not be downloaded");
      downloadFailed_.Invoke();
      co_return;
    }
    downloadFinished_.Invoke();
  }
  // Catches a cancel that came during the size request when nothing had to be downloaded, or
  // during the last wait of a download. Without it the kind would still go on and a sound start
  // after Stop.
  if (token.IsCancellationRequested()) co_return;
  co_await sounds_->ToggleKindAsync(kind);
  RaiseFlags();
  if (auto last = lastSelected_.lock(); engine::IsAlive(last)) sounds_->Play(last, kind);
}

}  // namespace velmora
