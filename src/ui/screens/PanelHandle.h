#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "ui/screens/ScreenView.h"

namespace velmora {

// A stand-alone panel (the busy panel, the status panel, the dialog): its
// object and view. Disposing it (or dropping the last handle) destroys the
// object once.
class PanelHandle {
 public:
  PanelHandle(std::shared_ptr<engine::GameObject> gameObject, std::shared_ptr<ScreenView> view);
  ~PanelHandle();
  PanelHandle(const PanelHandle&) = delete;
  PanelHandle& operator=(const PanelHandle&) = delete;

  const std::shared_ptr<engine::GameObject>& Object() const { return gameObject_; }
  const std::shared_ptr<ScreenView>& View() const { return view_; }
  template <class TView>
  std::shared_ptr<TView> ViewAs() const {
    return std::dynamic_pointer_cast<TView>(view_);
  }
  // The object exists and was not destroyed.
  bool IsAlive() const { return engine::IsAlive(gameObject_); }
  // Deactivates the panel's object.
  void Hide();
  void Dispose();

 private:
  std::shared_ptr<engine::GameObject> gameObject_;
  std::shared_ptr<ScreenView> view_;
  bool disposed_ = false;
};

}  // namespace velmora
