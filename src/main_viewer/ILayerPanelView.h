#pragma once

#include "main_viewer/AnatomyLayers.h"

namespace velmora {

// The layer toggles of the side panel, as the layer controller fills them
// (MainViewerView implements it). Flags are indexed by layer number.
class ILayerPanelView {
 public:
  virtual ~ILayerPanelView() = default;
  // Which layer rows can be used (shown and enabled).
  virtual void SetLayerToggleStates(const PerLayer<bool>& enabled) = 0;
  // The check marks of the all-layers row and of every layer row.
  virtual void SetLayerCheckedStates(bool allLayers, const PerLayer<bool>& checked) = 0;
};

}  // namespace velmora
