/*
 * Adapts the profile screen's element tree to the shape of the screen. ApplyShapeClasses marks the
 * root and lifts the floating element, and BuildLandscapeLayout later moves the blocks into a
 * wrapper with two columns. Both work on the live tree and look for what an earlier run left, so
 * they can run each time the screen is bound.
 */
#include "account/ProfileLayout.h"

#include "engine/core/Screen.h"
#include "ui/layout/ScreenShape.h"

namespace velmora {

using engine::ui::VisualElement;

bool ProfileLayout::ApplyShapeClasses(VisualElement& root) {
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  const bool landscape = ScreenShape::IsLandscape(width, height);
  const bool nearSquare = ScreenShape::IsNearSquare(width, height);
  root.EnableInClassList(ScreenShape::LandscapeClass, landscape);
  // Derived from the landscape flag, so exactly one of the two classes is set after each call.
  root.EnableInClassList(ScreenShape::PortraitClass, !landscape);
  root.EnableInClassList(ScreenShape::NearSquareClass, nearSquare);
  LiftFloatingElement(root, nearSquare);
  return landscape;
}

void ProfileLayout::LiftFloatingElement(VisualElement& root, bool nearSquare) {
  if (!nearSquare) return;
  auto floating = root.Q({}, ScreenShape::FloatingClass);
  if (!floating || floating.get() == &root) return;
  VisualElement* parent = floating->Parent();
  // An element lifted by an earlier call already sits under the root, and the work ends here.
  if (!parent || parent == &root) return;
  VisualElement* grandparent = parent->Parent();
  // The local shared pointer keeps the element alive while it belongs to no parent.
  floating->RemoveFromHierarchy();
  floating->SetPickingMode(engine::ui::PickingMode::Position);
  root.HierarchyAdd(floating);
  parent->SetPickingMode(engine::ui::PickingMode::Ignore);
  if (parent->HierarchyChildCount() == 0) parent->Style().display = engine::ui::DisplayStyle::None;
  if (grandparent && grandparent != &root && grandparent->HierarchyChildCount() == 1 &&
      grandparent->HierarchyChildren()[0].get() == parent) {
    grandparent->SetPickingMode(engine::ui::PickingMode::Ignore);
    grandparent->Style().display = engine::ui::DisplayStyle::None;
  }
}

bool ProfileLayout::IsLandscapeLayout(const VisualElement* root) {
  if (root && root->ClassListContains(ScreenShape::LandscapeClass)) return true;
  return ScreenShape::IsLandscape();
}

std::shared_ptr<VisualElement> ProfileLayout::GetOrCreateChild(VisualElement& parent, std::string_view name) {
  // The search covers all descendants, so a container made by an earlier run is found again
  // instead of being added twice.
  if (auto found = parent.Q(name); found && found.get() != &parent) return found;
  auto child = std::make_shared<VisualElement>(std::string(name));
  child->AddToClassList(name);
  parent.Add(child);
  return child;
}

void ProfileLayout::MoveInto(VisualElement& parent, const std::shared_ptr<VisualElement>& child) {
  // A child already in place is left alone, because removing and adding it would move it to the
  // end.
  if (child->Parent() == parent.ContentContainer()) return;
  child->RemoveFromHierarchy();
  parent.Add(child);
}

void ProfileLayout::BuildLandscapeLayout(const Blocks& blocks) {
  if (!blocks.Complete()) return;
  auto& content = blocks.scrollView->ContentContainerElement();
  content.Style().flexGrow = 1.0f;
  content.Style().justifyContent = engine::ui::Justify::Center;
  content.Style().alignItems = engine::ui::Align::Center;
  auto wrapper = GetOrCreateChild(content, kWrapper);
  auto row = GetOrCreateChild(*wrapper, kRow);
  auto left = GetOrCreateChild(*row, kLeftColumn);
  auto right = GetOrCreateChild(*row, kRightColumn);
  // The header goes in at index 0 because the row may already be in the wrapper; the side block is
  // put above B in the same way.
  blocks.header->RemoveFromHierarchy();
  wrapper->Insert(0, blocks.header);
  MoveInto(*wrapper, row);
  MoveInto(*left, blocks.a);
  MoveInto(*left, blocks.c);
  MoveInto(*left, blocks.d);
  blocks.side->RemoveFromHierarchy();
  right->Insert(0, blocks.side);
  MoveInto(*right, blocks.b);
}

}  // namespace velmora
