#pragma once

#include <array>
#include <string_view>

namespace velmora {

// The route names the start-up and the settings use for the screens a user
// returns to; the screen registry lists them as name-only entries.
struct RouteNames {
  static constexpr std::string_view Home = "home";
  static constexpr std::string_view Catalogue = "catalogue";
  static constexpr std::string_view Section = "section";
  static constexpr std::string_view EntryList = "entries";
  static constexpr std::string_view Viewer = "viewer";
  static constexpr std::string_view Search = "search";
  static constexpr std::string_view Profile = "profile";
  static constexpr std::string_view SignIn = "sign-in";
  static constexpr std::string_view Registration = "registration";
  static constexpr std::string_view Settings = "settings";
  static constexpr std::string_view Gallery = "gallery";
  static constexpr std::string_view Quiz = "quiz";
  static constexpr std::string_view Lesson = "lesson";

  static constexpr std::array<std::string_view, 13> All = {Home,    Catalogue, Section,      EntryList, Viewer,
                                                           Search,  Profile,   SignIn,       Registration,
                                                           Settings, Gallery,  Quiz,         Lesson};
};

}  // namespace velmora
