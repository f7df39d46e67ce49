/*
 * Declares a view that a presenter drives through public setters and hears from through public
 * events, while private handlers turn pointer input into state changes. The stored panel sizes
 * feed a layout pass that sizes the panel first and then places what depends on it: the caption
 * panel, the busy overlay and the preview overlay. A drag on the panel edge writes the same stored
 * sizes, so the next layout pass keeps what the user chose. Picture previews load in a coroutine
 * with a cancellation source per load, and the source the view still holds identifies the load
 * that may clear the loading state. Two busy flags, one set by the caller and one by the loader,
 * share a single delayed spinner.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Event.h"
#include "learning/IRemoteImageCache.h"
#include "learning/ItemRecord.h"
#include "learning/LessonTime.h"
#include "lesson_screen/LessonInlineMarkup.h"
#include "lesson_screen/LessonTextBlocks.h"
#include "lesson_screen/LessonTextRenderer.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
// Declarations are enough here because the class holds these types through shared or weak pointers
// and takes them by reference or pointer. A source file that calls their members has to include
// the full headers.
class Button;
class Label;
class ScrollView;
class TextField;
class Image;
class ScheduledItem;
class VisualElement;
class PointerDownEvent;
class PointerMoveEvent;
class PointerUpEvent;
class PointerCancelEvent;
class PointerUpLinkTagEvent;
class WheelEvent;
class GeometryChangedEvent;
}  // namespace engine::ui

namespace velmora {

// The lesson screen's view: the item's text in one of three text modes, the
// player bar of its narration with a seek bar, the resume prompt, the note
// editor and the panel that holds them (a resizable side panel in the
// landscape layout, a bottom sheet otherwise) over the 3D view. It raises 22
// plain events and is filled by LessonScreenPresenter; its only services are
// the localized texts, the analytics screen report, the logger, the
// preferences (the text display mode and the panel sizes) and the image
// cache for the text's pictures.
class LessonScreenView : public ScreenView {
 public:
  // Element names.
  static constexpr std::string_view kContentPanel = "lesson-content";
  static constexpr std::string_view kBackButton = "lesson-back";
  static constexpr std::string_view kHeaderBackButton = "lesson-header-back";
  static constexpr std::string_view kSidePanel = "lesson-side";
  static constexpr std::string_view kResizeHandle = "lesson-resize";
  static constexpr std::string_view kTitleLabel = "lesson-title";
  static constexpr std::string_view kCaptionLabel = "lesson-caption";
  static constexpr std::string_view kModeSwitch = "lesson-modes";
  // The three entries match the three slots of modeButtons_, so the two arrays have to keep the
  // same length.
  static constexpr std::string_view kModeButtons[3] = {"lesson-mode-0", "lesson-mode-1", "lesson-mode-2"};
  static constexpr std::string_view kDisplayModeButton = "lesson-display-mode";
  static constexpr std::string_view kAddNoteButton = "lesson-add-note";
  static constexpr std::string_view kNoteEditorPanel = "lesson-note-editor";
  static constexpr std::string_view kNoteEditorLabel = "lesson-note-label";
  static constexpr std::string_view kNoteEditorCaptionLabel = "lesson-note-caption";
  static constexpr std::string_view kNoteTextField = "lesson-note-field";
  static constexpr std::string_view kNoteHintLabel = "lesson-note-hint";
  static constexpr std::string_view kNoteSaveButton = "lesson-note-save";
  static constexpr std::string_view kNoteCancelButton = "lesson-note-cancel";
  static constexpr std::string_view kNoteDeleteButton = "lesson-note-delete";
  static constexpr std::string_view kPlayButton = "lesson-play";
  static constexpr std::string_view kPauseButton = "lesson-pause";
  static constexpr std::string_view kPreviousCueButton = "lesson-prev-cue";
  static constexpr std::string_view kNextCueButton = "lesson-next-cue";
  static constexpr std::string_view kPlayerBar = "lesson-player";
  static constexpr std::string_view kSeekTrack = "lesson-seek";
  static constexpr std::string_view kSeekFill = "lesson-seek-fill";
  static constexpr std::string_view kPlayerTitleLabel = "lesson-player-title";
  static constexpr std::string_view kElapsedLabel = "lesson-elapsed";
  static constexpr std::string_view kTotalLabel = "lesson-total";
  static constexpr std::string_view kTextScrollView = "lesson-scroll";
  static constexpr std::string_view kTextContainer = "lesson-text";
  static constexpr std::string_view kReadingProgressBar = "lesson-reading";
  static constexpr std::string_view kReadingProgressFill = "lesson-reading-fill";
  static constexpr std::string_view kResumePrompt = "lesson-resume";
  static constexpr std::string_view kResumePromptLabel = "lesson-resume-label";
  static constexpr std::string_view kResumePromptDetailLabel = "lesson-resume-detail";
  static constexpr std::string_view kStartOverButton = "lesson-start-over";
  static constexpr std::string_view kContinueButton = "lesson-continue";
  static constexpr std::string_view kCueCaptionPanel = "lesson-cue-caption";
  static constexpr std::string_view kCueCaptionTitleLabel = "lesson-cue-title";
  static constexpr std::string_view kCueCaptionTextLabel = "lesson-cue-text";
  static constexpr std::string_view kLinkPreviewSpinner = "lesson-spinner";
  static constexpr std::string_view kLinkPreviewSpinnerTrack = "lesson-spinner-track";
  // Serves as both the element name and the style class of the overlay, which
  // EnsureLinkPreviewPanel builds in code.
  static constexpr std::string_view kPreviewOverlay = "lesson-preview";
  // Classes.
  static constexpr std::string_view kRootClass = "lesson-root";
  static constexpr std::string_view kContentClass = "lesson-content-layer";
  static constexpr std::string_view kLayoutClassElementClass = "lesson-layout-follow";
  static constexpr std::string_view kModeSelectedClass = "lesson-mode-button--selected";
  static constexpr std::string_view kNoAlternativesClass = "lesson-modes--single";
  static constexpr std::string_view kSeekableClass = "lesson-side--seekable";
  static constexpr std::string_view kDisplayModeClasses[2] = {"lesson-text--large", "lesson-text--compact"};
  static constexpr std::string_view kDisplayButtonClasses[2] = {"lesson-display--large", "lesson-display--compact"};
  // Gives the panel its expanded height through the style sheet. ApplyLayout sets it only outside
  // landscape and only when no stored height exists, so it never competes there with an inline
  // height.
  static constexpr std::string_view kPanelExpandedClass = "lesson-side--expanded";
  static constexpr std::string_view kAddNoteOnClass = "lesson-add-note--on";
  static constexpr std::string_view kSideNotesOnClass = "lesson-side--notes";
  static constexpr std::string_view kEditorOpenClass = "lesson-note-editor--open";
  static constexpr std::string_view kEditorUserNoteClass = "lesson-note-editor--note";
  static constexpr std::string_view kEditorReviewClass = "lesson-note-editor--review";
  // The lines the narration is reading.
  static constexpr std::string_view kReadingLineClass = "lesson-line--reading";
  // Preference keys.
  static constexpr std::string_view kDisplayModeKey = "lesson.text.display_mode";
  // Indexed in the order PanelHeightKey tests the layouts. Separate keys let a height dragged in
  // portrait leave the near-square one untouched.
  static constexpr std::string_view kPanelHeightKeys[3] = {"lesson.panel.height.landscape",
                                                           "lesson.panel.height.near_square",
                                                           "lesson.panel.height.portrait"};
  // One key is enough for the width, because a stored width takes effect in the landscape layout
  // alone.
  static constexpr std::string_view kPanelWidthKey = "lesson.panel.width";
  // The view's string table.
  static constexpr std::string_view kTextTable = "Lesson";

  // Events, numbered as the presenter attaches them.
  engine::Event<> BackClicked;                         // 0
  engine::Event<std::string> TextLinkClicked;          // 1
  engine::Event<> NavHomeClicked;                      // 2
  engine::Event<> NavViewerClicked;                    // 3
  engine::Event<> NavSearchClicked;                    // 4
  engine::Event<> NavProfileClicked;                   // 5
  engine::Event<> NavCatalogClicked;                   // 6
  // NotifyLayoutChanged raises this twice per change, once at once and once from a scheduled call,
  // so a handler has to tolerate repeats with the same values.
  engine::Event<> RecenterClicked;                     // 7: the panel's coverage changed
  engine::Event<std::string, std::string, std::string, std::string> NoteAdded;  // 8
  engine::Event<std::string> NoteRemoved;              // 9
  engine::Event<std::string, std::string> NoteChanged;  // 10
  engine::Event<> PlayClicked;                         // 11
  engine::Event<> PauseClicked;                        // 12
  engine::Event<> PreviousCueClicked;                  // 13
  engine::Event<> NextCueClicked;                      // 14
  engine::Event<> PreviousItemClicked;                 // 15
  engine::Event<> NextItemClicked;                     // 16
  engine::Event<float> SeekRequested;                  // 17
  engine::Event<std::string, float> PlaybackProgressed;  // 18
  engine::Event<> ResumeAccepted;                      // 19
  engine::Event<> RestartChosen;                       // 20
  engine::Event<> ScreenSuspending;                    // 21

  using Deps = engine::Inject<engine::InjectOptional<learning::IRemoteImageCache>>;
  // The cache is injected as optional, so the pointer may be null. Preview loads pass it on to
  // LessonImageSource as it is.
  void Construct(std::shared_ptr<learning::IRemoteImageCache> imageCache);

  LessonScreenView();
  ~LessonScreenView() override;

  void Awake() override;
  void OnEnable() override;
  void LocalizeViewRoot() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void Show();
  void Hide();
  void SetItemTitle(std::string_view title);
  void SetItemCaption(std::string_view caption);
  void SetItemText(std::string_view text);
  void SetNeighbourItems(std::string_view previousTitle, std::string_view nextTitle);
  void SetNotesEnabled(bool enabled);
  void SetNotes(const std::vector<learning::ItemRecord>* records);
  void SetNoteEditorHint(std::string_view hint);
  void CloseNoteEditor();
  void SetPanelExpanded(bool expanded);
  void CollapsePanel();
  void ShowCueCaption(std::string_view title, std::string_view text);
  void HideCueCaption();
  // Starts a load and returns before the picture is there; the overlay appears when the load
  // succeeds. A new call cancels the load before it, while a preview that is already open stays
  // visible until the new picture replaces the old one.
  void ShowLinkPreview(std::string_view target);
  // Sets the caller's own busy flag. Passing false does not hide the spinner while a picture load
  // is still running, because either flag alone keeps it up.
  void SetLinkPreviewBusy(bool busy);
  // Cancels a running load, hides the overlay and ends a pan. The overlay's elements are kept for
  // the next preview, and zoom and pan are reset when the next picture arrives.
  void HideLinkPreview();
  float GetViewerBottomInset() const;
  float GetViewerLeftInset() const;
  int GetLayoutKind() const;

  void SetPlayerTitle(std::string_view title);
  void SetPlayerControls(bool canPlay, bool canStep);
  void ShowPlayButton();
  void ShowPauseButton();
  void SetPlayerPosition(learning::LessonTime elapsed, learning::LessonTime total, float fraction);
  void SetSeekEnabled(bool enabled);
  void SetTextMode(int mode);
  void SetTextDisplayMode(int mode, bool persist);
  void ShowResumePrompt();
  void HideResumePrompt();
  void RefreshResumePromptTexts();
  void ResumeAt(std::string_view modeName, float fraction);
  void RestartFromBeginning();
  void ArmProgressReporting();
  // The narration reads at this place of the item's text (a byte offset
  // into it with normalised line ends; npos when it reads nowhere): in the
  // full text its lines are marked, and brought into view when asked.
  void FollowNarration(std::size_t place, bool scrollIntoView);

  // Read-only state for the presenter and the tests.
  int TextMode() const { return textMode_; }
  int TextDisplayMode() const { return displayMode_; }
  bool IsProgressArmed() const { return progressArmed_; }
  bool IsSeekDragging() const { return seekDragging_; }
  bool IsPanelExpanded() const { return panelExpanded_; }
  bool IsNoteEditorOpen() const { return noteEditorOpen_; }
  // Looks at the overlay's inline display style, so it stays false while the first picture is
  // still loading and after a load that failed.
  bool IsLinkPreviewShown() const;
  float PreviewZoom() const { return previewZoom_; }
  float ReadingFraction() const;
  // Returns a reference to the live field, so a caller that needs the text after further calls on
  // the view has to copy it.
  const std::string& SelectedFragment() const { return fragmentText_; }

  static std::string FormatDuration(learning::LessonTime span);
  // The text's own localization: the key in the view's table, or the fallback.
  std::string LocalizeOr(std::string_view key, std::string_view fallback) const;
  // Takes a label's text selection as the fragment of a new note.
  bool BeginNoteFromSelection(engine::ui::Label& label);

 private:
  // Keeps a button together with the token of its subscription. The shared pointer holds the
  // button alive for as long as the entry stays in clicks_.
  struct ClickBinding {
    std::shared_ptr<engine::ui::Button> button;
    engine::EventToken token;
  };
  // Held as an optional in noteRange_, so having no range is distinct from a range with block 0 in
  // mode 0.
  struct NoteRange {
    std::string anchorId;
    std::string fragment;
    std::string blockText;
    int blockIndex = 0;
    int textMode = 0;
  };

  void SetUpElements();
  void RegisterCallbacks();
  void UnregisterCallbacks();
  void BindClick(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action);
  bool IsLandscapeLayout() const;
  bool IsNearSquareLayout() const;
  int NextViewGeneration();
  void Schedule(long delayMs, std::function<void()> action);

  // Player bar, modes, display mode, resume and progress.
  void ResetPlayerBar();
  void ApplySeekAvailability();
  void EndSeekDrag();
  void SeekTo(float panelX);
  void OnSeekDown(engine::ui::PointerDownEvent& e);
  void OnSeekMove(engine::ui::PointerMoveEvent& e);
  void OnSeekUp(engine::ui::PointerUpEvent& e);
  void OnSeekCancel(engine::ui::PointerCancelEvent& e);
  void ApplyTextModeAvailability();
  void ShowModeTitles();
  void ResetTextScroll();
  void LoadDisplayMode();
  void CycleDisplayMode();
  void ApplyDisplayMode();
  void LocalizeResumePrompt();
  void RefreshReadingProgressBar();
  void ScheduleProgressBarUpdate();
  void OnScrollChanged(float value);
  void RestoreScrollFraction(int generation, float fraction, long delayMs);
  float GetScrollRange() const;
  // Sets ProgressArmed; a text with nothing to scroll then reports that it
  // was read to its end.
  void ArmNow();

  // Layout and panels.
  void ApplyLayout();
  // Has to follow every change of the stored width or of the layout kind, otherwise the elements
  // beside the panel keep their old left edge.
  void ApplySidePanelOffset();
  // Reads the measured bounds of the panel, so after a width change it is worth calling again once
  // the new bounds are known.
  void LayoutCaptionPanel();
  // Covers the part of the screen the panel leaves free. It works from measured sizes and is
  // therefore repeated each time the spinner is put on screen.
  void LayoutPreviewBusyOverlay();
  void NotifyLayoutChanged();
  // Has to run after either busy flag changes, since it alone decides from both whether the
  // spinner is shown, scheduled or hidden.
  void RefreshBusyDisplay();
  void SetLinkPreviewLoading(bool loading);
  void HideBusyDisplay();
  // Replaces a running rotation and begins again at angle zero. Its ticks have no effect until
  // busyDisplayShown_ is true.
  void StartSpinner();
  float GetContentPanelWidth() const;
  // Gives the measured width, or the default width before the panel has a valid one, so the result
  // can be used before the first layout.
  float GetCurrentPanelWidth() const;
  float GetCurrentPanelHeight() const;
  float GetMaxPanelHeight() const;
  // Measured from the bottom of the screen and scaled to the screen's height, unlike the panel
  // sizes above, which are in the units of the element tree.
  float GetPanelCoverageFromBottom() const;
  // Returns false with width set to 0 when no width is stored. Otherwise the result is clamped to
  // the present content width, while the stored value stays as it was.
  bool TryGetStoredPanelWidth(float& width) const;
  // The returned view refers to a static constant, so it stays valid for the life of the program.
  std::string_view PanelHeightKey() const;
  // The height it reads belongs to the layout in force at the time of the call. After a change of
  // layout kind it has to run again before ApplyLayout, or the height of the former layout is
  // applied.
  void LoadStoredPanelSizes();
  // The coordinates are compared with WorldBound, so they have to be in the same space as the
  // position of a pointer event.
  bool IsResizeGripHit(const engine::ui::VisualElement* target, float x, float y) const;
  // Opens a drag by recording the pointer, the axis and the starting size. The move, up and cancel
  // handlers ignore events until this has set resizePointer_.
  void OnResizeDown(engine::ui::PointerDownEvent& e);
  void OnResizeMove(engine::ui::PointerMoveEvent& e);
  void OnResizeUp(engine::ui::PointerUpEvent& e);
  // Ends the drag without writing preferences. The size reached so far remains in the stored field
  // and on the panel.
  void OnResizeCancel(engine::ui::PointerCancelEvent& e);
  void EndResizeDrag(int pointerId);

  // Text, notes and links.
  void RebuildText();
  void MarkFollowedLines(bool scrollIntoView);
  void CancelTextRender();
  void AddInlineImage(const std::shared_ptr<engine::ui::VisualElement>& holder, const std::string& source);
  void OnLinkActivated(engine::ui::Label& label, engine::ui::PointerUpLinkTagEvent& e);
  void OnTextLinkActivated(const std::string& linkId);
  std::vector<std::shared_ptr<engine::ui::Label>> SelectableLabels() const;
  void RefreshNoteEditorClasses();
  void RefreshNoteEditorTexts();
  void RefreshSelectionQuote();
  void ClearNoteSelection(bool closeEditor);
  void SelectNoteRangeFromLink(const std::string& anchorId, const LabelInfo& info);
  bool OfferNoteRangeToBlocks();
  void ShowNoteInEditor(const learning::ItemRecord& record);
  void OnAddNote();
  void OnSaveNote();
  void OnDeleteNote();

  // Link preview.
  void EnsureLinkPreviewPanel();
  // Also usable when no load is running; it then only clears the loading flag and refreshes the
  // spinner.
  void CancelLinkPreviewLoad();
  // Takes the target by value, because a coroutine keeps its parameters in its own frame and a
  // string view could outlive the caller's text once the load suspends.
  engine::Task<void> LoadLinkPreviewAsync(std::string target, std::shared_ptr<engine::CancellationTokenSource> source);
  // The factor multiplies the present zoom, so values above 1 enlarge and values below 1 shrink.
  void ZoomPreviewBy(float factor);
  // Derives the picture's place and size from zoom, pan and viewport. Call it after changing any
  // of these; it does nothing while the viewport has no valid size.
  void ApplyPreviewZoom();
  void OnPreviewDown(engine::ui::PointerDownEvent& e);
  void OnPreviewMove(engine::ui::PointerMoveEvent& e);
  void OnPreviewUp(engine::ui::PointerUpEvent& e);
  void OnPreviewCancel(engine::ui::PointerCancelEvent& e);
  void ReleasePreviewPointer(int pointerId);
  void OnPreviewWheel(engine::ui::WheelEvent& e);
  void OnPreviewBackdropDown(engine::ui::PointerDownEvent& e);

  // May be null, since the dependency is optional.
  std::shared_ptr<learning::IRemoteImageCache> imageCache_;
  LessonInlineMarkup markup_;
  LessonTextRenderer renderer_;

  // The layout code tests these pointers before use, so a missing element skips its step or leads
  // to a fallback size. Methods added here should keep that habit.
  std::shared_ptr<engine::ui::VisualElement> root_, contentPanel_, sidePanel_, resizeHandle_, modeSwitch_,
      noteEditorPanel_, playerBar_, seekTrack_, seekFill_, textContainer_, readingBar_, readingFill_, resumePrompt_,
      layoutClassElement_, cueCaptionPanel_, spinner_, spinnerTrack_;
  std::shared_ptr<engine::ui::Label> titleLabel_, captionLabel_, noteEditorLabel_, noteEditorCaptionLabel_,
      noteHintLabel_, playerTitleLabel_, elapsedLabel_, totalLabel_, resumeLabel_, resumeDetailLabel_,
      cueTitleLabel_, cueTextLabel_;
  std::shared_ptr<engine::ui::Button> backButton_, headerBackButton_, modeButtons_[3], displayModeButton_,
      addNoteButton_, noteSaveButton_, noteCancelButton_, noteDeleteButton_, playButton_, pauseButton_,
      previousCueButton_, nextCueButton_, startOverButton_, continueButton_, navButtons_[5];
  std::shared_ptr<engine::ui::TextField> noteTextField_;
  std::shared_ptr<engine::ui::ScrollView> textScrollView_;
  std::vector<ClickBinding> clicks_;
  engine::EventToken scrollToken_;
  bool registered_ = false;

  // Text and modes.
  std::string itemText_;
  LessonTextBlocks::Sections sections_;
  std::size_t followPlace_ = std::string::npos;
  // Weak pointers, so marking a line does not keep it alive after the text has been rebuilt;
  // locking such an entry then gives null.
  std::vector<std::weak_ptr<engine::ui::VisualElement>> followed_;
  int textMode_ = 0;
  int viewGeneration_ = 0;
  bool progressArmed_ = false;
  bool seekAllowed_ = false;
  bool seekDragging_ = false;
  int seekPointer_ = -1;
  int displayMode_ = 0;
  bool displayModeLoaded_ = false;
  std::string previousTitle_, nextTitle_;
  std::shared_ptr<engine::CancellationTokenSource> renderCancellation_;

  // Notes.
  bool notesEnabled_ = false;
  bool noteEditorOpen_ = false;
  bool editingExistingNote_ = false;
  std::string fragmentText_, fragmentBlockText_;
  std::optional<learning::ItemRecord> shownNote_;
  std::optional<NoteRange> noteRange_;

  // Panel.
  bool panelExpanded_ = false;
  // Zero or less means no height is stored and the style sheet decides. It holds the value for one
  // layout kind at a time.
  float storedPanelHeight_ = -1.0f;
  // A loaded width is kept unclamped and is limited when read. A width that is too large for a
  // small window therefore comes back once the window grows again.
  float storedPanelWidth_ = -1.0f;
  // The pointer that owns the drag, or -1 when there is none. Events from other pointers are
  // ignored.
  int resizePointer_ = -1;
  // Becomes true once the pointer leaves the dead zone and tells a drag, whose size is saved, from
  // a plain tap.
  bool resizeMoved_ = false;
  // Fixed at the press and used until the drag ends, so the start values and the later positions
  // are compared along one axis.
  bool resizeHorizontal_ = false;
  // The pointer's x for a horizontal drag and its y for a vertical one.
  float resizeStartPosition_ = 0.0f;
  // The panel's width or height at the press. Moves add their whole distance to it, so rounding
  // does not build up from event to event.
  float resizeStartSize_ = 0.0f;

  // Busy display and link preview.
  bool linkPreviewBusy_ = false;
  // Belongs to the picture loader and is kept apart from linkPreviewBusy_, so neither side can
  // clear the other's state.
  bool linkPreviewLoading_ = false;
  // True once the delayed show has run, not while it is still waiting.
  bool busyDisplayShown_ = false;
  // Grows with each refresh. A delayed show remembers its number and gives up when the two differ.
  int busyGeneration_ = 0;
  // pendingShow_ may stay set after its action has run; the next refresh pauses and drops it.
  // spinnerItem_ is null whenever no rotation is scheduled.
  std::shared_ptr<engine::ui::ScheduledItem> pendingShow_, spinnerItem_;
  float spinnerAngle_ = 0.0f;
  // Null until the first preview is requested, and created together by EnsureLinkPreviewPanel.
  std::shared_ptr<engine::ui::VisualElement> previewOverlay_, previewViewport_;
  std::shared_ptr<engine::ui::Image> previewImage_;
  // Besides cancelling, its identity marks the newest load: a load that finds another source here,
  // or none, leaves the busy state alone.
  std::shared_ptr<engine::CancellationTokenSource> previewCancellation_;
  // Kept between 0.5 and 4; at 1 the image element has exactly the size of the viewport.
  float previewZoom_ = 1.0f;
  // Shift in pixels from the centred position. It is added after scaling, so a change of zoom does
  // not multiply it.
  float previewPanX_ = 0.0f, previewPanY_ = 0.0f;
  int previewPointer_ = -1;
  bool previewPanning_ = false;
  // The pointer position and the pan at the press. Moves are computed from these four values and
  // not from the previous move.
  float panStartX_ = 0.0f, panStartY_ = 0.0f, panStartOffsetX_ = 0.0f, panStartOffsetY_ = 0.0f;
};

}  // namespace velmora
