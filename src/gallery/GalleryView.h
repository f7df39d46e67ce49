/*
 * Declares the gallery screen's view as a two-way surface: setters and Show methods bring texts,
 * picture, position and zoom in, while events carry the user's clicks, scrubs and steps out to
 * whoever subscribes. Element handles are held as shared pointers, next to the small state that
 * input and drawing have in common: the position, the zoom, the drag flags and the held key's
 * direction. The fit and the thumb offset are static functions of their arguments, so they can be
 * worked out without a live screen.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Texture2D.h"
#include "gallery/GalleryRelatedItem.h"
#include "engine/ui/VisualElement.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
// Forward declarations are enough here because the header uses these types only through
// references, pointers and shared_ptr. Holding one by value would need its full definition.
class Button;
class Label;
class ScheduledItem;
class VisualElement;
class PointerDownEvent;
class PointerMoveEvent;
class PointerUpEvent;
class KeyDownEvent;
class KeyUpEvent;
class GeometryChangedEvent;
}  // namespace engine::ui

namespace velmora {

// The gallery screen's view: the picture fitted into its frame at a zoom
// step, two scrub tracks and a rail marker that draw the position, category
// and related-item chips, the entry texts and a status panel for loading and
// for an empty catalogue. It raises plain events and is filled by its
// presenter; it decides only the picture's fit, the drawn position and the
// repeat of a held arrow key (one step at once, one on the next scheduler
// pass, then one every 35 ms).
class GalleryView : public ScreenView {
 public:
  // Element names.
  static constexpr std::string_view kContentPanel = "gallery-content";
  static constexpr std::string_view kStatusPanel = "gallery-status";
  static constexpr std::string_view kStatusTitle = "gallery-status-title";
  static constexpr std::string_view kStatusMessage = "gallery-status-message";
  static constexpr std::string_view kProgressBar = "gallery-progress";
  static constexpr std::string_view kProgressFill = "gallery-progress-fill";
  static constexpr std::string_view kBackButton = "gallery-back";
  static constexpr std::string_view kScreenTitle = "gallery-title";
  static constexpr std::string_view kCounterLabel = "gallery-counter";
  static constexpr std::string_view kZoomLabel = "gallery-zoom";
  static constexpr std::string_view kImageFrame = "gallery-frame";
  static constexpr std::string_view kPicture = "gallery-picture";
  static constexpr std::string_view kPositionLabel = "gallery-position";
  static constexpr std::string_view kPercentLabel = "gallery-percent";
  static constexpr std::string_view kCaptionLabel = "gallery-caption";
  static constexpr std::string_view kRelatedTitle = "gallery-related-title";
  static constexpr std::string_view kRelatedTag = "gallery-related-tag";
  static constexpr std::string_view kRelatedText = "gallery-related-text";
  static constexpr std::string_view kCatalogTitle = "gallery-catalog-title";
  static constexpr std::string_view kVerticalTrack = "gallery-vtrack";
  static constexpr std::string_view kVerticalFill = "gallery-vtrack-fill";
  static constexpr std::string_view kVerticalThumb = "gallery-vtrack-thumb";
  static constexpr std::string_view kHorizontalTrack = "gallery-htrack";
  static constexpr std::string_view kHorizontalFill = "gallery-htrack-fill";
  static constexpr std::string_view kHorizontalThumb = "gallery-htrack-thumb";
  static constexpr std::string_view kRail = "gallery-rail";
  static constexpr std::string_view kRailMarker = "gallery-rail-marker";
  static constexpr std::string_view kZoomIn = "gallery-zoom-in";
  static constexpr std::string_view kZoomOut = "gallery-zoom-out";

  // Classes.
  static constexpr std::string_view kCategoryChipClass = "gallery-chip";
  static constexpr std::string_view kRelatedChipClass = "gallery-related-chip";
  static constexpr std::string_view kCategorySelectedClass = "gallery-chip--selected";
  static constexpr std::string_view kRelatedSelectedClass = "gallery-related-chip--selected";
  static constexpr std::string_view kPictureLoadedClass = "gallery-picture--loaded";
  // A prefix for element names, not a style class, although it starts with the same text as
  // kCategoryChipClass. Changing one does not change the other.
  static constexpr std::string_view kChipNamePrefix = "gallery-chip-";

  // Analytics action words.
  static constexpr std::string_view kBackAction = "gallery_back";
  static constexpr std::string_view kFrameAction = "gallery_next_related";
  static constexpr std::string_view kZoomInAction = "gallery_zoom_in";
  static constexpr std::string_view kZoomOutAction = "gallery_zoom_out";

  // The picture's height / width (19 : 32), whatever the texture.
  static constexpr float kAspect = 0.59375f;
  // Zoom is a whole percentage throughout this interface. The initial 125 lies inside the range of
  // 100 to 180, and must stay there if either limit is moved.
  static constexpr int kMinZoom = 100;
  static constexpr int kMaxZoom = 180;
  static constexpr int kInitialZoom = 125;
  static constexpr float kThumbSize = 24.0f;
  // The gap between later repeats of a held key. If the scheduler pass after the key press comes
  // at 16 ms, steps are due at 0, 16, 51 and 86 ms, which settles at about 28 steps a second.
  static constexpr long kRepeatIntervalMs = 35;

  // A plain result with zero defaults, so an untouched PictureFit is an empty box at the origin.
  // With kAspect, a width of 640 goes with a height of 380.
  struct PictureFit {
    float width = 0;
    float height = 0;
    float left = 0;
    float top = 0;
  };
  // The picture's size and place in a frame of W x H at the zoom.
  static PictureFit FitFor(float frameWidth, float frameHeight, int zoomPercent, bool landscape);
  // Thumb offset along a track of the given length for the position.
  static float ThumbOffset(float trackLength, float position);

  engine::Event<> BackClicked;
  engine::Event<float> PositionScrubbed;
  engine::Event<int> StepRequested;
  // Carries its own string, so a handler may keep the key after the chip that raised it is gone.
  engine::Event<std::string> CategorySelected;
  engine::Event<std::string> RelatedSelected;
  engine::Event<> NextRelatedRequested;
  engine::Event<int> ZoomStepped;
  engine::Event<> NavHomeClicked;
  engine::Event<> NavCatalogClicked;
  engine::Event<> NavViewerClicked;
  engine::Event<> NavSearchClicked;
  engine::Event<> NavProfileClicked;

  void OnEnable() override;
  void OnDisable() override;
  // Also sets the view's own texts (screen title, category chips).
  void LocalizeViewRoot() override;

  void ShowLoading(std::string_view text, float progress);
  void ShowLoadResult(bool hasEntries, std::string_view statusText);
  void SetCatalogTitle(std::string_view text);
  void MarkCategoryChips(std::string_view key);
  // Five ints stand side by side, so swapped arguments still compile. Keep to the order: number
  // and total, then position and count, then percent.
  void SetEntryTexts(std::string_view categoryName, int number, int total, int position, int count, int percent,
                     std::string_view caption);
  void SetPosition(float fraction);
  void SetZoom(int percent);
  // A texture that comes from IGalleryImageCache still belongs to that cache: the view may show it
  // but must not destroy it, and it may be released once it leaves the cache.
  void SetImage(const std::shared_ptr<engine::Texture2D>& texture);
  void SetRelatedTexts(const GalleryRelatedItem* item);
  // The list is passed by pointer, so a caller can also pass null, which a reference would not
  // allow. The items are const: the view reads them and does not change them.
  void SetRelatedChips(const std::vector<GalleryRelatedItem>* items, std::string_view selectedId);
  // Takes no arguments, so the frame, the picture and the zoom must already be held by the view
  // when this is called.
  void FitImage();
  void RefreshPositionDisplays();

  std::string CategoryKeyOf(const engine::ui::VisualElement* element) const;
  float Position() const { return position_; }
  int Zoom() const { return zoomPercent_; }
  int RepeatDirection() const { return repeatDirection_; }

 private:
  // Pairs a button with the token of its click handler, since removing a handler needs both. The
  // shared pointer keeps the button alive for as long as the record exists.
  struct ClickBinding {
    std::shared_ptr<engine::ui::Button> button;
    engine::EventToken token;
  };
  void LookUpElements();
  void BindCallbacks();
  void UnbindCallbacks();
  // The action is taken by value so that it can outlive this call. Whatever it captures must stay
  // valid until the handler is removed.
  void BindClick(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action);
  void ShowProgressBar(float fraction);
  void HideProgressBar();
  void ClearEntry();
  void RefreshRail();
  std::string Text(std::string_view key, std::string_view fallback) const;
  void Report(std::string_view action);

  void OnTrackDown(engine::ui::PointerDownEvent& event);
  void OnTrackMove(engine::ui::PointerMoveEvent& event);
  void OnTrackUp(engine::ui::PointerUpEvent& event);
  void OnKeyDown(engine::ui::KeyDownEvent& event);
  void OnKeyUp(engine::ui::KeyUpEvent& event);
  void OnFrameGeometry(engine::ui::GeometryChangedEvent& event);
  void OnTrackGeometry(engine::ui::GeometryChangedEvent& event);
  void OnRailGeometry(engine::ui::GeometryChangedEvent& event);
  // One method serves both tracks: the flag picks the axis, and the pointer's place is given in
  // panel coordinates rather than relative to the track. It is const, so reading a fraction does
  // not move the stored position.
  float FractionOn(engine::ui::VisualElement* track, bool vertical, engine::Vector2 panelPosition) const;
  void StartRepeat(int direction);
  void StopRepeat();

  std::shared_ptr<engine::ui::VisualElement> root_;
  std::shared_ptr<engine::ui::VisualElement> contentPanel_, statusPanel_, progressBar_, progressFill_, imageFrame_,
      picture_, verticalTrack_, verticalFill_, verticalThumb_, horizontalTrack_, horizontalFill_, horizontalThumb_,
      rail_, railMarker_;
  std::shared_ptr<engine::ui::Label> statusTitle_, statusMessage_, screenTitle_, counterLabel_, zoomLabel_,
      positionLabel_, percentLabel_, captionLabel_, relatedTitle_, relatedTag_, relatedText_, catalogTitle_;
  std::shared_ptr<engine::ui::Button> backButton_, zoomIn_, zoomOut_;
  std::vector<std::shared_ptr<engine::ui::Button>> navItems_;
  std::vector<std::shared_ptr<engine::ui::Button>> categoryChips_;
  std::vector<std::shared_ptr<engine::ui::Button>> relatedChips_;
  std::vector<ClickBinding> clicks_;
  std::shared_ptr<engine::ui::ScheduledItem> repeatItem_;
  engine::ui::CallbackId clickFrame_{};
  bool bound_ = false;
  // Both tracks share one set of pointer handlers, so each track has its own drag flag to tell
  // which one is being scrubbed.
  bool draggingVertical_ = false;
  bool draggingHorizontal_ = false;
  // Zero stands for no direction, which is the state before a key is held.
  int repeatDirection_ = 0;
  float position_ = 0.0f;
  int zoomPercent_ = kInitialZoom;
};

}  // namespace velmora
