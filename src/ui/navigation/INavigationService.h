#pragma once

#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "ui/screens/ScreenArgs.h"

namespace velmora {

// The history of open screens. Opening a screen covers the top one (its
// presenter is closed, its object kept for the way back); going back destroys
// the top screen and opens the one below again with its stored arguments,
// passing over loading screens. Nothing here throws: failures are logged.
//
//   navigation_->Open<SearchScreenView>();
//   navigation_->ResetAndOpen<HomeScreenView>();
//   navigation_->OpenByName("SettingsScreenView");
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
