#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/localization/LocalizedString.h"

namespace engine::canvas {
class Dropdown;
}

namespace velmora {

// Keeps the options of the canvas drop-down on the same object in the
// selected locale: one option per localized string, rebuilt on every locale
// change while enabled.
class LocalizedDropdown : public engine::MonoBehaviour {
 public:
  std::vector<engine::localization::LocalizedString>& Options() { return options_; }
  void SetOptions(std::vector<engine::localization::LocalizedString> options) { options_ = std::move(options); }

  // Rebuilds the drop-down's options (another component calls it after it
  // changed the list).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<engine::localization::LocalizedString> options_;
  std::shared_ptr<engine::canvas::Dropdown> dropdown_;
  engine::EventSubscription localeChanged_;
};

}  // namespace velmora
