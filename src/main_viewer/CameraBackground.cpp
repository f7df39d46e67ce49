/*
 * Paints the camera's background in a solid theme colour and later puts back the settings it
 * found. Apply can be called again at each theme change, and Restore gives the settings back only
 * if this object still holds the claim that Apply made.
 */
#include "main_viewer/CameraBackground.h"

#include "engine/core/Object.h"
#include "engine/scene/Camera.h"
#include "viewer/CameraBackgroundOwner.h"

namespace velmora {

void CameraBackground::Apply(const std::shared_ptr<engine::Camera>& camera, bool dark) {
  if (!engine::IsAlive(camera)) return;
  // Saving only once matters: a second Apply would otherwise store the theme colour as the
  // camera's own.
  if (!saved_) {
    savedClearFlags_ = static_cast<int>(camera->GetClearFlags());
    savedBackground_ = camera->GetBackgroundColor();
    saved_ = true;
  }
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(dark ? kDark : kLight);
  CameraBackgroundOwner::Claim(this);
}

void CameraBackground::Restore(const std::shared_ptr<engine::Camera>& camera) {
  if (!engine::IsAlive(camera) || !saved_) return;
  saved_ = false;
  // A screen that came over the viewer set its own since: it is left alone.
  if (!CameraBackgroundOwner::Release(this)) return;
  camera->SetClearFlags(static_cast<engine::CameraClearFlags>(savedClearFlags_));
  camera->SetBackgroundColor(savedBackground_);
}

}  // namespace velmora
