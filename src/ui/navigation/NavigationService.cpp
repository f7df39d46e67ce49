/*
 * Keeps a stack of screens in which only the last entry is open and the ones below are closed but
 * keep their objects and arguments. Opening goes through OpenRegistration, and both NavigateBack
 * and LeaveScreen on the top screen end in ReturnTo, which closes down to a target and reopens it.
 * OpenPresenter and DestroyScreen are the shared ends of these paths. Presenters may call back
 * into the service while they open, so entries are pushed before opening, and removed ones are
 * taken out before they are destroyed.
 */
#include "ui/navigation/NavigationService.h"

#include <algorithm>
#include <exception>

#include "engine/core/Text.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/theme/ThemeController.h"

namespace velmora {

NavigationService::NavigationService(std::shared_ptr<IScreenFactory> factory, std::shared_ptr<ScreenRegistry> registry,
                                     std::shared_ptr<ThemeController> theme, std::shared_ptr<UiHost> host,
                                     std::shared_ptr<IStatusPanel> statusPanel, std::shared_ptr<ILogService> log)
    : factory_(std::move(factory)),
      registry_(std::move(registry)),
      theme_(std::move(theme)),
      host_(std::move(host)),
      statusPanel_(std::move(statusPanel)),
      log_(std::move(log)) {
  // The callback holds a bare `this`, so the subscription must not outlive the service.
  if (host_) shapeChanged_ = host_->ShapeChanged().Subscribe([this] { RebuildTopForShape(); });
}

NavigationService::~NavigationService() {
  // The service goes with the container: stop what the open screens still run.
  for (auto& entry : history_) {
    // An exception leaving a destructor would end the program, so it is swallowed here. After
    // DisposeAll the history is empty and this loop does nothing.
    try {
      if (entry.record.presenter) entry.record.presenter->Dispose();
    } catch (...) {
    }
  }
}

void NavigationService::DisposeAll() {
  // The history is emptied before the first Dispose, so a presenter that calls back into the
  // service finds no screens and cannot change the list being walked.
  auto history = std::move(history_);
  history_.clear();
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    try {
      if (it->record.presenter) it->record.presenter->Dispose();
    } catch (const std::exception& error) {
      log_->Error(std::string("Disposing a screen at the end of the scene failed: ") + error.what());
    }
    if (engine::IsAlive(it->record.gameObject)) engine::Object::Destroy(it->record.gameObject);
  }
}

bool NavigationService::IsLoadingScreen(const Entry& entry) {
  return entry.record.registration && entry.record.registration->IsView<LoadingScreenView>();
}

// With Home, Loading, Viewer and top 2, index 1 is skipped and 0 is returned. The index is signed
// so that counting down can pass zero and end the loop; top 0 gives -1 at once.
int NavigationService::BackTargetIndex(std::size_t top) const {
  for (int i = static_cast<int>(top) - 1; i >= 0; --i) {
    if (!IsLoadingScreen(history_[static_cast<std::size_t>(i)])) return i;
  }
  return -1;
}

bool NavigationService::CanGoBack() const { return BackTargetIndex() >= 0; }

void NavigationService::OpenScreen(std::type_index viewType, ScreenArgs args) {
  try {
    OpenRegistration(registry_->FindScreenRegistration(viewType), std::move(args));
  } catch (const std::exception& error) {
    log_->Error(std::string("The screen cannot be opened: ") + error.what());
  }
}

void NavigationService::OpenScreenByName(std::string_view name, ScreenArgs args) {
  if (engine::text::IsBlank(name)) {
    log_->Error("A screen cannot be opened by a blank name.");
    return;
  }
  auto registration = registry_->FindByName(name);
  if (!registration) {
    log_->Error("No screen is registered under the name '" + std::string(name) + "'; nothing was opened.");
    return;
  }
  try {
    OpenRegistration(registration, std::move(args));
  } catch (const std::exception& error) {
    log_->Error("The screen " + std::string(name) + " cannot be opened: " + error.what());
  }
}

void NavigationService::ResetAndOpenScreen(std::type_index viewType, ScreenArgs args) {
  try {
    // The old screens go first, so the new screen covers nothing and becomes the only entry.
    CloseFrom(0);
    OpenRegistration(registry_->FindScreenRegistration(viewType), std::move(args));
  } catch (const std::exception& error) {
    log_->Error(std::string("The screen cannot be opened: ") + error.what());
  }
}

// The new screen is created before anything else changes, so a failed creation leaves the current
// screen open. A covered screen that fails to close is only logged and the opening goes on.
void NavigationService::OpenRegistration(const std::shared_ptr<const ScreenRegistration>& registration,
                                         ScreenArgs args) {
  if (!registration || !registration->HasFlag(ScreenFlags::Pair)) {
    log_->Error("Only a screen with a view and a presenter can be opened" +
                (registration ? " (" + registration->Name() + " is not one)." : std::string(".")));
    return;
  }
  ScreenRecord record;
  try {
    record = factory_->Create(registration);
  } catch (const std::exception& error) {
    log_->Error("The screen " + registration->Name() + " could not be created: " + error.what());
    return;
  }
  if (!history_.empty()) {
    try {
      history_.back().record.presenter->MarkHidden();
      history_.back().record.presenter->Close();
    } catch (const std::exception& error) {
      log_->Error("The covered screen " + history_.back().record.registration->Name() +
                  " failed to close: " + error.what());
    }
  }
  // Pushed before it opens, so that a presenter which calls LeaveScreen during its own Open is
  // found in the history.
  history_.push_back(Entry{std::move(record), std::move(args)});
  Entry& entry = history_.back();
  // Passes a copy of the arguments; the stored ones are needed when the screen is reopened.
  OpenPresenter(entry, entry.args);
}

// A presenter that throws while opening keeps its entry in the history, and the theme is still
// applied to its view. The local presenter copy also keeps it alive if it leaves the history
// during Open.
void NavigationService::OpenPresenter(const Entry& entry, ScreenArgs args) {
  // A presenter may open a further screen while it opens (a screen that
  // leaves for another at once); that grows the history and moves this
  // entry, so the work goes on copies of what it holds.
  auto presenter = entry.record.presenter;
  auto view = entry.record.view;
  const std::string name = entry.record.registration->Name();
  try {
    presenter->MarkShown();
    presenter->Open(args);
  } catch (const std::exception& error) {
    log_->Error("The screen " + name + " failed to open: " + error.what());
  }
  if (theme_ && view) {
    if (auto root = view->DocumentRoot()) theme_->ApplyThemeClass(root.get());
  }
}

// Closing and disposing are guarded separately, so a failed close still lets the object be
// destroyed and the presenter be disposed.
void NavigationService::DestroyScreen(ScreenRecord& record, bool open) {
  // A covered screen was closed when it was covered: it is not closed twice.
  if (record.presenter && open) {
    try {
      record.presenter->MarkHidden();
      record.presenter->Close();
    } catch (const std::exception& error) {
      log_->Error("The screen " + record.registration->Name() + " failed to close: " + error.what());
    }
  }
  if (engine::IsAlive(record.gameObject)) engine::Object::Destroy(record.gameObject);
  if (record.presenter) {
    try {
      record.presenter->Dispose();
    } catch (const std::exception& error) {
      log_->Error("The presenter of " + record.registration->Name() + " failed to dispose: " + error.what());
    }
  }
}

void NavigationService::CloseFrom(std::size_t index) {
  // From the top down, so every screen is closed while the ones below exist;
  // only the top one is open.
  bool top = true;
  while (history_.size() > index) {
    // Taken out before it is destroyed, so calls made from its Close or Dispose no longer see it
    // in the history.
    Entry entry = std::move(history_.back());
    history_.pop_back();
    DestroyScreen(entry.record, top);
    top = false;
  }
}

// Returns false both when the shape is unchanged and when the rebuild failed; in either case the
// old record stays. The replacement is built before the old screen is destroyed, keeps the entry's
// arguments and is not yet open: the caller has to open it.
bool NavigationService::RefreshStackScreen(Entry& entry, bool open) {
  bool landscape = host_->IsLandscape();
  bool nearSquare = host_->IsNearSquare();
  if (entry.record.landscape == landscape && entry.record.nearSquare == nearSquare) return false;
  ScreenRecord rebuilt;
  try {
    rebuilt = factory_->Create(entry.record.registration);
  } catch (const std::exception& error) {
    // Keep the old screen: a layout of the wrong shape beats no screen.
    log_->Error("The screen " + entry.record.registration->Name() +
                " could not be rebuilt for the new screen shape: " + error.what());
    return false;
  }
  DestroyScreen(entry.record, open);
  entry.record = std::move(rebuilt);
  return true;
}

void NavigationService::NavigateBack() {
  try {
    if (statusPanel_ && statusPanel_->TryHidePanel()) return;
    if (history_.empty()) return;
    int target = BackTargetIndex();
    if (target < 0) {
      // With a single screen there is simply nothing to go back to, so only a history with loading
      // screens below is worth a warning.
      if (history_.size() > 1) log_->Warning("Only loading screens lie below the current screen; staying on it.");
      return;
    }
    ReturnTo(static_cast<std::size_t>(target));
  } catch (const std::exception& error) {
    log_->Error(std::string("Going back failed: ") + error.what());
  }
}

// Finds the entry by the presenter's address. When it returns true the presenter has already been
// through DestroyScreen, so a presenter that calls this for itself must not carry on as an open
// screen.
bool NavigationService::LeaveScreen(const ScreenPresenter& presenter) {
  try {
    auto found = std::find_if(history_.begin(), history_.end(),
                              [&](const Entry& entry) { return entry.record.presenter.get() == &presenter; });
    if (found == history_.end()) return false;
    const auto index = static_cast<std::size_t>(found - history_.begin());
    if (index + 1 < history_.size()) {
      // Covered: newer screens stay as they are.
      Entry entry = std::move(*found);
      // With Home, Quiz, Viewer, removing Quiz leaves Home, Viewer, and a later back step from
      // Viewer reaches Home.
      history_.erase(found);
      DestroyScreen(entry.record, /*open=*/false);
      return true;
    }
    int target = BackTargetIndex(index);
    if (target < 0) {
      log_->Warning("The screen " + found->record.registration->Name() +
                    " has no screen below it to return to; it stays.");
      return false;
    }
    ReturnTo(static_cast<std::size_t>(target));
    return true;
  } catch (const std::exception& error) {
    log_->Error(std::string("Leaving the screen failed: ") + error.what());
    return false;
  }
}

// Expects the index of an existing entry, which is then on top. That entry was closed when it was
// covered, so it is refreshed as not open and then opened whether or not it was rebuilt.
void NavigationService::ReturnTo(std::size_t target) {
  CloseFrom(target + 1);
  Entry& entry = history_.back();
  RefreshStackScreen(entry);
  ScreenArgs args = entry.args;
  bool tutorial = entry.record.registration->PresenterTypeName() == TutorialPresenterName;
  // Changes only the local copy; the stored arguments stay empty, so the next return adds the
  // argument again.
  if (tutorial && args.Empty()) args = ScreenArgs{true};
  OpenPresenter(entry, std::move(args));
}

// Handles only the top screen; covered ones are checked against the current shape when ReturnTo
// reaches them.
void NavigationService::RebuildTopForShape() {
  try {
    if (history_.empty()) return;
    Entry& entry = history_.back();
    if (IsLoadingScreen(entry)) return;
    // Opened again only after a rebuild. Otherwise the old presenter is still open and must not be
    // opened twice.
    if (RefreshStackScreen(entry, /*open=*/true)) OpenPresenter(entry, entry.args);
  } catch (const std::exception& error) {
    log_->Error(std::string("Rebuilding the screen for the new screen shape failed: ") + error.what());
  }
}

}  // namespace velmora
