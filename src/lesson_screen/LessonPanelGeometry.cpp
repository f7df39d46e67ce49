/*
 * Works out the allowed sizes of the text panel and the place and width of the caption beside it,
 * by plain arithmetic without state. The minimum wins over the maximum wherever the content area
 * is too small for both.
 */
#include "lesson_screen/LessonPanelGeometry.h"

#include <algorithm>

namespace velmora {

float LessonPanelGeometry::MinPanelWidth(float contentWidth) {
  // Narrow content lowers the minimum: 400 gives 399, and 0 gives 1.
  return std::min(kMinWidth, std::max(1.0f, contentWidth - 1.0f));
}

float LessonPanelGeometry::MaxPanelWidth(float contentWidth) {
  // Content 1000 wide allows 640; at 800 the 440 left is below the minimum, so both limits are 480
  // and the width is fixed.
  return std::max(MinPanelWidth(contentWidth), contentWidth - kViewerRoom);
}

float LessonPanelGeometry::ClampWidth(float width, float contentWidth) {
  const float low = MinPanelWidth(contentWidth);
  const float high = MaxPanelWidth(contentWidth);
  if (width < low) return low;
  if (width > high) return high;
  return width;
}

float LessonPanelGeometry::MaxPanelHeight(bool hasContentPanel, float contentHeight, bool nearSquare) {
  if (!hasContentPanel) return DefaultPanelHeight(nearSquare);
  const float top = nearSquare ? kNearSquareTopReserve : kTopReserve;
  // Content 600 high outside the near-square layout leaves 600 - 128 - 78 = 394.
  return std::max(kMinPanelHeight, contentHeight - top - BottomReserve(nearSquare));
}

float LessonPanelGeometry::ClampHeight(float height, float maxHeight) {
  if (height < kMinPanelHeight) return kMinPanelHeight;
  if (height > maxHeight) return maxHeight;
  return height;
}

float LessonPanelGeometry::ClampCaptionWidth(float room) {
  // The negated test sends NaN here as well as zero and negative room.
  if (!(room > 0.0f)) return kCaptionWidth;
  if (room < 220.0f) return room;
  return std::min(kCaptionWidth, room);
}

float LessonPanelGeometry::CaptionLeft(bool panelMeasured, float panelRight, float contentLeft, float contentWidth) {
  if (panelMeasured) return std::max(kCaptionMargin, panelRight - contentLeft + kCaptionMargin);
  // Unmeasured, the left edge is estimated from the content: 1280 - 320 = 960 is cut to 744.
  return std::clamp(contentWidth - kCaptionWidth, kCaptionMargin, 744.0f);
}

}  // namespace velmora
