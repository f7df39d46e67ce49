#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "ui/navigation/INavigationService.h"
#include "ui/screens/IScreenFactory.h"
#include "ui/screens/ScreenRecord.h"
#include "ui/screens/ScreenRegistry.h"
#include "ui/screens/UiHost.h"
#include "ui/status/IStatusPanel.h"

namespace velmora {

class ThemeController;

// The history of open screens (the last entry is on top).
//  - Opening builds the screen through the factory, closes the presenter of
//    the screen it covers (whose object stays for the way back), pushes the
//    entry, opens the new presenter with the arguments and applies the theme.
//    A screen that cannot be built changes nothing.
//  - Going back (the user's back step) first lets a visible status panel
//    close; otherwise it closes
//    and destroys the top screen and reopens the first screen below it that is
//    not a loading screen (those in between are destroyed), rebuilt when the
//    screen's shape changed since it was built. With no such screen below,
//    going back does nothing: the user is never left without a screen.
//  - Leaving (a screen's own decision) is the same step for the leaving
//    screen, whatever panel is up; a covered screen that leaves is only
//    taken out of the history.
//  - A destroyed screen's presenter is closed, then disposed; one that was
//    covered (and so closed already) is only disposed.
//  - When the screen's shape changes under the top screen (the window was
//    made narrow or wide), the top screen is rebuilt for the new shape and
//    opened again with its arguments, as a back step reopens a covered
//    one; a loading screen is left to finish.
class NavigationService final : public INavigationService {
 public:
  // A covered tutorial reopened without arguments gets this one argument.
  static constexpr std::string_view TutorialPresenterName = "TutorialFlow";

  using Deps = engine::Inject<IScreenFactory, ScreenRegistry, engine::InjectOptional<ThemeController>, UiHost,
                              engine::InjectOptional<IStatusPanel>, ILogService>;
  NavigationService(std::shared_ptr<IScreenFactory> factory, std::shared_ptr<ScreenRegistry> registry,
                    std::shared_ptr<ThemeController> theme, std::shared_ptr<UiHost> host,
                    std::shared_ptr<IStatusPanel> statusPanel, std::shared_ptr<ILogService> log);
  ~NavigationService() override;

  bool CanGoBack() const override;
  void OpenScreen(std::type_index viewType, ScreenArgs args) override;
  void OpenScreenByName(std::string_view name, ScreenArgs args) override;
  void ResetAndOpenScreen(std::type_index viewType, ScreenArgs args) override;
  void NavigateBack() override;
  bool LeaveScreen(const ScreenPresenter& presenter) override;
  // The end of the scene: disposes every presenter of the history (without
  // closing it, so nothing a hide would save or clear is touched), destroys
  // the screens' objects and empties the history. Presenters hold services
  // that hold this service, so the history must be emptied before the
  // container lets go of them.
  void DisposeAll();

  struct Entry {
    ScreenRecord record;
    ScreenArgs args;
  };
  const std::vector<Entry>& History() const { return history_; }

 private:
  void OpenRegistration(const std::shared_ptr<const ScreenRegistration>& registration, ScreenArgs args);
  // Closes, destroys and disposes the entries from `index` to the top, and
  // removes them.
  void CloseFrom(std::size_t index);
  // Closes the presenter (when `open`: a covered one is closed already),
  // destroys the object and disposes the presenter.
  void DestroyScreen(ScreenRecord& record, bool open);
  // The entry rebuilt for the current screen shape when it changed (true);
  // `open` as DestroyScreen takes it for the screen it replaces.
  bool RefreshStackScreen(Entry& entry, bool open = false);
  void OpenPresenter(const Entry& entry, ScreenArgs args);
  static bool IsLoadingScreen(const Entry& entry);
  // The index of the screen a back step from `top` returns to, or -1.
  int BackTargetIndex(std::size_t top) const;
  int BackTargetIndex() const { return history_.empty() ? -1 : BackTargetIndex(history_.size() - 1); }
  // Closes everything above `target` and opens it again.
  void ReturnTo(std::size_t target);
  // The top screen rebuilt for the screen's new shape (UiHost::ShapeChanged).
  void RebuildTopForShape();

  std::shared_ptr<IScreenFactory> factory_;
  std::shared_ptr<ScreenRegistry> registry_;
  std::shared_ptr<ThemeController> theme_;
  std::shared_ptr<UiHost> host_;
  std::shared_ptr<IStatusPanel> statusPanel_;
  std::shared_ptr<ILogService> log_;
  std::vector<Entry> history_;
  engine::EventSubscription shapeChanged_;
};

}  // namespace velmora
