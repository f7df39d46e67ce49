/*
 * Connects the navigation items found in a screen's layout to the navigation service and
 * highlights the current one.
 */
#include "ui/layout/SectionNavBar.h"

#include <string>

#include "engine/ui/UiEvents.h"
#include "engine/ui/VisualElement.h"

namespace velmora {

void SectionNavBar::InstallSectionNavBar(engine::ui::VisualElement* root,
                                         std::shared_ptr<INavigationService> navigation,
                                         std::string_view currentItemName) {
  if (!root) return;
  for (const Item& item : Items) {
    auto element = root->Q(item.elementName);
    // A layout may lack some of the items. Without a navigation service no item gets a click
    // handler, but the current one is still marked below.
    if (!element || !navigation) continue;
    // The handler holds the service weakly, so the elements don't keep it alive; a click after it
    // is gone does nothing.
    std::weak_ptr<INavigationService> weak = navigation;
    std::string screen(item.screenName);
    element->RegisterCallback<engine::ui::ClickEvent>([weak, screen](engine::ui::ClickEvent&) {
      if (auto target = weak.lock()) target->OpenByName(screen);
    });
  }
  MarkCurrentSection(root, currentItemName);
}

void SectionNavBar::MarkCurrentSection(engine::ui::VisualElement* root, std::string_view currentItemName) {
  if (!root) return;
  for (auto& item : root->Query(std::string_view{}, ItemClass)) {
    bool current = !currentItemName.empty() && item->Name() == currentItemName;
    // Both classes are switched off as well as on, so calling this again with another name moves
    // the mark.
    item->EnableInClassList(CurrentClass, current);
    item->EnableInClassList(CurrentTextClass, current);
  }
}

}  // namespace velmora
