#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/scene/Camera.h"
#include "viewer/input/IInputFrameHandler.h"
#include "viewer/input/IInputFrameSource.h"
#include "viewer/picking/IPickDispatcher.h"

namespace velmora {

// Turns the click of an input frame into a pick: a ray from the picking
// camera through the click position, cast once against the scene's
// colliders; what it hits goes to the pick dispatcher, a miss as nothing
// picked. The picking camera is the one set in the scene, else the engine's
// main camera.
class TapPicker : public engine::MonoBehaviour, public IInputFrameHandler {
 public:
  using Interfaces = engine::Interfaces<IInputFrameHandler>;
  using Deps = engine::Inject<IInputFrameSource, IPickDispatcher>;
  void Construct(std::shared_ptr<IInputFrameSource> inputSource, std::shared_ptr<IPickDispatcher> dispatcher);

  void SetCamera(std::shared_ptr<engine::Camera> camera) { camera_ = std::move(camera); }

  void OnInputFrame(InputFrame frame) override;

 protected:
  void OnEnable() override { Subscribe(); }
  void OnDisable() override { Unsubscribe(); }

 private:
  void Subscribe();
  void Unsubscribe();

  std::shared_ptr<IInputFrameSource> inputSource_;
  std::shared_ptr<IPickDispatcher> dispatcher_;
  std::shared_ptr<engine::Camera> camera_;
  bool subscribed_ = false;
};

}  // namespace velmora
