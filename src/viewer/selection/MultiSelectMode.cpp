/*
 * Changes the multi-select setting and starts saving it in the background, without making the
 * caller wait.
 */
#include "viewer/selection/MultiSelectMode.h"

#include <exception>

namespace velmora {

namespace {

// Takes the pointers by value, so the coroutine keeps both services alive even if the switch is
// destroyed before the save ends.
engine::Task<void> SaveAsync(std::shared_ptr<ISettingsService> settings, std::shared_ptr<ILogService> log) {
  try {
    co_await settings->SaveSettingsAsync();
  } catch (const std::exception& error) {
    // Caught here because nobody awaits the task.
    log->Error(std::string("The multi-select setting could not be saved: ") + error.what());
  }
}

}  // namespace

void MultiSelectMode::SetOn(bool on) {
  if (settings_->GetMultiSelectMode() == on) return;
  settings_->SetMultiSelectMode(on);
  SaveAsync(settings_, log_).Forget();
}

bool MultiSelectMode::Toggle() {
  SetOn(!IsOn());
  return IsOn();
}

}  // namespace velmora
