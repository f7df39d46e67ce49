#pragma once

namespace velmora {

// Puts the viewer back to its plain state when a screen leaves the model.
class IViewerReset {
 public:
  virtual ~IViewerReset() = default;
  virtual void ResetViewer() = 0;
};

// What screens call before they leave the loaded model.
class IAssetPreloader {
 public:
  virtual ~IAssetPreloader() = default;
  virtual void Preload() = 0;
};

}  // namespace velmora
