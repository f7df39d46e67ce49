/*
 * Rearranges the viewer's element tree for a handheld screen. It first hides the controls this
 * layout does not use, then finds or creates the toolbar and its buttons, and finally moves the
 * remaining controls into the toolbar row or floats them on the root. Elements are looked up by
 * name before any are created, so applying the layout again reuses what the first pass built. The
 * hiding has to come first, since the later steps show again the elements they place.
 */
#include "main_viewer/HandheldLayout.h"

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/VisualElement.h"
#include "main_viewer/AnimatedPopup.h"
#include "main_viewer/MainViewerView.h"

namespace velmora {

namespace {

using engine::ui::Button;
using engine::ui::PickingMode;
using engine::ui::StyleKeyword;
using Element = engine::ui::VisualElement;
using Classes = MainViewerView::Classes;
using Names = MainViewerView::Names;

void Display(Element* element, bool shown) { AnimatedPopup::Show(element, shown); }

void SetClass(Element* element, std::string_view className, bool on) {
  if (element) element->EnableInClassList(className, on);
}

// Searches the whole tree under root, not just the parent. A button that already exists is
// returned where it stands; the parent and the icon class matter only when a new one is made, and
// a null parent means root.
std::shared_ptr<Button> FindOrCreateIconButton(Element& root, std::string_view name, std::string_view iconClass,
                                               Element* parent) {
  auto button = root.Q<Button>(name);
  if (!button) {
    button = std::make_shared<Button>();
    button->SetName(std::string(name));
    button->AddToClassList(Classes::IconButton);
    auto icon = std::make_shared<Element>();
    icon->SetPickingMode(PickingMode::Ignore);
    icon->AddToClassList(iconClass);
    button->Add(icon);
    (parent ? parent : &root)->Add(button);
  }
  return button;
}

void MoveIntoRow(const std::shared_ptr<Element>& element, const std::shared_ptr<Element>& row, bool accent) {
  if (!element || !row) return;
  if (element->Parent() != row.get()) row->Add(element);
  // An element that floated on the root in an earlier pass would otherwise keep that styling
  // inside the row.
  element->RemoveFromClassList(Classes::Floating);
  element->AddToClassList(Classes::ToolbarItem);
  element->EnableInClassList(Classes::Accent, accent);
  element->SetPickingMode(PickingMode::Position);
  Display(element.get(), true);
  // Moves the element to the end of its siblings. Calling this for one element after another
  // therefore rebuilds the row's order, even for those that were already in it.
  element->BringToFront();
}

}  // namespace

// Returns true when at least one of the reset, hide and more button fields was empty on entry,
// even if the button itself was then found in the tree by name.
bool HandheldLayout::Apply(Element& root, MainViewerElements& el, AnimatedPopup& moreMenu, bool overlayMode, bool fullView) {
  root.AddToClassList(Classes::Handheld);
  auto hide = [](Element* element) {
    if (!element) return;
    Display(element, false);
    element->SetPickingMode(PickingMode::Ignore);
  };
  // The casts give all entries the same pointer type, which the braced list needs for its type to
  // be deduced. Null entries are fine, as hide skips them.
  for (auto* element : {el.titleBar.get(), el.searchPopup.get(), moreMenu.Element().get(),
                        static_cast<Element*>(el.pins.get()), static_cast<Element*>(el.quiz.get()),
                        static_cast<Element*>(el.resetCamera.get()), static_cast<Element*>(el.resetCamera2.get()),
                        static_cast<Element*>(el.openSelected.get()), static_cast<Element*>(el.hideSelected.get()),
                        static_cast<Element*>(el.options.get()), static_cast<Element*>(el.stepB.get()),
                        static_cast<Element*>(el.stepA.get()), el.regionSteps.get(), el.regionCompanion.get()}) {
    hide(element);
  }
  for (const auto& extra : root.Query(std::string_view{}, Names::BottomExtraClass)) hide(extra.get());
  // The containers around the pins and options buttons are hidden too, along with whatever else is
  // still inside them.
  if (el.pins && el.pins->Parent()) hide(el.pins->Parent());
  if (el.options && el.options->Parent()) hide(el.options->Parent());
  if (auto menu = moreMenu.Element()) menu->AddToClassList(Classes::MoreMenuHandheld);
  // The menu itself was hidden above, so both buttons that can look pressed for it must drop that
  // look.
  SetClass(el.more.get(), Classes::Pressed, false);
  SetClass(el.handheldMore.get(), Classes::ButtonPressed, false);
  if (el.bottomPanel) {
    el.bottomPanel->AddToClassList(Classes::BottomCompact);
    // Inline sizes win over style sheet classes, so they are cleared to let the compact class
    // decide the height.
    el.bottomPanel->Style().height = StyleKeyword::Null;
    el.bottomPanel->Style().minHeight = StyleKeyword::Null;
  }

  // Only decides where a new toolbar host goes; one that already exists stays under its current
  // parent.
  Element* host = el.bottomContent ? el.bottomContent.get() : &root;
  auto toolbarHost = root.Q(Names::HandheldToolbarHost);
  if (!toolbarHost) {
    toolbarHost = std::make_shared<Element>(std::string(Names::HandheldToolbarHost));
    toolbarHost->AddToClassList(Classes::ToolbarHost);
    host->Add(toolbarHost);
  }
  auto toolbarRow = toolbarHost->Q(Names::HandheldToolbarRow);
  if (!toolbarRow) {
    toolbarRow = std::make_shared<Element>(std::string(Names::HandheldToolbarRow));
    toolbarRow->AddToClassList(Classes::ToolbarRow);
    toolbarHost->Add(toolbarRow);
  }
  auto spare = toolbarHost->Q(Names::HandheldToolbarSpare);
  if (!spare) {
    spare = std::make_shared<Element>(std::string(Names::HandheldToolbarSpare));
    toolbarHost->Add(spare);
  }
  Display(toolbarHost.get(), true);
  Display(toolbarRow.get(), true);
  Display(spare.get(), false);

  // Has to be read before the next lines fill these fields, or it would be false on every call.
  const bool creating = !el.handheldResetCamera || !el.handheldHideSelected || !el.handheldMore;
  el.handheldResetCamera = FindOrCreateIconButton(root, Names::HandheldResetCamera, "mv-icon--reset", toolbarRow.get());
  el.handheldHideSelected = FindOrCreateIconButton(root, Names::HandheldHideSelected, "mv-icon--hide", toolbarRow.get());
  el.handheldMore = FindOrCreateIconButton(root, Names::HandheldMore, "mv-icon--more", toolbarRow.get());
  el.handheldFullView = FindOrCreateIconButton(root, Names::HandheldFullView, "mv-icon--full-view", &root);
  // Unlike the buttons above, a labels button that is already set is kept without a new lookup by
  // name.
  if (!el.labels) el.labels = FindOrCreateIconButton(root, Names::Labels, "mv-icon--labels", &root);
  // The icon is looked for by class first and by name only if that finds nothing, so both ways of
  // marking it up work.
  el.labelsIcon = el.labels ? el.labels->Q(std::string_view{}, Classes::Icon) : nullptr;
  if (!el.labelsIcon && el.labels) el.labelsIcon = el.labels->Q(Names::LabelsIcon);

  // Moves an element directly under the root so that it no longer depends on the display of its
  // former container. In overlay mode the element is still moved and styled, but stays hidden.
  auto floatToRoot = [&](const std::shared_ptr<Element>& element, std::string_view floatingClass, bool shown) {
    if (!element) return;
    if (element->Parent() != &root) root.Add(element);
    element->AddToClassList(Classes::IconButton);
    element->AddToClassList(floatingClass);
    element->SetPickingMode(PickingMode::Position);
    Display(element.get(), shown);
    element->BringToFront();
  };
  floatToRoot(el.layers, Classes::FloatingLayers, !overlayMode);
  floatToRoot(el.handheldFullView, Classes::Floating, !overlayMode);
  // Full view places only the labels button and leaves the toolbar row as it was; the normal view
  // fills the row and does not move the labels button.
  if (fullView) {
    if (el.labels) {
      if (el.labels->Parent() != &root) root.Add(el.labels);
      el.labels->AddToClassList(Classes::LabelsHandheld);
      el.labels->SetPickingMode(PickingMode::Position);
      Display(el.labels.get(), true);
      el.labels->BringToFront();
    }
  } else {
    // The sequence here is the order in the row. Missing entries are skipped by MoveIntoRow and
    // leave no gap.
    const std::vector<std::shared_ptr<Element>> order = {el.pickTracker, el.multiSelect, el.colorCoding, el.handheldResetCamera,
                                             el.bottomCompanion, el.handheldMore, el.handheldHideSelected};
    // Only the last entry gets the accent: with seven entries, i + 1 equals the size at i = 6, the
    // hide button.
    for (std::size_t i = 0; i < order.size(); ++i) MoveIntoRow(order[i], toolbarRow, i + 1 == order.size());
  }
  // Done last, because the floated elements were each brought to the front before it; where they
  // share a parent, the toolbar ends up above them.
  toolbarHost->BringToFront();
  return creating;
}

}  // namespace velmora
