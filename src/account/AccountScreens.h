#pragma once

#include <string_view>

#include "ui/navigation/INavigationService.h"
#include "ui/screens/ScreenRegistry.h"

namespace velmora {

// The screens the account screens open, by their registered names (several
// belong to subsystems above this one), and opening one with the history
// cleared first.
struct AccountScreens {
  static constexpr std::string_view SignIn = "SignInView";
  static constexpr std::string_view Registration = "RegistrationView";
  // The password-reset request screen.
  static constexpr std::string_view CodeConfirm = "PasswordResetRequestView";
  static constexpr std::string_view Profile = "ProfileView";
  static constexpr std::string_view Home = "HomeScreenView";
  static constexpr std::string_view Stories = "StoriesView";
  static constexpr std::string_view Settings = "SettingsScreenView";
  static constexpr std::string_view Search = "SearchScreenView";
  static constexpr std::string_view EntryList = "EntryListView";
  static constexpr std::string_view VoiceOverTool = "VoiceOverToolView";
  static constexpr std::string_view QuizResults = "QuizResultsView";

  // Clears the history and opens the screen registered under the name; a
  // name the registry does not know is opened by name (the navigation logs
  // it) without clearing anything.
  static void ResetAndOpen(INavigationService& navigation, const ScreenRegistry* registry, std::string_view name,
                           ScreenArgs args = {});
};

}  // namespace velmora
