#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine::canvas {

class RectTransform;

// The root of a group of canvas widgets, drawn in sorting order.
class Canvas : public Behaviour {
 public:
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Canvas widgets keep no pending work (texts read their markup when asked)
  // and have no automatic layout, so bringing them up to date does nothing;
  // the calls exist for the code that forces an update before it measures.
  static void ForceUpdateCanvases() {}
  static void ForceRebuildLayoutImmediate(RectTransform& /*rect*/) {}

 private:
  int sortingOrder_ = 0;
};

}  // namespace engine::canvas
