#pragma once

#include <memory>

#include "app/settings/ISettingsService.h"

namespace velmora {

// One owner's hold on silent interface sounds (ISettingsService::
// HoldSoundsSilent): taken at most once however often Hold is called, and
// given back once, on Release or when the holder goes (a screen disposed
// without being closed). Nothing is saved: the stored mask stays the user's.
class SilentSoundsHold {
 public:
  explicit SilentSoundsHold(std::shared_ptr<ISettingsService> settings) : settings_(std::move(settings)) {}
  SilentSoundsHold(const SilentSoundsHold&) = delete;
  SilentSoundsHold& operator=(const SilentSoundsHold&) = delete;
  ~SilentSoundsHold() { Release(); }

  void Hold() {
    if (held_ || !settings_) return;
    held_ = true;
    settings_->HoldSoundsSilent();
  }
  void Release() {
    if (!held_) return;
    held_ = false;
    settings_->ReleaseSoundsSilent();
  }
  bool IsHeld() const { return held_; }

 private:
  std::shared_ptr<ISettingsService> settings_;
  bool held_ = false;
};

}  // namespace velmora
