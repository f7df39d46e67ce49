#pragma once

#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "ui/screens/ScreenArgs.h"

namespace velmora {

class ScreenPresenter;

// The history of open screens. Opening a screen covers the top one (its
// presenter is closed, its object kept for the way back); going back destroys
// the top screen and opens the one below again with its stored arguments,
// passing over loading screens. Nothing here throws: failures are logged.
//
//   navigation_->Open<SearchScreenView>();
//   navigation_->ResetAndOpen<HomeScreenView>();
//   navigation_->OpenByName("SettingsScreenView");
//
// NavigateBack is the user's back step (a visible status panel closes
// first). A screen that leaves of its own accord (its open failed, it has
// nothing to show, it is done) calls LeaveScreen instead, which leaves
// whatever panel is up.
class INavigationService {
 public:
  virtual ~INavigationService() = default;

  // Whether a back step would reach another screen.
  virtual bool CanGoBack() const = 0;
  virtual void OpenScreen(std::type_index viewType, ScreenArgs args) = 0;
  // Opens the screen pair registered under the name (its view class name).
  virtual void OpenScreenByName(std::string_view name, ScreenArgs args) = 0;
  // Closes and destroys every screen of the history, then opens the screen.
  virtual void ResetAndOpenScreen(std::type_index viewType, ScreenArgs args) = 0;
  virtual void NavigateBack() = 0;
  // Takes the presenter's screen out of the history: on top, it is closed
  // and destroyed and the screen below it opens again (loading screens in
  // between go too) while a visible status panel stays up; covered by
  // newer screens, it is destroyed without disturbing them. False when the
  // screen is not in the history, or when only loading screens lie below
  // it (it then stays, so the user is never left without a screen).
  virtual bool LeaveScreen(const ScreenPresenter& presenter) = 0;

  template <class TView>
  void Open(ScreenArgs args = {}) {
    OpenScreen(typeid(TView), std::move(args));
  }
  template <class TView>
  void ResetAndOpen(ScreenArgs args = {}) {
    ResetAndOpenScreen(typeid(TView), std::move(args));
  }
  void OpenByName(std::string_view name, ScreenArgs args = {}) { OpenScreenByName(name, std::move(args)); }
};

}  // namespace velmora
