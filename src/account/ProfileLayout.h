#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/ScrollView.h"
#include "engine/ui/VisualElement.h"

namespace velmora {

// The profile screen's arrangement by screen shape: the shape classes on the
// document root, the floating element lifted on near-square screens, and the
// two-column regrouping of its blocks in landscape.
class ProfileLayout {
 public:
  static constexpr std::string_view kWrapper = "profile-landscape";
  static constexpr std::string_view kRow = "profile-landscape-row";
  static constexpr std::string_view kLeftColumn = "profile-column-left";
  static constexpr std::string_view kRightColumn = "profile-column-right";

  // The blocks the landscape layout regroups.
  struct Blocks {
    std::shared_ptr<engine::ui::ScrollView> scrollView;
    std::shared_ptr<engine::ui::VisualElement> header, side, a, b, c, d;
    bool Complete() const { return scrollView && header && side && a && b && c && d; }
  };

  // Sets the landscape or portrait class and the near-square class from the
  // screen size, lifts the floating element on a near-square screen, and
  // returns the landscape flag.
  static bool ApplyShapeClasses(engine::ui::VisualElement& root);
  // The element with the shared floating class moved to the root; an old
  // parent left empty (and a grandparent that held only it) is hidden and
  // ignores the pointer.
  static void LiftFloatingElement(engine::ui::VisualElement& root, bool nearSquare);
  // Whether the root carries the landscape class, or the screen is landscape.
  static bool IsLandscapeLayout(const engine::ui::VisualElement* root);
  // Header block above a row of two columns (A, C, D left; side block and B
  // right) inside the scroll view's content. Running it again changes only
  // the header's place (put first again). Nothing unless every block exists.
  static void BuildLandscapeLayout(const Blocks& blocks);
  // The first descendant with the name, or a new element with that name and
  // class appended to the parent.
  static std::shared_ptr<engine::ui::VisualElement> GetOrCreateChild(engine::ui::VisualElement& parent,
                                                                     std::string_view name);

 private:
  static void MoveInto(engine::ui::VisualElement& parent, const std::shared_ptr<engine::ui::VisualElement>& child);
};

}  // namespace velmora
