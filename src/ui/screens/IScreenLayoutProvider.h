#pragma once

#include <memory>

#include "ui/screens/ScreenRegistration.h"

namespace engine::ui {
class VisualTreeAsset;
}

namespace velmora {

// The layout a screen is built from: the registration's primary layout, or
// its alternate one for a portrait screen when it has one.
class IScreenLayoutProvider {
 public:
  virtual ~IScreenLayoutProvider() = default;
  // Null when the layout does not exist.
  virtual std::shared_ptr<engine::ui::VisualTreeAsset> GetLayout(const ScreenRegistration& registration,
                                                                  bool landscape) = 0;
};

}  // namespace velmora
