/*
 * Holds the names of the viewer's elements and one shared pointer for each element that Lookup
 * fetches. Names is the contract with the UI document: its strings must equal the element names
 * there. Lookup turns those names into pointers, and code that uses the members must test them for
 * null first. The struct has no logic beyond that, and its pointers stay tied to the tree last
 * passed to Lookup.
 */
#pragma once

#include <memory>
#include <string_view>

#include "ui/layout/WindowButtons.h"

namespace engine::ui {
// Forward declarations are enough here because a shared_ptr member may point to an incomplete
// type. A source file that calls methods on the elements has to include the engine headers itself.
class Button;
class Label;
class ScrollView;
class TextField;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// The named elements of the main viewer's document, found once per tree; a
// missing one stays empty. The pass-through containers ignore the pointer so
// that what misses every element reaches the 3D view.
struct MainViewerElements {
  // Element names.
  struct Names {
    // The views point at string literals, which live as long as the program, so they can be stored
    // and passed on freely. A changed string here needs the same change in the document, or the
    // member becomes null.
    static constexpr std::string_view Window = "viewer-window";
    static constexpr std::string_view OverlayMain = "overlay-main";
    static constexpr std::string_view OverlayLeft = "overlay-left";
    static constexpr std::string_view OverlayRight = "overlay-right";
    static constexpr std::string_view TitleBar = "title-bar";
    // The window's buttons in the title bar (the shared group's names).
    static constexpr std::string_view Minimize = WindowButtons::MinimizeName;
    // Minimize, Maximize and Close take their values from WindowButtons, so a rename there carries
    // over. The middle one is called ToggleName there: the same button switches the window both
    // ways.
    static constexpr std::string_view Maximize = WindowButtons::ToggleName;
    static constexpr std::string_view Close = WindowButtons::QuitName;
    static constexpr std::string_view Back = "back-button";
    static constexpr std::string_view ModelTitle = "model-title";
    static constexpr std::string_view Search = "search-button";
    static constexpr std::string_view Labels = "labels-button";
    static constexpr std::string_view LabelsIcon = "labels-icon";
    static constexpr std::string_view FullView = "full-view-button";
    static constexpr std::string_view More = "more-button";
    static constexpr std::string_view SideColumn = "side-column";
    static constexpr std::string_view InfoPanel = "info-panel";
    // The string differs from the constant's name here, as it does for InfoScroll below. Search
    // the document for the string and not for the constant.
    static constexpr std::string_view InfoHandle = "info-drag-handle";
    static constexpr std::string_view InfoCollapse = "info-collapse-button";
    static constexpr std::string_view InfoTitle = "info-title";
    static constexpr std::string_view InfoId = "info-id";
    static constexpr std::string_view InfoDescription = "info-description";
    static constexpr std::string_view InfoScroll = "info-description-scroll";
    static constexpr std::string_view Pins = "pins-button";
    static constexpr std::string_view Quiz = "quiz-button";
    static constexpr std::string_view ResetCamera = "reset-camera-button";
    // A second reset button needs a name of its own, because a lookup by name gives back one
    // element; resetCamera and resetCamera2 are therefore separate members.
    static constexpr std::string_view ResetCamera2 = "reset-camera-button-2";
    static constexpr std::string_view ColorCoding = "color-coding-button";
    static constexpr std::string_view MultiSelect = "multi-select-button";
    static constexpr std::string_view PickTracker = "pick-tracker-button";
    static constexpr std::string_view Isolate = "isolate-button";
    static constexpr std::string_view HideSelected = "hide-selected-button";
    static constexpr std::string_view OpenSelected = "open-selected-button";
    static constexpr std::string_view Options = "options-button";
    static constexpr std::string_view Layers = "layers-button";
    static constexpr std::string_view PackA = "pack-a-button";
    static constexpr std::string_view PackB = "pack-b-button";
    static constexpr std::string_view BottomPanel = "bottom-panel";
    static constexpr std::string_view BottomContent = "bottom-content";
    static constexpr std::string_view BottomCompanion = "bottom-companion";
    // The panel and the companion beside it have separate names and members, so each can be shown
    // or laid out without the other.
    static constexpr std::string_view RegionSteps = "region-step-panel";
    static constexpr std::string_view RegionCompanion = "region-step-companion";
    // B is listed before A, and the same order is used for the members and for the (stepB, stepA)
    // pair of flags the presenter passes to the view. Keep the order in mind when passing two
    // bools, since the compiler cannot notice a swap.
    static constexpr std::string_view StepB = "region-step-b-button";
    static constexpr std::string_view StepA = "region-step-a-button";
    static constexpr std::string_view SearchPopup = "search-popup";
    static constexpr std::string_view SearchField = "search-field";
    static constexpr std::string_view SearchHint = "search-hint";
    static constexpr std::string_view SearchResults = "search-results";
    // The menu itself has no member in this struct; its rows below do. Code that needs the menu
    // searches the tree with this name.
    static constexpr std::string_view MoreMenu = "more-menu";
    static constexpr std::string_view IsolateRow = "isolate-row";
    static constexpr std::string_view RefreshTools = "refresh-tools-button";
    static constexpr std::string_view PackARow = "pack-a-row";
    static constexpr std::string_view PackBRow = "pack-b-row";
    static constexpr std::string_view QuizRow = "quiz-row";
    static constexpr std::string_view TutorialRow = "tutorial-row";
    static constexpr std::string_view StepBack = "step-back-button";
    static constexpr std::string_view ThemeLight = "theme-light-button";
    static constexpr std::string_view ThemeDark = "theme-dark-button";
    // The panel has no member here either, while the button named by Layers has one.
    static constexpr std::string_view LayersPanel = "layers-panel";
    static constexpr std::string_view MessageBar = "message-bar";
    static constexpr std::string_view MessageLabel = "message-label";
    static constexpr std::string_view DownloadPanel = "download-panel";
    static constexpr std::string_view DownloadLabel = "download-label";
    static constexpr std::string_view DownloadPercent = "download-percent";
    static constexpr std::string_view DownloadFill = "download-fill";
    static constexpr std::string_view BusyPanel = "busy-panel";
    static constexpr std::string_view BusySpinner = "busy-spinner";
    static constexpr std::string_view BusyLabel = "busy-label";
    static constexpr std::string_view GestureOverlay = "gesture-overlay";
    static constexpr std::string_view GestureCounter = "gesture-counter";
    static constexpr std::string_view GestureTitle = "gesture-title";
    static constexpr std::string_view GestureText = "gesture-text";
    static constexpr std::string_view GestureStep = "gesture-step-panel";
    // The fill and the percent label both use "gesture-progress" in the document, although the
    // constants do not have the word progress.
    static constexpr std::string_view GestureFill = "gesture-progress-fill";
    static constexpr std::string_view GesturePercent = "gesture-progress-label";
    static constexpr std::string_view GestureClose = "gesture-close-button";
    static constexpr std::string_view GestureDone = "gesture-done-button";
    static constexpr std::string_view WorldLabelElement = "world-label";
    // This is a style class and not an element name, so it belongs in class list calls and would
    // find nothing in a lookup by name.
    static constexpr std::string_view BottomExtraClass = "mv-bottom-extra";
    // Handheld buttons (found, or created by the handheld layout).
    static constexpr std::string_view HandheldResetCamera = "handheld-reset-camera";
    // Lookup leaves a handheld member null when the document has no such button. If the button is
    // created afterwards, the member has to be set then or Lookup run again.
    static constexpr std::string_view HandheldHideSelected = "handheld-hide-selected";
    static constexpr std::string_view HandheldMore = "handheld-more-button";
    static constexpr std::string_view HandheldFullView = "handheld-full-view";
    // Host, row and spare are names without a member, so Lookup does not fetch them.
    static constexpr std::string_view HandheldToolbarHost = "handheld-toolbar-host";
    static constexpr std::string_view HandheldToolbarRow = "handheld-toolbar-row";
    static constexpr std::string_view HandheldToolbarSpare = "handheld-toolbar-spare";
  };
  // Call this before reading the members, and again when the tree is rebuilt. Until the first call
  // they are all null.
  void Lookup(engine::ui::VisualElement& root);

  // These are held under the base type, which is enough for showing, hiding, styling and picking.
  // The pointers share ownership, so a member keeps its element alive even after it leaves the
  // tree.
  std::shared_ptr<engine::ui::VisualElement> window, titleBar, sideColumn, infoPanel, infoHandle, bottomPanel, bottomContent,
      bottomCompanion, regionSteps, regionCompanion, searchPopup, searchResults, messageBar, downloadPanel,
      downloadFill, busyPanel, busySpinner, gestureOverlay, gestureStep, gestureFill, labelsIcon,
      worldLabelElement, overlayMain, overlayLeft, overlayRight;
  // Kept as labels so that text can be set without a cast.
  std::shared_ptr<engine::ui::Label> modelTitle, infoTitle, infoId, infoDescription, searchHint, messageLabel,
      downloadLabel, downloadPercent, busyLabel, gestureCounter, gestureTitle, gestureText, gesturePercent;
  std::shared_ptr<engine::ui::ScrollView> infoScroll;
  std::shared_ptr<engine::ui::TextField> searchField;
  // Some actions have several buttons, such as isolate with isolateRow or packA with packARow. A
  // change of state has to be applied to each of them that is present.
  std::shared_ptr<engine::ui::Button> back, search, more, labels, fullViewButton, minimize, maximize, close, pins, quiz, resetCamera,
      resetCamera2, colorCoding, multiSelect, pickTracker, isolate, hideSelected, openSelected, options,
      layers, packA, packB, stepB, stepA, isolateRow, refreshTools, packARow, packBRow, quizRow,
      tutorialRow, stepBack, themeLight, themeDark, infoCollapse, gestureClose, gestureDone,
      handheldResetCamera, handheldHideSelected, handheldMore, handheldFullView;
  // The check marks inside the menu rows, looked up by literals in Lookup and not through Names.
  std::shared_ptr<engine::ui::VisualElement> isolateRowCheck, refreshToolsCheck, packARowCheck, packBRowCheck;
};

}  // namespace velmora
