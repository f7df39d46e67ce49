#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/screens/ScreenRegistration.h"
#include "ui/screens/ScreenView.h"

namespace velmora {

// A live screen: its registration, its object, view and presenter, and the
// screen shape it was built for.
struct ScreenRecord {
  std::shared_ptr<const ScreenRegistration> registration;
  std::shared_ptr<engine::GameObject> gameObject;
  std::shared_ptr<ScreenView> view;
  std::shared_ptr<ScreenPresenter> presenter;
  bool landscape = false;
  bool nearSquare = false;
};

}  // namespace velmora
