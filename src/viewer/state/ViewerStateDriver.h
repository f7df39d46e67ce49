#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "viewer/state/ViewerStateService.h"

namespace velmora {

// Drives the viewer-state service from the engine: initialises it when it
// wakes, ticks its autosave every frame, tells it when the application
// loses focus and disposes it when it goes.
class ViewerStateDriver : public engine::MonoBehaviour {
 public:
  using Deps = engine::Inject<ViewerStateService>;
  void Construct(std::shared_ptr<ViewerStateService> service) { service_ = std::move(service); }

  void Awake() override {
    if (service_) service_->Initialize();
  }
  void Update() override {
    if (service_) service_->AutosaveViewerStateTick();
  }
  void OnApplicationFocus(bool hasFocus) override {
    if (service_) service_->OnApplicationFocus(hasFocus);
  }
  void OnDestroy() override {
    if (service_) service_->Dispose();
  }

 private:
  std::shared_ptr<ViewerStateService> service_;
};

}  // namespace velmora
