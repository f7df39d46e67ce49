/*
 * Ties the life of a panel's object to its handle and tolerates an object that was already
 * destroyed elsewhere.
 */
#include "ui/screens/PanelHandle.h"

namespace velmora {

PanelHandle::PanelHandle(std::shared_ptr<engine::GameObject> gameObject, std::shared_ptr<ScreenView> view)
    : gameObject_(std::move(gameObject)), view_(std::move(view)) {}

PanelHandle::~PanelHandle() { Dispose(); }

void PanelHandle::Hide() {
  if (IsAlive()) gameObject_->SetActive(false);
}

void PanelHandle::Dispose() {
  if (disposed_) return;
  // The pointers are not reset on disposal, so IsAlive, not a null check, tells whether the panel
  // can be used.
  disposed_ = true;
  if (IsAlive()) engine::Object::Destroy(gameObject_);
}

}  // namespace velmora
