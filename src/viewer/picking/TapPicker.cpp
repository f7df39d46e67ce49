/*
 * Listens to input frames while enabled and turns each click into one ray cast, whose result goes
 * to the pick dispatcher. Whether picking is switched on is left to the dispatcher.
 */
#include "viewer/picking/TapPicker.h"

#include "engine/core/Mathf.h"
#include "engine/scene/Collider.h"
#include "engine/scene/Physics.h"

namespace velmora {

void TapPicker::Construct(std::shared_ptr<IInputFrameSource> inputSource, std::shared_ptr<IPickDispatcher> dispatcher) {
  bool live = IsLive();
  // Detaches from the old source while inputSource_ still points to it; the new one is joined
  // below only if the component is live.
  if (live) Unsubscribe();
  inputSource_ = std::move(inputSource);
  dispatcher_ = std::move(dispatcher);
  if (live) Subscribe();
}

void TapPicker::Subscribe() {
  // The flag keeps a repeated call from adding the handler twice, which would pick twice per
  // click.
  if (subscribed_ || !inputSource_) return;
  inputSource_->InputFrameReady().Add(this, &TapPicker::OnInputFrame);
  subscribed_ = true;
}

void TapPicker::Unsubscribe() {
  if (!subscribed_) return;
  inputSource_->InputFrameReady().Remove(this, &TapPicker::OnInputFrame);
  subscribed_ = false;
}

void TapPicker::OnInputFrame(InputFrame frame) {
  if (!frame.Clicked() || !dispatcher_) return;
  auto camera = engine::IsAlive(camera_) ? camera_ : engine::Camera::Main();
  // Without a camera the click is dropped rather than reported as a miss, so the selection is
  // kept.
  if (!camera) return;
  auto position = frame.ClickPosition();
  auto ray = camera->ScreenPointToRay(engine::Vector3(position.x, position.y, 0.0f));
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(ray, hit, engine::Mathf::Infinity, engine::Physics::DefaultRaycastLayers,
                               engine::QueryTriggerInteraction::UseGlobal)) {
    dispatcher_->OnObjectPicked(hit.GetGameObject());
  } else {
    dispatcher_->OnNothingPicked();
  }
}

}  // namespace velmora
