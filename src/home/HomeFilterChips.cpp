/*
 * Keeps the state of the region and module chips and derives the summary, the preview pictures and
 * the start key set from it. Attach has to come first, since it finds the elements the other
 * methods work on; LoadFilterChips then restores the choice. A click changes the state, saves it
 * and refreshes what depends on it. Regions are held in selection_ and primary_, whereas a
 * module's state is nothing but the On class on its button. Preview keys and start keys are built
 * separately, with different separators and different rules for the module parts.
 */
#include "home/HomeFilterChips.h"

#include <algorithm>

#include "app/structure/ModuleOrder.h"
#include "engine/core/Debug.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScheduledItem.h"

namespace velmora {

namespace txt = engine::text;
using engine::ui::Button;
using engine::ui::DisplayStyle;
using engine::ui::VisualElement;

namespace {

constexpr std::string_view kDefaultCategory = "full";
constexpr std::string_view kUpperLimb = "upperlimb";
constexpr std::string_view kLowerLimb = "lowerlimb";
// These side markers go into the start keys unchanged, while BuildPreviewLayerKey rewrites them to
// "-left" and "-right" for picture names.
constexpr std::string_view kLeft = ".lt";
constexpr std::string_view kRight = ".rt";
constexpr std::string_view kDecorationSuffix = "-decoration";
constexpr std::string_view kLayerPrefix = "home-preview-layer-";

// Accepts null, so callers can pass optional elements without testing them.
void SetDisplay(VisualElement* element, bool shown) {
  if (element) element->Style().display = shown ? DisplayStyle::Flex : DisplayStyle::None;
}

// Positions count from 1, so position 1 reads ids[0]. The lower bound is tested before the cast,
// which keeps 0 from wrapping to a huge index; a position outside the list gives an empty string.
std::string ModuleId(int position) {
  const auto& ids = ModuleOrder::Ids();
  return position >= 1 && position <= static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(position - 1)] : "";
}

// The result points into the static chip table and stays valid while the program runs. It is null
// for a name the table lacks.
const HomeFilterChips::ModuleChip* FindModuleChip(std::string_view name) {
  for (const auto& chip : HomeFilterChips::ModuleChips()) {
    if (chip.name == name) return &chip;
  }
  return nullptr;
}

}  // namespace

// The table is built on the first call and shared afterwards. Its entries cover the positions 1 to
// 14, each exactly once, and a chip may stand for several: the skeleton chip for 1 and 2, the
// systems chip for 9, 10 and 11.
const std::vector<HomeFilterChips::ModuleChip>& HomeFilterChips::ModuleChips() {
  static const std::vector<ModuleChip> chips = {
      {"module-organs", {5}, "organs"},        {Names::SkeletonChip, {1, 2}, "skeleton"},
      {"module-arteries", {7}, "arteries"},    {"module-lymph", {14}, "lymph"},
      {"module-muscles", {3}, "muscles"},      {"module-fascia", {13}, "fascia"},
      {Names::SystemsChip, {9, 10, 11}, "systems"}, {Names::NervesChip, {4}, "nerves"},
      {"module-veins", {8}, "veins"},          {"module-skin", {12}, "skin"},
      {"module-cartilage", {6}, "cartilage"},
  };
  return chips;
}

// Both chips of a limb share a category and differ in the variant alone: "chip-arm-left" gives
// "upperlimb" and ".lt", "chip-arm-right" gives "upperlimb" and ".rt". Summary, preview and start
// keys rely on this to merge two sides into one region.
std::pair<std::string, std::string> HomeFilterChips::CategoryOf(std::string_view chipName) {
  if (chipName == Names::Head) return {"head", ""};
  if (chipName == Names::Trunk) return {"trunk", ""};
  if (chipName == Names::ArmLeft) return {std::string(kUpperLimb), std::string(kLeft)};
  if (chipName == Names::ArmRight) return {std::string(kUpperLimb), std::string(kRight)};
  if (chipName == Names::LegLeft) return {std::string(kLowerLimb), std::string(kLeft)};
  if (chipName == Names::LegRight) return {std::string(kLowerLimb), std::string(kRight)};
  return {std::string(kDefaultCategory), ""};
}

// The analytics pointer is not owned and may be null; the click handlers test it before reporting.
HomeFilterChips::HomeFilterChips(HomeTexts texts, IAnalyticsService* analytics)
    : texts_(std::move(texts)), analytics_(analytics) {}

void HomeFilterChips::Attach(VisualElement* root) {
  root_ = root;
  categoryButtons_.clear();
  moduleButtons_.clear();
  if (!root) return;
  // A missing chip is stored as null rather than skipped, so that index i here still matches
  // Names::CategoryChips[i]. ApplyCategoryClasses depends on that pairing.
  for (auto name : Names::CategoryChips) categoryButtons_.push_back(root->Q<Button>(name));
  preview_ = root->Q(Names::PreviewContainer);
  backdrop_ = root->Q(Names::Backdrop);
  summary_ = root->Q(Names::SummaryLabel);
  summaryCaption_ = root->Q(Names::SummaryCaption);
  hint_ = root->Q(Names::Hint);
  if (preview_) {
    for (auto name : Names::CategoryChips) {
      std::string key(name);
      if (decorations_.count(key)) continue;
      auto decoration = std::make_shared<VisualElement>();
      decoration->SetName(key + std::string(kDecorationSuffix));
      // Decorations ignore picking, so they do not take clicks meant for the chips.
      decoration->SetPickingMode(engine::ui::PickingMode::Ignore);
      decoration->AddToClassList(Classes::Decoration);
      decoration->AddToClassList(key);
      preview_->Insert(0, decoration);
      decorations_[key] = decoration;
    }
  }
  if (backdrop_) {
    if (auto path = LoadPreviewTexture(std::string(kBackdropKey))) {
      backdrop_->Style().backgroundImage = engine::ui::Background::FromResource(*path);
    }
    // The order of these calls sets the stacking among siblings: the backdrop comes forward first,
    // the picture layers go over it and the chips end on top, where they stay visible and
    // clickable.
    backdrop_->BringToFront();
  }
  for (auto& layer : layers_) layer->BringToFront();
  for (auto& chip : categoryButtons_) {
    if (chip) chip->BringToFront();
  }
  moduleContainer_ = root->Q({}, Names::ModuleContainerClass);
  if (moduleContainer_) moduleButtons_ = moduleContainer_->Query<Button>({}, Names::ModuleChipClass);
  for (auto& chip : moduleButtons_) EnsureChipRing(*chip);
}

bool HomeFilterChips::Selected(std::string_view name) const {
  return std::find(selection_.begin(), selection_.end(), name) != selection_.end();
}

void HomeFilterChips::LoadFilterChips() {
  using engine::PlayerPrefs;
  // Both conditions are needed. A selection saved before the tour was finished is ignored and
  // overwritten with the default right arm below.
  const bool stored = PlayerPrefs::GetInt(Keys::TourDone, 0) != 0 && PlayerPrefs::HasKey(Keys::Categories);
  selection_.clear();
  if (stored) {
    for (auto& part : txt::Split(PlayerPrefs::GetString(Keys::Categories), ',', txt::SplitRemoveEmpty)) {
      // Repeated names in the stored text are dropped, and the first occurrence decides the order.
      if (!Selected(part)) selection_.push_back(part);
    }
    primary_ = PlayerPrefs::GetString(Keys::Primary);
    // An older default selected the left arm alone; the right arm replaced it.
    if (selection_.size() == 1 && selection_[0] == Names::ArmLeft && (primary_.empty() || primary_ == Names::ArmLeft)) {
      selection_ = {std::string(Names::ArmRight)};
      primary_ = std::string(Names::ArmRight);
      PlayerPrefs::SetString(Keys::Categories, Names::ArmRight);
      PlayerPrefs::SetString(Keys::Primary, Names::ArmRight);
      PlayerPrefs::Save();
    }
  } else {
    selection_ = {std::string(Names::ArmRight)};
    primary_ = std::string(Names::ArmRight);
    SaveFilterChips();
  }
  ApplyCategoryClasses();
  std::vector<std::string> modules;
  if (stored) modules = txt::Split(PlayerPrefs::GetString(Keys::Modules), ',', txt::SplitRemoveEmpty);
  else modules = {std::string(Names::SkeletonChip)};
  // An empty stored list also falls back to the skeleton chip, so a state with all modules off
  // does not survive the next load.
  if (modules.empty()) modules = {std::string(Names::SkeletonChip)};
  for (auto& chip : moduleButtons_) {
    // Chips missing from the list are switched off explicitly, which clears any state left on the
    // buttons.
    SetModuleChipState(*chip, std::find(modules.begin(), modules.end(), chip->Name()) != modules.end());
  }
  RefreshPreviewLayers();
}

// Brings buttons and decorations in line with selection_. A decoration is updated even if its
// button is missing, because the two are looked up independently.
void HomeFilterChips::ApplyCategoryClasses() {
  for (std::size_t i = 0; i < categoryButtons_.size(); ++i) {
    const bool on = Selected(Names::CategoryChips[i]);
    if (categoryButtons_[i]) categoryButtons_[i]->EnableInClassList(Classes::Selected, on);
    auto decoration = decorations_.find(std::string(Names::CategoryChips[i]));
    if (decoration != decorations_.end()) decoration->second->EnableInClassList(Classes::Highlight, on);
  }
}

// Lists are stored as comma-separated chip names, such as "chip-arm-right,chip-head", which
// LoadFilterChips splits again; a chip name must therefore never contain a comma. The module list
// is read from the buttons at the moment of saving, so a chip's class has to be changed before
// this call.
void HomeFilterChips::SaveFilterChips() {
  using engine::PlayerPrefs;
  PlayerPrefs::SetString(Keys::Categories, txt::Join(selection_, ","));
  PlayerPrefs::SetString(Keys::Primary, primary_);
  PlayerPrefs::SetString(Keys::Modules, txt::Join(ModulesOn(), ","));
  PlayerPrefs::Save();
}

std::vector<std::string> HomeFilterChips::ModulesOn() const {
  std::vector<std::string> on;
  for (const auto& chip : moduleButtons_) {
    if (chip->ClassListContains(Classes::On)) on.push_back(chip->Name());
  }
  return on;
}

// The button's class, not selection_, decides whether the click selects or deselects, so the two
// must agree beforehand.
void HomeFilterChips::OnCategoryClicked(Button& chip) {
  const std::string name = chip.Name();
  const bool was = chip.ClassListContains(Classes::Selected);
  chip.EnableInClassList(Classes::Selected, !was);
  auto decoration = decorations_.find(name);
  if (decoration != decorations_.end()) decoration->second->EnableInClassList(Classes::Highlight, !was);
  if (was) {
    // Deselecting leaves primary_ alone, so it can name a chip that is no longer selected.
    // BuildStartKeySet compares it with selected chips only, so such a name has no effect there.
    selection_.erase(std::remove(selection_.begin(), selection_.end(), name), selection_.end());
  } else {
    if (!Selected(name)) selection_.push_back(name);
    primary_ = name;
  }
  if (analytics_) analytics_->ReportUiAction(name);
  SaveFilterChips();
  RefreshSelectionSummary();
  RefreshPreviewLayers();
}

// The summary needs no refresh here, since it is built from the regions alone.
void HomeFilterChips::OnModuleClicked(Button& chip) {
  SetModuleChipState(chip, !chip.ClassListContains(Classes::On));
  if (analytics_) analytics_->ReportUiAction(chip.Name());
  SaveFilterChips();
  if (AnyModuleChipOn()) HideHint();
  RefreshPreviewLayers();
}

// The On class set here is the module's actual state, read back by ModulesOn, AnyModuleChipOn and
// both key builders; ring and colours merely show it.
void HomeFilterChips::SetModuleChipState(Button& chip, bool on) {
  chip.EnableInClassList(Classes::On, on);
  auto& style = chip.Style();
  style.borderLeftWidth = style.borderTopWidth = style.borderRightWidth = style.borderBottomWidth = 2.0f;
  const engine::Color clear(0, 0, 0, 0);
  // The chip's own border keeps its width but is transparent in both states, so switching does not
  // change the chip's size. The visible outline comes from the ring.
  style.borderLeftColor = style.borderTopColor = style.borderRightColor = style.borderBottomColor = clear;
  auto ring = EnsureChipRing(chip);
  SetDisplay(ring.get(), on);
  engine::Color colour = clear;
  if (on) {
    colour = engine::Color(0.0f, 102.0f / 255.0f, 1.0f, 1.0f);
    // The dark class is tested first and wins if the root carries both theme classes. Without a
    // root the default blue stays.
    if (root_ && root_->ClassListContains(Classes::Dark)) colour = engine::Color(50 / 255.0f, 120 / 255.0f, 246 / 255.0f, 1);
    else if (root_ && root_->ClassListContains(Classes::Retired)) colour = engine::Color(60 / 255.0f, 130 / 255.0f, 1, 1);
  }
  auto& ringStyle = ring->Style();
  ringStyle.borderLeftColor = ringStyle.borderTopColor = ringStyle.borderRightColor = ringStyle.borderBottomColor =
      colour;
  ring->MarkDirtyRepaint();
  chip.MarkDirtyRepaint();
  if (moduleContainer_) moduleContainer_->MarkDirtyRepaint();
}

// Returns the chip's ring, creating it on first use, so the result is never null and callers may
// use it directly.
std::shared_ptr<VisualElement> HomeFilterChips::EnsureChipRing(Button& chip) {
  auto ring = chip.Q(Names::Ring);
  // The search also reaches deeper descendants, so the parent test makes sure that only a ring
  // directly inside this chip is reused.
  if (ring && ring->Parent() == &chip) return ring;
  ring = std::make_shared<VisualElement>();
  ring->SetName(std::string(Names::Ring));
  ring->SetPickingMode(engine::ui::PickingMode::Ignore);
  ring->AddToClassList(Classes::RingClass);
  auto& style = ring->Style();
  style.position = engine::ui::Position::Absolute;
  // Zero offsets on all four sides of an absolutely positioned element stretch the ring over the
  // chip without moving its content.
  style.left = style.top = style.right = style.bottom = engine::ui::Length(0.0f);
  style.borderLeftWidth = style.borderTopWidth = style.borderRightWidth = style.borderBottomWidth = 2.0f;
  style.borderTopLeftRadius = style.borderTopRightRadius = style.borderBottomRightRadius =
      style.borderBottomLeftRadius = engine::ui::Length(12.0f);
  style.display = DisplayStyle::None;
  chip.Add(ring);
  return ring;
}

bool HomeFilterChips::AnyModuleChipOn() const {
  return std::any_of(moduleButtons_.begin(), moduleButtons_.end(),
                     [](const auto& chip) { return chip->ClassListContains(Classes::On); });
}

bool HomeFilterChips::IsModuleChipOn(std::string_view name) const {
  return std::any_of(moduleButtons_.begin(), moduleButtons_.end(), [&](const auto& chip) {
    return chip->Name() == name && chip->ClassListContains(Classes::On);
  });
}

// Lists regions, not chips, in the fixed order of kOrder. With both arms and then the head
// selected, the fallback texts give "Head · Arm". The three arrays are read with the same index
// and must be kept parallel.
void HomeFilterChips::RefreshSelectionSummary() {
  static constexpr std::array<std::string_view, 4> kOrder = {"head", kUpperLimb, "trunk", kLowerLimb};
  static constexpr std::array<std::string_view, 4> kKeys = {"home.region.head", "home.region.arm", "home.region.trunk",
                                                            "home.region.leg"};
  static constexpr std::array<std::string_view, 4> kFallbacks = {"Head", "Arm", "Trunk", "Leg"};
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < kOrder.size(); ++i) {
    const bool any = std::any_of(selection_.begin(), selection_.end(),
                                 [&](const std::string& chip) { return CategoryOf(chip).first == kOrder[i]; });
    if (any) labels.push_back(texts_.LocalizeOr(kKeys[i], kFallbacks[i]));
  }
  // The cast gives null for a missing element or one that cannot hold text, and the label is then
  // skipped.
  if (auto label = std::dynamic_pointer_cast<engine::ui::TextElement>(summary_)) {
    label->SetText(txt::Join(labels, " · "));
  }
  SetDisplay(summaryCaption_.get(), !labels.empty());
}

// Two selected sides of a limb become one entry without a variant: both legs and the right arm
// give "lowerlimb" with no variant, then "upperlimb" with ".rt". The order head, legs, trunk, arms
// is independent of the clicks and carries through to the stacking of the preview pictures.
std::vector<std::pair<std::string, std::string>> HomeFilterChips::SelectedCategoryVariants() const {
  std::vector<std::pair<std::string, std::string>> result;
  auto pair = [&](std::string_view first, std::string_view second) {
    if (Selected(first) && Selected(second)) {
      result.push_back({CategoryOf(first).first, ""});
      return;
    }
    for (auto name : {first, second}) {
      if (Selected(name)) result.push_back(CategoryOf(name));
    }
  };
  if (Selected(Names::Head)) result.push_back(CategoryOf(Names::Head));
  pair(Names::LegLeft, Names::LegRight);
  if (Selected(Names::Trunk)) result.push_back(CategoryOf(Names::Trunk));
  pair(Names::ArmLeft, Names::ArmRight);
  return result;
}

// Builds a picture name from the ids at positions 1 and 2, the optional extras, one more module
// and the region. With ids A and B, extra C, "upperlimb" and ".rt", the joined text
// "A_B_C_upperlimb.rt" becomes "a-b-c-upperlimb-right". Separators are replaced in the finished
// text, so an underscore inside an id turns into a hyphen too.
std::string HomeFilterChips::BuildPreviewLayerKey(const std::string& category, const std::string& variant,
                                                  bool withExtras, const std::string& extra) {
  std::vector<std::string> parts = {ModuleId(1), ModuleId(2)};
  if (withExtras) {
    for (int position : {9, 10, 11}) parts.push_back(ModuleId(position));
  }
  if (!extra.empty()) parts.push_back(extra);
  std::string text = txt::Join(parts, kPartSeparator) + std::string(kPartSeparator) + category + variant;
  text = txt::ToLower(text);
  text = txt::Replace(text, kRight, "-right");
  text = txt::Replace(text, kLeft, "-left");
  return txt::Replace(text, kPartSeparator, "-");
}

std::vector<std::string> HomeFilterChips::BuildPreviewLayerKeys() const {
  static constexpr std::array<std::string_view, 7> kPreviewChips = {
      Names::SystemsChip, "module-muscles", "module-organs", "module-cartilage", "module-arteries", "module-veins",
      Names::NervesChip};
  // Modules outside this list have no picture of their own. If only such chips are on, for example
  // skeleton and skin, there are no layers at all.
  if (std::none_of(kPreviewChips.begin(), kPreviewChips.end(), [&](auto name) { return IsModuleChipOn(name); })) {
    return {};
  }
  const bool extras = IsModuleChipOn(Names::SystemsChip);
  std::vector<std::string> layerModules;
  for (auto name : {"module-muscles", "module-organs", "module-cartilage", "module-arteries", "module-veins"}) {
    // The result of FindModuleChip is used unchecked, so each name in this loop must exist in the
    // chip table. Taking the first position is enough because these chips have exactly one.
    if (IsModuleChipOn(name)) layerModules.push_back(ModuleId(FindModuleChip(name)->positions[0]));
  }
  const bool perCategory = IsModuleChipOn(Names::NervesChip);
  // Each module picture already contains the extras when the systems chip is on, so a separate
  // base picture is needed only without such modules or together with nerves. For one region,
  // systems and muscles give one key; adding nerves gives three: nerves, base and muscles.
  const bool baseLayer = extras && (layerModules.empty() || perCategory);
  std::vector<std::string> keys;
  auto add = [&](std::string key) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
  };
  // With no region selected this loop does not run, and the result is empty whatever modules are
  // on.
  for (const auto& [category, variant] : SelectedCategoryVariants()) {
    if (perCategory) add(BuildPreviewLayerKey(category, variant, false, ModuleId(4)));
    if (baseLayer) add(BuildPreviewLayerKey(category, variant, true, ""));
    for (const auto& module : layerModules) add(BuildPreviewLayerKey(category, variant, extras, module));
  }
  return keys;
}

// Returns a resource path without its extension, not a loaded picture. Only paths that were found
// are cached, so a missing picture is looked up again on the next request.
std::optional<std::string> HomeFilterChips::LoadPreviewTexture(const std::string& key) {
  if (txt::IsBlank(key)) return std::nullopt;
  auto cached = textureCache_.find(key);
  if (cached != textureCache_.end()) return cached->second;
  std::string path = std::string(kPreviewPrefix) + key;
  if (!engine::Resources::Locate(path, {".png"})) return std::nullopt;
  textureCache_[key] = path;
  return path;
}

void HomeFilterChips::RefreshPreviewLayers() {
  if (!preview_) return;
  auto keys = BuildPreviewLayerKeys();
  std::string signature = txt::Join(keys, "|");
  // The optional tells a first run from an earlier run with no keys, whose signature is an empty
  // string. Equal signatures mean the same pictures in the same order, so the work can be skipped.
  if (lastSignature_ && *lastSignature_ == signature) return;
  lastSignature_ = signature;
  std::size_t used = 0;
  for (const auto& key : keys) {
    auto path = LoadPreviewTexture(key);
    // A key without a picture takes no layer: if the second of three is missing, the first and
    // third use layers 0 and 1.
    if (!path) continue;
    while (used >= layers_.size()) {
      auto layer = std::make_shared<VisualElement>();
      layer->SetName(std::string(kLayerPrefix) + std::to_string(layers_.size()));
      layer->SetPickingMode(engine::ui::PickingMode::Ignore);
      layer->AddToClassList(Classes::Layer);
      preview_->Add(layer);
      layers_.push_back(layer);
      // A new layer is added as the last child and would cover the chips, so they are brought
      // forward again.
      for (auto& chip : categoryButtons_) {
        if (chip) chip->BringToFront();
      }
    }
    SetDisplay(layers_[used].get(), true);
    layers_[used]->Style().backgroundImage = engine::ui::Background::FromResource(*path);
    ++used;
  }
  // Surplus layers are hidden and kept for reuse, so the pool only grows to the largest number
  // needed so far.
  for (std::size_t i = used; i < layers_.size(); ++i) SetDisplay(layers_[i].get(), false);
}

// Yields one key per selected region, each starting with the same module part. With module ids A
// and B on and both arms, then the head selected, the result is "A_B_upperlimb+A_B_head".
std::string HomeFilterChips::BuildStartKeySet() const {
  std::vector<std::string> ids;
  for (const auto& chip : moduleButtons_) {
    if (!chip->ClassListContains(Classes::On)) continue;
    const auto* known = FindModuleChip(chip->Name());
    if (!known) continue;
    for (int position : known->positions) {
      std::string id = ModuleId(position);
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  }
  // Stable by position in the module order (ids not listed go last).
  std::vector<std::pair<int, std::size_t>> order;
  // Pairing each position with its index makes ties fall back to the collecting order, which
  // std::sort alone would not guarantee.
  for (std::size_t i = 0; i < ids.size(); ++i) order.push_back({ModuleOrder::PositionOf(ids[i]), i});
  std::sort(order.begin(), order.end());
  std::vector<std::string> sorted;
  for (const auto& [position, index] : order) sorted.push_back(ids[index]);
  ids = std::move(sorted);
  const std::string modulePart = txt::Join(ids, kPartSeparator);
  if (selection_.empty()) return modulePart + std::string(kEmptySelectionSuffix);
  const bool bothArms = Selected(Names::ArmLeft) && Selected(Names::ArmRight);
  const bool bothLegs = Selected(Names::LegLeft) && Selected(Names::LegRight);
  std::vector<std::pair<std::string, std::string>> kept;  // (category, chip)
  for (const auto& chip : selection_) {
    const std::string category = CategoryOf(chip).first;
    auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& entry) { return entry.first == category; });
    if (found == kept.end()) kept.push_back({category, chip});
    else if (chip == primary_) found->second = chip;
  }
  std::vector<std::string> keys;
  for (const auto& [category, chip] : kept) {
    std::string variant = CategoryOf(chip).second;
    // With both sides selected the side marker is dropped, so a single key stands for the whole
    // limb.
    if ((category == kUpperLimb && bothArms) || (category == kLowerLimb && bothLegs)) variant.clear();
    keys.push_back(modulePart + std::string(kPartSeparator) + category + variant);
  }
  return txt::Join(keys, kKeySetSeparator);
}

// Shows the hint in two steps and hides it after kHintShowMs. Each call of ShowHint or HideHint
// raises hintToken_, and a scheduled callback acts only if its own number is still current, so
// older timers expire without effect.
void HomeFilterChips::ShowHint() {
  if (!hint_) return;
  const int token = ++hintToken_;
  SetDisplay(hint_.get(), true);
  hint_->RemoveFromClassList(Classes::HintVisible);
  std::weak_ptr<VisualElement> weak = hint_;
  // The visible class is added in a later scheduler run, after the element has been displayed
  // without it, so the change of class can act as a transition.
  hint_->Schedule().Execute([this, weak, token] {
    if (auto hint = weak.lock(); hint && token == hintToken_) hint->AddToClassList(Classes::HintVisible);
  });
  hint_->Schedule().Execute([this, token] {
    if (token == hintToken_) HideHint();
  })->StartingIn(kHintShowMs);
}

// The class goes at once, but the element stays displayed for kHintFadeMs so that the fade can
// finish. If hiding takes token 6 and the hint is shown again within that time with token 7, the
// pending callback still holds 6 and leaves the hint visible.
void HomeFilterChips::HideHint() {
  if (!hint_) return;
  const int token = ++hintToken_;
  hint_->RemoveFromClassList(Classes::HintVisible);
  std::weak_ptr<VisualElement> weak = hint_;
  hint_->Schedule().Execute([this, weak, token] {
    if (auto hint = weak.lock(); hint && token == hintToken_) SetDisplay(hint.get(), false);
  })->StartingIn(kHintFadeMs);
}

}  // namespace velmora
