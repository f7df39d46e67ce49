#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "scene/loading/IViewerReset.h"
#include "scene/services/IFocusService.h"
#include "scene/services/IMultiSelectMode.h"
#include "scene/visibility/IObjectVisibilityService.h"
#include "scene/visibility/IVisibilityHistory.h"

namespace velmora {

// Resets the viewer: forgets the visibility history (ending an isolation),
// shows every structure, clears the selection and frames the whole model.
// Leaving the model (Preload) resets it the same way, so that the next
// content starts from a plain viewer.
class ViewerResetService : public IViewerReset, public IAssetPreloader {
 public:
  using Interfaces = engine::Interfaces<IViewerReset, IAssetPreloader>;
  using Deps = engine::Inject<IObjectVisibilityService, IVisibilityHistory, IMultiSelectMode, IFocusService>;
  ViewerResetService(std::shared_ptr<IObjectVisibilityService> visibility, std::shared_ptr<IVisibilityHistory> history,
                     std::shared_ptr<IMultiSelectMode> multiSelect, std::shared_ptr<IFocusService> focus)
      : visibility_(std::move(visibility)),
        history_(std::move(history)),
        multiSelect_(std::move(multiSelect)),
        focus_(std::move(focus)) {}

  void ResetViewer() override {
    history_->Reset();
    visibility_->ShowAll();
    multiSelect_->ClearSelection();
    focus_->FocusWholeModel();
  }
  void Preload() override { ResetViewer(); }

 private:
  std::shared_ptr<IObjectVisibilityService> visibility_;
  std::shared_ptr<IVisibilityHistory> history_;
  std::shared_ptr<IMultiSelectMode> multiSelect_;
  std::shared_ptr<IFocusService> focus_;
};

}  // namespace velmora
