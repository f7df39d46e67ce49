#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/ui/ITextMeasurer.h"
#include "engine/ui/KeyCode.h"
#include "engine/ui/PanelScheduler.h"
#include "engine/ui/PanelSettings.h"
#include "engine/ui/UiEvents.h"

namespace engine::ui {

class VisualElement;

// A surface the UI documents of one PanelSettings are drawn on: the root of
// their element tree (the documents' roots are its children, in sorting
// order), the panel's size in its own units, focus, pointer capture and
// hover, the scheduler, and the update that computes styles and layout.
//
// Every frame (PreRender) the panel registry updates each panel: scheduled
// items run, out-of-date styles are computed, and when anything changed the
// layout, the layout pass runs for the panel size and geometry-changed events
// go to the elements that moved. The desktop front-end draws the tree after
// that and feeds input through the Process* operations (panel coordinates:
// units from the panel's top-left corner; WindowToPanel converts).
class Panel {
 public:
  explicit Panel(std::shared_ptr<PanelSettings> settings);
  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  PanelSettings& Settings() const { return *settings_; }
  const std::shared_ptr<PanelSettings>& SettingsShared() const { return settings_; }
  // The root of the panel's tree (covers the panel; ignores the pointer).
  VisualElement& VisualTree() const { return *root_; }

  // ---- documents ------------------------------------------------------------
  // Adds a document's root; documents draw in rising sorting order, equal
  // orders in the order they were added.
  void AttachDocument(const std::shared_ptr<VisualElement>& documentRoot, float sortingOrder);
  void DetachDocument(const VisualElement* documentRoot);
  std::vector<std::shared_ptr<VisualElement>> DocumentRoots() const;

  // ---- size -------------------------------------------------------------------
  // The size in panel units (the screen size divided by the scale factor).
  Vector2 Size() const { return size_; }
  float ScaleFactor() const { return scale_; }
  // Pixels with the origin at the top-left of the window.
  Vector2 WindowToPanel(Vector2 windowPixels) const;
  // Pixels with the origin at the bottom-left of the screen (the engine's
  // input positions).
  Vector2 ScreenToPanel(Vector2 screenPixels) const;
  Vector2 PanelToScreen(Vector2 panelPoint) const;

  // ---- update -------------------------------------------------------------------
  void Update();
  // The layout pass runs on every update that needs it; switched off, layout
  // rectangles stay as code (a test) set them.
  bool AutomaticLayout() const { return automaticLayout_; }
  void SetAutomaticLayout(bool automatic) { automaticLayout_ = automatic; }
  void MarkLayoutDirty() { layoutDirty_ = true; }
  bool IsLayoutDirty() const { return layoutDirty_; }
  void MarkStyleDirty() { styleDirty_ = true; }
  void MarkRepaint() { ++repaintVersion_; }
  // Changes whenever something visible changed (for renderers).
  std::uint64_t RepaintVersion() const { return repaintVersion_; }
  std::uint64_t LayoutPassCount() const { return layoutPasses_; }

  // ---- picking ------------------------------------------------------------------
  // The topmost element under a point that takes the pointer (picking mode
  // Position, displayed, visible, inside any clipping ancestor), or null.
  VisualElement* Pick(Vector2 panelPoint) const;
  // Every element under the point that takes the pointer, topmost first.
  std::vector<VisualElement*> PickAll(Vector2 panelPoint) const;
  // Whether a pointer at this point is over an element that takes it (what
  // the 3D view asks before it handles a click).
  bool IsOverPickableElement(Vector2 panelPoint) const { return Pick(panelPoint) != nullptr; }

  // ---- focus --------------------------------------------------------------------
  VisualElement* FocusedElement() const;
  // Moves the keyboard focus (null: nobody), with focus-out, blur, focus-in
  // and focus events.
  void SetFocusedElement(VisualElement* element);
  // Moves the focus to the next (or previous) focusable element in document
  // order, after the last the first; answers whether it moved.
  bool FocusNext(bool backwards = false);
  // The same within the branch of `scope`, among the elements `accept` takes.
  bool FocusNextIn(VisualElement& scope, bool backwards, const std::function<bool(const VisualElement&)>& accept);

  // ---- pointer capture ------------------------------------------------------------
  VisualElement* CapturingElement(int pointerId) const;
  void CapturePointer(int pointerId, VisualElement& element);
  // Releases the pointer when `element` holds it (any holder when null).
  void ReleasePointer(int pointerId, const VisualElement* element = nullptr);

  // ---- input --------------------------------------------------------------------
  // Each answers whether the event went to an element that takes the pointer
  // (or, for keys, to a focused element).
  bool ProcessPointerDown(const PointerData& pointer);
  bool ProcessPointerMove(const PointerData& pointer);
  bool ProcessPointerUp(const PointerData& pointer);
  bool ProcessPointerCancel(const PointerData& pointer);
  bool ProcessWheel(Vector2 panelPoint, Vector2 delta, unsigned modifiers = ModifierNone);
  bool ProcessKeyDown(KeyCode key, char32_t character = 0, unsigned modifiers = ModifierNone);
  bool ProcessKeyUp(KeyCode key, char32_t character = 0, unsigned modifiers = ModifierNone);
  // Typed text (a key-down event with the character per code point).
  bool ProcessTextInput(std::string_view utf8);
  VisualElement* HoveredElement() const;

  // ---- services -------------------------------------------------------------------
  ITextMeasurer& TextMeasurer() const { return *measurer_; }
  void SetTextMeasurer(std::shared_ptr<ITextMeasurer> measurer);
  PanelScheduler& Scheduler() { return scheduler_; }

  // Used by elements leaving the panel: drops focus, capture and hover.
  void ForgetElement(const VisualElement& element);
  bool IsShuttingDown() const { return shuttingDown_; }

 private:
  void RefreshSize();
  VisualElement* PickTarget(const PointerData& pointer) const;
  void UpdateHover(VisualElement* element);
  void SwitchFocusOnPress(VisualElement* target);

  std::shared_ptr<PanelSettings> settings_;
  std::shared_ptr<VisualElement> root_;
  std::shared_ptr<const StyleSheet> appliedTheme_;
  std::map<const VisualElement*, float> documentOrder_;
  std::shared_ptr<ITextMeasurer> measurer_;
  PanelScheduler scheduler_;
  Vector2 size_{0, 0};
  float scale_ = 1.0f;
  bool automaticLayout_ = true;
  bool layoutDirty_ = true;
  bool styleDirty_ = true;
  bool shuttingDown_ = false;
  std::uint64_t repaintVersion_ = 0;
  std::uint64_t layoutPasses_ = 0;

  std::weak_ptr<VisualElement> focused_;
  std::weak_ptr<VisualElement> hovered_;
  std::map<int, std::weak_ptr<VisualElement>> captures_;
  std::map<int, std::weak_ptr<VisualElement>> pressed_;
  struct LastClick {
    std::weak_ptr<VisualElement> element;
    double timeMs = -1e9;
    int count = 0;
  };
  std::map<int, LastClick> lastClicks_;
};

}  // namespace engine::ui
