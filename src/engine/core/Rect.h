/*
 * Keeps a rectangle as a corner and a size, either of which may be negative. The edge getters sort
 * the two ends on each call, and the containment and overlap tests work from those sorted edges,
 * while Position, Size and equality use the stored fields.
 */
#pragma once

#include <algorithm>

#include "engine/core/Vector2.h"

namespace engine {

// An axis-aligned rectangle: position (x, y) of its minimum corner and size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
  static Rect MinMax(float xMin, float yMin, float xMax, float yMax) { return {xMin, yMin, xMax - xMin, yMax - yMin}; }

  // A negative size extends back from x: with x 10 and width -4, XMin is 6 and XMax is 10.
  float XMin() const { return std::min(x, x + width); }
  float XMax() const { return std::max(x, x + width); }
  float YMin() const { return std::min(y, y + height); }
  float YMax() const { return std::max(y, y + height); }
  Vector2 Position() const { return {x, y}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  Vector2 Min() const { return {XMin(), YMin()}; }
  Vector2 Max() const { return {XMax(), YMax()}; }

  // Inclusive of the minimum edges, exclusive of the maximum ones.
  bool Contains(Vector2 point) const {
    return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
  }
  // Strict comparisons: rectangles that only share an edge do not overlap.
  bool Overlaps(const Rect& o) const {
    return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
  }

  // Compares stored fields, so {10, 0, -4, 2} and {6, 0, 4, 2} differ although they cover the same
  // area.
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
  bool operator!=(const Rect& o) const { return !(*this == o); }
};

}  // namespace engine
