/*
 * Draws the gallery screen and turns input into events, while the position, zoom and entry to show
 * are set from outside through the fill operations. OnEnable looks up the elements, binds the
 * handlers and then reapplies the stored zoom and position; OnDisable removes the handlers and
 * ends drags and key repeat. Scrubbing, stepping and zoom clicks only raise events, so the display
 * changes when SetPosition, SetZoom or SetImage is called in response. Layout is computed from
 * resolved element sizes, which is why the geometry callbacks run the same layout methods again
 * when a size changes.
 */
#include "gallery/GalleryView.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "app/analytics/IAnalyticsService.h"
#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScheduledItem.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/VisualElement.h"
#include "gallery/GalleryCategoryNames.h"
#include "gallery/GalleryTexts.h"
#include "ui/layout/ScreenShape.h"
#include "ui/layout/SectionNavBar.h"

namespace velmora {

using engine::ui::DisplayStyle;
using engine::ui::Length;
using engine::ui::StyleKeyword;
using engine::ui::VisualElement;

namespace {

constexpr std::string_view kTitleKey = "gallery.title";
constexpr std::string_view kTitleFallback = "Image gallery";
constexpr std::string_view kLoadingTitleKey = "gallery.loading.title";
constexpr std::string_view kLoadingTitleFallback = "Loading the gallery";
constexpr std::string_view kEmptyTitleKey = "gallery.empty.title";
constexpr std::string_view kEmptyTitleFallback = "No images";
constexpr std::string_view kPositionKey = "gallery.position";
constexpr std::string_view kPositionFallback = "{0} of {1}";
// The counter and percent patterns are fixed, while the position pattern above can be replaced by
// a translation with its own word order.
constexpr std::string_view kCounterFormat = "{0} · {1} / {2}";
constexpr std::string_view kPercentFormat = "{0}%";

// An element that has not been laid out can report NaN, so a size counts only when it is a number
// above zero.
bool Sized(float value) { return !std::isnan(value) && value > 0.0f; }

void SetLabel(const std::shared_ptr<engine::ui::Label>& label, std::string_view text) {
  if (label) label->SetText(std::string(text));
}

void Display(const std::shared_ptr<VisualElement>& element, bool shown) {
  if (element) element->Style().display = shown ? DisplayStyle::Flex : DisplayStyle::None;
}

}  // namespace

// At kInitialZoom a portrait screen fits the picture to the frame's height, even if it then
// overhangs the sides; landscape also limits it to the frame's width, so the whole picture shows.
// Zoom scales the width, and the height follows from kAspect. The offsets centre the result and
// turn negative when it is larger than the frame: a width of 400 in a frame of 300 gives left =
// -50.
GalleryView::PictureFit GalleryView::FitFor(float frameWidth, float frameHeight, int zoomPercent, bool landscape) {
  float base = landscape ? std::min(frameWidth, frameHeight / kAspect) : frameHeight / kAspect;
  PictureFit fit;
  fit.width = std::max(1.0f, static_cast<float>(zoomPercent) * base / static_cast<float>(kInitialZoom));
  fit.height = fit.width * kAspect;
  fit.left = (frameWidth - fit.width) * 0.5f;
  fit.top = (frameHeight - fit.height) * 0.5f;
  return fit;
}

// Centres the thumb on the position but keeps it inside the track: at 0 its offset is 0, at 1 it
// is trackLength - kThumbSize. On a track shorter than the thumb the max keeps the upper bound at
// 0, since std::clamp needs bounds in order. For the same reason trackLength must not be negative.
float GalleryView::ThumbOffset(float trackLength, float position) {
  float v = std::clamp(trackLength * position, 0.0f, trackLength);
  return std::clamp(v - kThumbSize * 0.5f, 0.0f, std::max(0.0f, trackLength - kThumbSize));
}

std::string GalleryView::Text(std::string_view key, std::string_view fallback) const {
  return GalleryTexts::LocalizeOrFallback(Localization(), key, fallback);
}

void GalleryView::Report(std::string_view action) {
  if (auto* analytics = Analytics()) analytics->ReportUiAction(action);
}

// ---- lifecycle --------------------------------------------------------------------

void GalleryView::OnEnable() {
  ScreenView::OnEnable();
  LookUpElements();
  if (!root_) return;
  BindCallbacks();
  LocalizeViewRoot();
  // The gallery is one of the home screen's cards.
  SectionNavBar::MarkCurrentSection(root_.get(), SectionNavBar::HomeItem);
  // Zoom and position outlive a disable, so the elements just looked up are brought to the stored
  // values here. Elements without a size yet are skipped and caught up by the geometry callbacks,
  // which are already bound at this point.
  SetZoom(zoomPercent_);
  position_ = std::clamp(position_, 0.0f, 1.0f);
  RefreshPositionDisplays();
  root_->Focus();
}

void GalleryView::LocalizeViewRoot() {
  ScreenView::LocalizeViewRoot();
  SetLabel(screenTitle_, Text(kTitleKey, kTitleFallback));
  for (const auto& chip : categoryChips_) {
    // A chip whose key has no row keeps the text it already has.
    auto row = GalleryCategoryNames::Find(CategoryKeyOf(chip.get()));
    if (row) chip->SetText(Text(row->textKey, row->fallback));
  }
}

// The drag flags and the repeat are reset by hand because, with the callbacks gone, the release of
// the pointer or key that normally ends them no longer reaches this view.
void GalleryView::OnDisable() {
  UnbindCallbacks();
  draggingVertical_ = false;
  draggingHorizontal_ = false;
  StopRepeat();
  ScreenView::OnDisable();
}

void GalleryView::LookUpElements() {
  root_ = DocumentRoot();
  // Emptied first because the nav buttons are appended below; a second enable would otherwise list
  // them twice.
  categoryChips_.clear();
  relatedChips_.clear();
  navItems_.clear();
  if (!root_) return;
  root_->SetFocusable(true);
  auto q = [this](std::string_view name) { return root_->Q(name); };
  auto label = [this](std::string_view name) { return root_->Q<engine::ui::Label>(name); };
  auto button = [this](std::string_view name) { return root_->Q<engine::ui::Button>(name); };
  contentPanel_ = q(kContentPanel);
  statusPanel_ = q(kStatusPanel);
  statusTitle_ = label(kStatusTitle);
  statusMessage_ = label(kStatusMessage);
  progressBar_ = q(kProgressBar);
  progressFill_ = q(kProgressFill);
  backButton_ = button(kBackButton);
  screenTitle_ = label(kScreenTitle);
  counterLabel_ = label(kCounterLabel);
  zoomLabel_ = label(kZoomLabel);
  imageFrame_ = q(kImageFrame);
  picture_ = q(kPicture);
  positionLabel_ = label(kPositionLabel);
  percentLabel_ = label(kPercentLabel);
  captionLabel_ = label(kCaptionLabel);
  relatedTitle_ = label(kRelatedTitle);
  relatedTag_ = label(kRelatedTag);
  relatedText_ = label(kRelatedText);
  catalogTitle_ = label(kCatalogTitle);
  verticalTrack_ = q(kVerticalTrack);
  verticalFill_ = q(kVerticalFill);
  verticalThumb_ = q(kVerticalThumb);
  horizontalTrack_ = q(kHorizontalTrack);
  horizontalFill_ = q(kHorizontalFill);
  horizontalThumb_ = q(kHorizontalThumb);
  rail_ = q(kRail);
  railMarker_ = q(kRailMarker);
  zoomIn_ = button(kZoomIn);
  zoomOut_ = button(kZoomOut);
  categoryChips_ = root_->Query<engine::ui::Button>({}, kCategoryChipClass);
  relatedChips_ = root_->Query<engine::ui::Button>({}, kRelatedChipClass);
  // Appended without a null check, so that index i here stays index i of the nav events in
  // BindCallbacks.
  for (const auto& item : SectionNavBar::Items) navItems_.push_back(button(item.elementName));
}

// Keeps the button together with its token, because UnbindCallbacks needs both to remove the
// handler.
void GalleryView::BindClick(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action) {
  if (!button) return;
  clicks_.push_back({button, button->Clicked().Add(std::move(action))});
}

void GalleryView::BindCallbacks() {
  // Binding on top of an earlier binding would make one click fire its event twice.
  if (bound_) UnbindCallbacks();
  bound_ = true;
  BindClick(backButton_, [this] {
    Report(kBackAction);
    BackClicked.Invoke();
  });
  BindClick(zoomIn_, [this] {
    Report(kZoomInAction);
    ZoomStepped.Invoke(10);
  });
  BindClick(zoomOut_, [this] {
    Report(kZoomOutAction);
    ZoomStepped.Invoke(-10);
  });
  // Order and number must match SectionNavBar::Items, from which navItems_ was filled, since one
  // index serves both.
  engine::Event<>* navEvents[] = {&NavHomeClicked, &NavCatalogClicked, &NavViewerClicked, &NavSearchClicked,
                                  &NavProfileClicked};
  for (std::size_t i = 0; i < navItems_.size(); ++i) {
    auto* event = navEvents[i];
    // Captures the pointer to the member event by value; the array itself is gone by the time of a
    // click.
    BindClick(navItems_[i], [event] { event->Invoke(); });
  }
  for (const auto& chip : categoryChips_) {
    // The handler is stored in the chip's own event, where a shared_ptr to the chip would form a
    // cycle and keep it alive.
    auto* element = chip.get();
    BindClick(chip, [this, element] { CategorySelected.Invoke(CategoryKeyOf(element)); });
  }
  for (const auto& chip : relatedChips_) {
    auto* element = chip.get();
    BindClick(chip, [this, element] {
      // The pointer form of any_cast gives null instead of throwing when the data is no
      // std::string, so a chip that SetRelatedChips has not filled yet does nothing.
      const auto* id = std::any_cast<std::string>(&element->UserData());
      if (id && !engine::text::IsBlank(*id)) RelatedSelected.Invoke(*id);
    });
  }
  if (imageFrame_) {
    imageFrame_->RegisterCallback(this, &GalleryView::OnFrameGeometry);
    clickFrame_ = imageFrame_->RegisterCallback<engine::ui::ClickEvent>([this](engine::ui::ClickEvent&) {
      Report(kFrameAction);
      NextRelatedRequested.Invoke();
    });
  }
  // Both tracks share one set of handlers, which tell them apart by the event's current target.
  for (const auto& track : {verticalTrack_, horizontalTrack_}) {
    if (!track) continue;
    track->RegisterCallback(this, &GalleryView::OnTrackDown);
    track->RegisterCallback(this, &GalleryView::OnTrackMove);
    track->RegisterCallback(this, &GalleryView::OnTrackUp);
    track->RegisterCallback(this, &GalleryView::OnTrackGeometry);
  }
  if (rail_) rail_->RegisterCallback(this, &GalleryView::OnRailGeometry);
  // In the trickle-down phase the root sees the arrow keys before a focused child can use them.
  root_->RegisterCallback(this, &GalleryView::OnKeyDown, engine::ui::TrickleDown::TrickleDown);
  root_->RegisterCallback(this, &GalleryView::OnKeyUp, engine::ui::TrickleDown::TrickleDown);
}

// Mirrors BindCallbacks: a callback registered there needs its counterpart here, with the same
// phase for the key handlers, or it stays registered after the view is disabled.
void GalleryView::UnbindCallbacks() {
  for (auto& binding : clicks_) binding.button->Clicked().Remove(binding.token);
  clicks_.clear();
  if (!bound_) return;
  bound_ = false;
  if (imageFrame_) {
    imageFrame_->UnregisterCallback(this, &GalleryView::OnFrameGeometry);
    imageFrame_->UnregisterCallback(clickFrame_);
  }
  for (const auto& track : {verticalTrack_, horizontalTrack_}) {
    if (!track) continue;
    track->UnregisterCallback(this, &GalleryView::OnTrackDown);
    track->UnregisterCallback(this, &GalleryView::OnTrackMove);
    track->UnregisterCallback(this, &GalleryView::OnTrackUp);
    track->UnregisterCallback(this, &GalleryView::OnTrackGeometry);
  }
  if (rail_) rail_->UnregisterCallback(this, &GalleryView::OnRailGeometry);
  if (root_) {
    root_->UnregisterCallback(this, &GalleryView::OnKeyDown, engine::ui::TrickleDown::TrickleDown);
    root_->UnregisterCallback(this, &GalleryView::OnKeyUp, engine::ui::TrickleDown::TrickleDown);
  }
}

// ---- fill operations --------------------------------------------------------------

void GalleryView::ShowLoading(std::string_view text, float progress) {
  Display(contentPanel_, false);
  Display(statusPanel_, true);
  SetLabel(statusTitle_, Text(kLoadingTitleKey, kLoadingTitleFallback));
  SetLabel(statusMessage_, text);
  // Negative progress stands for an unknown amount and hides the bar. Otherwise 0.25 fills it to
  // 25 percent, and 1.5 is cut to 100.
  if (progress >= 0.0f) {
    ShowProgressBar(std::clamp(progress, 0.0f, 1.0f));
  } else {
    HideProgressBar();
  }
  // Empties the hidden content too, so the previous entry does not reappear when the panel is
  // shown again.
  ClearEntry();
}

void GalleryView::ShowLoadResult(bool hasEntries, std::string_view statusText) {
  Display(contentPanel_, hasEntries);
  Display(statusPanel_, !hasEntries);
  SetLabel(statusTitle_, hasEntries ? std::string() : Text(kEmptyTitleKey, kEmptyTitleFallback));
  SetLabel(statusMessage_, statusText);
  if (!hasEntries) ClearEntry();
  HideProgressBar();
}

void GalleryView::ShowProgressBar(float fraction) {
  Display(progressBar_, true);
  if (progressFill_) progressFill_->Style().width = Length::Percent(fraction * 100.0f);
}

void GalleryView::HideProgressBar() {
  Display(progressBar_, false);
  if (progressFill_) progressFill_->Style().width = Length::Percent(0.0f);
}

void GalleryView::ClearEntry() {
  SetLabel(counterLabel_, "");
  SetLabel(positionLabel_, "");
  SetLabel(percentLabel_, "");
  SetLabel(captionLabel_, "");
  if (picture_) {
    picture_->Style().backgroundImage = StyleKeyword::Null;
    picture_->RemoveFromClassList(kPictureLoadedClass);
  }
}

void GalleryView::SetCatalogTitle(std::string_view text) { SetLabel(catalogTitle_, text); }

// Takes two separate counts: number and total go to the counter, position and count to the
// position label. With "Muscles", 4, 30, 84, 200 and 42 the labels read "Muscles · 4 / 30", "84 of
// 200" (in the fallback pattern) and "42%". The percentage is shown as given, not derived from the
// position.
void GalleryView::SetEntryTexts(std::string_view categoryName, int number, int total, int position, int count,
                                int percent, std::string_view caption) {
  SetLabel(counterLabel_,
           GalleryTexts::Format(kCounterFormat, {categoryName, std::to_string(number), std::to_string(total)}));
  SetLabel(positionLabel_, GalleryTexts::Format(Text(kPositionKey, kPositionFallback),
                                                {std::to_string(position), std::to_string(count)}));
  SetLabel(percentLabel_, GalleryTexts::Format(kPercentFormat, {std::to_string(percent)}));
  SetLabel(captionLabel_, caption);
}

// The track handlers move no thumb themselves; fills, thumbs and rail marker follow a drag only
// through this call.
void GalleryView::SetPosition(float fraction) {
  position_ = std::clamp(fraction, 0.0f, 1.0f);
  RefreshPositionDisplays();
}

void GalleryView::SetZoom(int percent) {
  // The clamped value is what gets stored, shown and used for the fit, so a step beyond kMaxZoom
  // changes nothing.
  zoomPercent_ = std::clamp(percent, kMinZoom, kMaxZoom);
  SetLabel(zoomLabel_, GalleryTexts::Format(kPercentFormat, {std::to_string(zoomPercent_)}));
  FitImage();
}

void GalleryView::SetImage(const std::shared_ptr<engine::Texture2D>& texture) {
  if (!picture_) return;
  if (!texture) {
    picture_->Style().backgroundImage = StyleKeyword::Null;
    picture_->RemoveFromClassList(kPictureLoadedClass);
    return;
  }
  picture_->Style().backgroundImage = engine::ui::Background(texture);
  picture_->AddToClassList(kPictureLoadedClass);
  // The picture's size depends on the frame and the zoom, not on the texture, so the fit is the
  // same for a preview and a full image.
  FitImage();
}

void GalleryView::SetRelatedTexts(const GalleryRelatedItem* item) {
  // Null leaves the previous texts in place.
  if (!item) return;
  SetLabel(relatedTitle_, item->Title);
  SetLabel(relatedTag_, item->Tag);
  SetLabel(relatedText_, item->Text);
}

// Chips are matched to items by index. A list of one item shows the first chip and hides the rest,
// null hides them all, and items beyond the number of chips are not shown.
void GalleryView::SetRelatedChips(const std::vector<GalleryRelatedItem>* items, std::string_view selectedId) {
  for (std::size_t i = 0; i < relatedChips_.size(); ++i) {
    const auto& chip = relatedChips_[i];
    bool shown = items && i < items->size();
    Display(chip, shown);
    if (!shown) continue;
    const auto& item = (*items)[i];
    chip->SetText(item.Title);
    // Must be stored as a std::string, the exact type the click handler casts to; with another
    // type the chip would silently stop responding.
    chip->SetUserData(item.Id);
    chip->EnableInClassList(kRelatedSelectedClass, engine::text::EqualsIgnoreCase(item.Id, selectedId));
  }
}

void GalleryView::MarkCategoryChips(std::string_view key) {
  for (const auto& chip : categoryChips_) {
    chip->EnableInClassList(kCategorySelectedClass, engine::text::EqualsIgnoreCase(CategoryKeyOf(chip.get()), key));
  }
}

// The key is the element's name without the chip prefix, so the names in the layout decide which
// category a chip selects. The prefix is matched ignoring case and the rest keeps its case. A name
// without the prefix is the key as it stands, a blank one means all categories, and the bare
// prefix gives an empty key.
std::string GalleryView::CategoryKeyOf(const VisualElement* element) const {
  if (!element || engine::text::IsBlank(element->Name())) return std::string(GalleryCategoryNames::kAllCategories);
  const std::string& name = element->Name();
  if (engine::text::StartsWith(name, kChipNamePrefix, engine::text::StringComparison::OrdinalIgnoreCase)) {
    return name.substr(kChipNamePrefix.size());
  }
  return name;
}

// ---- layout -------------------------------------------------------------------------

void GalleryView::FitImage() {
  if (!imageFrame_ || !picture_) return;
  float w = imageFrame_->ResolvedWidth();
  float h = imageFrame_->ResolvedHeight();
  // Before the first layout there is nothing to fit to; OnFrameGeometry calls again when the
  // frame's size changes.
  if (!Sized(w) || !Sized(h)) return;
  bool landscape = root_ && root_->ClassListContains(ScreenShape::LandscapeClass);
  auto fit = FitFor(w, h, zoomPercent_, landscape);
  auto& style = picture_->Style();
  style.width = Length::Pixels(fit.width);
  style.height = Length::Pixels(fit.height);
  style.left = Length::Pixels(fit.left);
  style.top = Length::Pixels(fit.top);
}

// Each track is handled by itself, so one that is missing or has no size does not hold back the
// other. On a track 200 high, position 0.25 makes the fill 50 high and centres the thumb at 50.
void GalleryView::RefreshPositionDisplays() {
  if (verticalTrack_ && verticalFill_ && verticalThumb_ && Sized(verticalTrack_->ResolvedHeight())) {
    float h = verticalTrack_->ResolvedHeight();
    verticalFill_->Style().height = Length::Pixels(std::clamp(h * position_, 0.0f, h));
    verticalThumb_->Style().top = Length::Pixels(ThumbOffset(h, position_));
  }
  if (horizontalTrack_ && horizontalFill_ && horizontalThumb_ && Sized(horizontalTrack_->ResolvedWidth())) {
    float w = horizontalTrack_->ResolvedWidth();
    horizontalFill_->Style().width = Length::Pixels(std::clamp(w * position_, 0.0f, w));
    horizontalThumb_->Style().left = Length::Pixels(ThumbOffset(w, position_));
  }
  RefreshRail();
}

void GalleryView::RefreshRail() {
  if (!rail_ || !railMarker_ || !Sized(rail_->ResolvedHeight())) return;
  float h = rail_->ResolvedHeight();
  float markerHeight = railMarker_->ResolvedHeight();
  // A marker without a layout counts as 2 high, the least height used. On a rail of 300, a marker
  // of 10 sits at 145 for position 0.5; for position 1 the computed 295 is cut to 290 so that it
  // stays on the rail.
  float m = std::max(2.0f, std::isnan(markerHeight) ? 0.0f : markerHeight);
  railMarker_->Style().top = Length::Pixels(std::clamp(h * position_ - m * 0.5f, 0.0f, std::max(0.0f, h - m)));
}

void GalleryView::OnFrameGeometry(engine::ui::GeometryChangedEvent&) { FitImage(); }
void GalleryView::OnTrackGeometry(engine::ui::GeometryChangedEvent&) { RefreshPositionDisplays(); }
void GalleryView::OnRailGeometry(engine::ui::GeometryChangedEvent&) { RefreshRail(); }

// ---- scrubbing ------------------------------------------------------------------------

float GalleryView::FractionOn(VisualElement* track, bool vertical, engine::Vector2 panelPosition) const {
  auto local = track->WorldToLocal(panelPosition);
  float length = vertical ? track->ResolvedHeight() : track->ResolvedWidth();
  if (std::isnan(length)) length = 0.0f;
  // The divisor is at least 1, so a track without a size causes no division by zero. On a track
  // 200 long, a local coordinate of 50 gives 0.25, while -10 gives 0 after the clamp.
  float value = (vertical ? local.y : local.x) / std::max(1.0f, length);
  return std::clamp(value, 0.0f, 1.0f);
}

void GalleryView::OnTrackDown(engine::ui::PointerDownEvent& event) {
  auto* track = event.CurrentTarget();
  if (!track) return;
  bool vertical = track == verticalTrack_.get();
  // Takes the focus back to the root, so the arrow keys go on working after a click on a track.
  if (root_) root_->Focus();
  (vertical ? draggingVertical_ : draggingHorizontal_) = true;
  // With the pointer captured, moves keep coming to this track when the pointer leaves it;
  // FractionOn then holds the value at 0 or 1.
  track->CapturePointer(event.PointerId());
  // Reported on the press itself, so a plain click on the track jumps there without a drag.
  PositionScrubbed.Invoke(FractionOn(track, vertical, event.Position()));
  event.StopPropagation();
}

void GalleryView::OnTrackMove(engine::ui::PointerMoveEvent& event) {
  auto* track = event.CurrentTarget();
  if (!track) return;
  bool vertical = track == verticalTrack_.get();
  // Moves also arrive while the pointer merely hovers; only a press on this same track makes them
  // count.
  if (!(vertical ? draggingVertical_ : draggingHorizontal_)) return;
  PositionScrubbed.Invoke(FractionOn(track, vertical, event.Position()));
  event.StopPropagation();
}

void GalleryView::OnTrackUp(engine::ui::PointerUpEvent& event) {
  auto* track = event.CurrentTarget();
  if (!track) return;
  (track == verticalTrack_.get() ? draggingVertical_ : draggingHorizontal_) = false;
  track->ReleasePointer(event.PointerId());
  event.StopPropagation();
}

// ---- keys -----------------------------------------------------------------------------

void GalleryView::OnKeyDown(engine::ui::KeyDownEvent& event) {
  auto key = event.GetKeyCode();
  if (key != engine::KeyCode::UpArrow && key != engine::KeyCode::DownArrow) return;
  int direction = key == engine::KeyCode::UpArrow ? -1 : 1;
  // The first step comes at once and the timer adds the later ones. Further key-down events for a
  // held key step as well, but StartRepeat ignores them and the timer keeps its rhythm.
  StepRequested.Invoke(direction);
  StartRepeat(direction);
  event.StopPropagation();
}

void GalleryView::OnKeyUp(engine::ui::KeyUpEvent& event) {
  auto key = event.GetKeyCode();
  if (key != engine::KeyCode::UpArrow && key != engine::KeyCode::DownArrow) return;
  // Releasing either arrow ends the repeat, whichever direction it was running in.
  StopRepeat();
  event.StopPropagation();
}

void GalleryView::StartRepeat(int direction) {
  // Direction 0 means that no repeat is running, so a first -1 or 1 always passes this check.
  if (repeatDirection_ == direction) return;
  // Has to come before the assignment below, because StopRepeat sets the direction back to 0. It
  // also ends the old timer when the user changes from one arrow to the other.
  StopRepeat();
  repeatDirection_ = direction;
  if (!root_) return;
  // The callback reads the member on each tick, so repeatDirection_ must stay non-zero while the
  // item runs.
  repeatItem_ = root_->Schedule().Execute([this] { StepRequested.Invoke(repeatDirection_); })->Every(kRepeatIntervalMs);
}

void GalleryView::StopRepeat() {
  repeatDirection_ = 0;
  // Paused before the handle is dropped, since afterwards this view has no way left to stop the
  // item.
  if (repeatItem_) repeatItem_->Pause();
  repeatItem_.reset();
}

}  // namespace velmora
