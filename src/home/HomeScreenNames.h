#pragma once

#include <string_view>

namespace velmora {

// The registration names of the screens the home screen, its item opener
// and the start-up flow open. Screens of subsystems that sit above the home
// library (or beside it) are opened by these names, not by their types.
struct HomeScreenNames {
  static constexpr std::string_view Home = "HomeScreenView";
  static constexpr std::string_view Banner = "BannerView";
  static constexpr std::string_view MainViewer = "MainViewerView";
  static constexpr std::string_view Quiz = "QuizScreenView";
  static constexpr std::string_view Lesson = "LessonScreenView";
  static constexpr std::string_view EntryList = "EntryListView";
  static constexpr std::string_view Profile = "ProfileView";
  static constexpr std::string_view Search = "SearchScreenView";
  static constexpr std::string_view Settings = "SettingsScreenView";
  static constexpr std::string_view Gallery = "GalleryView";
  // Opened without arguments (from the first story) or with one int, the
  // index of the story to start at.
  static constexpr std::string_view Stories = "StoriesView";
};

}  // namespace velmora
