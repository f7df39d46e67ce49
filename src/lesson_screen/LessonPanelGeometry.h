#pragma once

namespace velmora {

// The size rules of the lesson screen's text panel, in pixels of the UI
// document: a side panel in the landscape layout (its width resizable), a
// bottom sheet otherwise (its height resizable). A measured value counts only
// when it is greater than 0 and not NaN; otherwise the given fallback applies.
struct LessonPanelGeometry {
  static constexpr float kMinPanelHeight = 56.0f;
  static constexpr float kDefaultHeight = 370.0f;
  static constexpr float kNearSquareDefaultHeight = 220.0f;
  static constexpr float kDefaultWidth = 720.0f;
  static constexpr float kMinWidth = 480.0f;
  static constexpr float kViewerRoom = 360.0f;
  static constexpr float kTopReserve = 128.0f;
  static constexpr float kBottomReserve = 78.0f;
  static constexpr float kNearSquareTopReserve = 96.0f;
  static constexpr float kGripWidth = 24.0f;
  static constexpr float kGripHeight = 34.0f;
  static constexpr float kNearSquareGripHeight = 56.0f;
  static constexpr float kDeadZone = 4.0f;
  static constexpr float kCaptionWidth = 320.0f;
  static constexpr float kCaptionMargin = 24.0f;
  // The caption panel's top: below the window's buttons in the top-right
  // corner, and outside the landscape layout below the Back button too.
  static constexpr float kCaptionTop = 44.0f;
  static constexpr float kCaptionTopBelowBack = 88.0f;

  static bool Valid(float value) { return value == value && value > 0.0f; }

  static float MinPanelWidth(float contentWidth);
  static float MaxPanelWidth(float contentWidth);
  static float ClampWidth(float width, float contentWidth);
  static float BottomReserve(bool nearSquare) { return nearSquare ? 0.0f : kBottomReserve; }
  static float DefaultPanelHeight(bool nearSquare) { return nearSquare ? kNearSquareDefaultHeight : kDefaultHeight; }
  // contentHeight <= 0: no content panel.
  static float MaxPanelHeight(bool hasContentPanel, float contentHeight, bool nearSquare);
  static float ClampHeight(float height, float maxHeight);
  // The caption panel's width for the room beside the text panel.
  static float ClampCaptionWidth(float room);
  // The left reserve of the caption panel in the landscape layout.
  static float CaptionLeft(bool panelMeasured, float panelRight, float contentLeft, float contentWidth);
};

}  // namespace velmora
