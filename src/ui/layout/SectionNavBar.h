#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "ui/navigation/INavigationService.h"

namespace engine::ui {
class VisualElement;
}

namespace velmora {

// The section navigation bar that screens carry in their layouts: five items
// with the same element names in every layout, each opening its section's
// screen by name.
class SectionNavBar {
 public:
  static constexpr std::string_view ItemClass = "section-nav__item";
  static constexpr std::string_view CurrentClass = "section-nav__item--current";
  static constexpr std::string_view CurrentTextClass = "section-nav__item--current-text";

  struct Item {
    std::string_view elementName;
    std::string_view screenName;
  };
  static constexpr std::string_view HomeItem = "section-home";
  static constexpr std::string_view CatalogueItem = "section-catalogue";
  static constexpr std::string_view ViewerItem = "section-viewer";
  static constexpr std::string_view SearchItem = "section-search";
  static constexpr std::string_view ProfileItem = "section-profile";
  static constexpr std::array<Item, 5> Items = {{
      {HomeItem, "HomeScreenView"},
      {CatalogueItem, "EntryListView"},
      {ViewerItem, "MainViewerView"},
      {SearchItem, "SearchScreenView"},
      {ProfileItem, "ProfileView"},
  }};

  // Makes each item found under the root open its screen, then marks the
  // current one. Call it once per document root (views do it on enable).
  static void InstallSectionNavBar(engine::ui::VisualElement* root, std::shared_ptr<INavigationService> navigation,
                                   std::string_view currentItemName);
  // Every element with the item class gets both current classes exactly when
  // its name is the given one (an empty name marks none).
  static void MarkCurrentSection(engine::ui::VisualElement* root, std::string_view currentItemName);
};

}  // namespace velmora
