#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/analytics/IAnalyticsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/VisualElement.h"
#include "home/HomeTexts.h"

namespace velmora {

// The home screen's filter chips: six body-region chips (a multi-selection
// whose last pick is the primary chip; each limb has a left and a right
// chip) and the module chips (independent toggles). The choice is kept in
// the preferences, summarised in a label, previewed as layered pictures and
// turned into the start key set of content ids ("bone_ligament_head+...").
// Every element is optional; the state works without any.
class HomeFilterChips {
 public:
  struct Names {
    static constexpr std::string_view Head = "chip-head";
    static constexpr std::string_view ArmLeft = "chip-arm-left";
    static constexpr std::string_view ArmRight = "chip-arm-right";
    static constexpr std::string_view Trunk = "chip-trunk";
    static constexpr std::string_view LegLeft = "chip-leg-left";
    static constexpr std::string_view LegRight = "chip-leg-right";
    // In handling order: solo A, pair 1, solo B, pair 2.
    static constexpr std::array<std::string_view, 6> CategoryChips = {Head, ArmLeft, ArmRight, Trunk, LegLeft, LegRight};
    static constexpr std::string_view ModuleContainerClass = "home-modules";
    static constexpr std::string_view ModuleChipClass = "home-module-chip";
    static constexpr std::string_view SkeletonChip = "module-skeleton";
    static constexpr std::string_view SystemsChip = "module-systems";
    static constexpr std::string_view NervesChip = "module-nerves";
    static constexpr std::string_view PreviewContainer = "home-preview";
    static constexpr std::string_view Backdrop = "home-preview-backdrop";
    static constexpr std::string_view SummaryLabel = "home-summary";
    static constexpr std::string_view SummaryCaption = "home-summary-caption";
    static constexpr std::string_view Hint = "home-start-hint";
    static constexpr std::string_view Ring = "module-ring";
  };
  struct Classes {
    static constexpr std::string_view Selected = "home-chip--selected";
    static constexpr std::string_view On = "home-module-chip--on";
    static constexpr std::string_view RingClass = "home-module-ring";
    static constexpr std::string_view Decoration = "home-preview-decoration";
    static constexpr std::string_view Highlight = "home-preview-decoration--on";
    static constexpr std::string_view Layer = "home-preview-layer";
    static constexpr std::string_view HintVisible = "home-start-hint--visible";
    static constexpr std::string_view Dark = "theme-dark";
    static constexpr std::string_view Retired = "theme-classic";
  };
  struct Keys {
    static constexpr std::string_view TourDone = "home.tour.done";
    static constexpr std::string_view Categories = "home.chips.categories";
    static constexpr std::string_view Primary = "home.chips.primary";
    static constexpr std::string_view Modules = "home.chips.modules";
  };
  static constexpr std::string_view kKeySetSeparator = "+";
  static constexpr std::string_view kPartSeparator = "_";
  static constexpr std::string_view kEmptySelectionSuffix = "_full";
  static constexpr std::string_view kPreviewPrefix = "home/preview/";
  static constexpr std::string_view kBackdropKey = "backdrop";
  static constexpr int kHintShowMs = 6000;
  static constexpr int kHintFadeMs = 190;

  // One module chip: its name, the module ids it stands for (positions of
  // the module order, 1-based) and its caption key suffix.
  struct ModuleChip {
    std::string_view name;
    std::vector<int> positions;
    std::string_view textSuffix;
  };
  static const std::vector<ModuleChip>& ModuleChips();
  // The region category and side variant of a category chip (the default
  // category and no variant for another name).
  static std::pair<std::string, std::string> CategoryOf(std::string_view chipName);

  HomeFilterChips(HomeTexts texts, IAnalyticsService* analytics);

  // Looks the elements up under the root (again after a rebuild).
  void Attach(engine::ui::VisualElement* root);
  const std::vector<std::shared_ptr<engine::ui::Button>>& CategoryButtons() const { return categoryButtons_; }
  const std::vector<std::shared_ptr<engine::ui::Button>>& ModuleButtons() const { return moduleButtons_; }
  engine::ui::VisualElement* PreviewContainer() const { return preview_.get(); }
  engine::ui::VisualElement* ModuleContainer() const { return moduleContainer_.get(); }

  // From the preferences (defaults until the first-start tour is done).
  void LoadFilterChips();
  void SaveFilterChips();
  void OnCategoryClicked(engine::ui::Button& chip);
  void OnModuleClicked(engine::ui::Button& chip);
  void SetModuleChipState(engine::ui::Button& chip, bool on);
  bool AnyModuleChipOn() const;
  bool IsModuleChipOn(std::string_view name) const;

  void RefreshSelectionSummary();
  void RefreshPreviewLayers();
  std::vector<std::string> BuildPreviewLayerKeys() const;
  std::string BuildStartKeySet() const;
  void ShowHint();
  void HideHint();

  const std::vector<std::string>& Selection() const { return selection_; }
  const std::string& Primary() const { return primary_; }
  std::vector<std::string> ModulesOn() const;

 private:
  std::vector<std::pair<std::string, std::string>> SelectedCategoryVariants() const;
  static std::string BuildPreviewLayerKey(const std::string& category, const std::string& variant, bool withExtras,
                                          const std::string& extra);
  bool Selected(std::string_view name) const;
  std::shared_ptr<engine::ui::VisualElement> EnsureChipRing(engine::ui::Button& chip);
  void ApplyCategoryClasses();
  std::optional<std::string> LoadPreviewTexture(const std::string& key);

  HomeTexts texts_;
  IAnalyticsService* analytics_;
  engine::ui::VisualElement* root_ = nullptr;
  std::vector<std::shared_ptr<engine::ui::Button>> categoryButtons_;
  std::vector<std::shared_ptr<engine::ui::Button>> moduleButtons_;
  std::shared_ptr<engine::ui::VisualElement> moduleContainer_;
  std::shared_ptr<engine::ui::VisualElement> preview_;
  std::shared_ptr<engine::ui::VisualElement> backdrop_;
  std::shared_ptr<engine::ui::VisualElement> summary_;
  std::shared_ptr<engine::ui::VisualElement> summaryCaption_;
  std::shared_ptr<engine::ui::VisualElement> hint_;
  std::map<std::string, std::shared_ptr<engine::ui::VisualElement>> decorations_;
  std::vector<std::shared_ptr<engine::ui::VisualElement>> layers_;
  std::map<std::string, std::string> textureCache_;
  std::optional<std::string> lastSignature_;
  // Insertion order stands for the set's enumeration order.
  std::vector<std::string> selection_;
  std::string primary_;
  int hintToken_ = 0;
};

}  // namespace velmora
