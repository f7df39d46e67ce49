#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "app/analytics/IAnalyticsService.h"
#include "app/logging/ILogService.h"
#include "engine/core/Color.h"
#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

namespace engine::canvas {
class Button;
}

namespace velmora {

// A row of canvas buttons, each paired by position with one scene object:
// a click shows or hides its object, recolours the button for the new state
// and reports the toggle. Objects are taken by name fragment and paired with
// the buttons in name order when the panel starts.
class ObjectTogglePanel : public engine::MonoBehaviour {
 public:
  // An object joins the panel only when its name holds one of these (ordinal).
  static constexpr std::array<std::string_view, 3> kNameFragments = {"Skin", "Fascia", "Skeleton"};
  static constexpr std::string_view kToggleNamePrefix = "object_toggle_";

  using Deps = engine::Inject<ILogService, engine::InjectOptional<IAnalyticsService>>;
  void Construct(std::shared_ptr<ILogService> log, std::shared_ptr<IAnalyticsService> analytics);

  void AddObject(const std::shared_ptr<engine::GameObject>& object);
  void ClearObjects();
  void Start() override;
  void BuildButtons();
  void OnButtonClicked(int index);
  void UpdateButton(engine::canvas::Button* button, bool active);

  // Set in the scene: one button per object position (entries may be empty).
  std::vector<std::shared_ptr<engine::canvas::Button>>& Buttons() { return buttons_; }
  const std::vector<std::shared_ptr<engine::GameObject>>& Objects() const { return objects_; }

  engine::Color activeImageColour{1, 1, 1, 1};
  engine::Color inactiveImageColour{0.5f, 0.5f, 0.5f, 1};
  engine::Color activeTextColour{0, 0, 0, 1};
  engine::Color inactiveTextColour{1, 1, 1, 1};

 private:
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<IAnalyticsService> analytics_;
  std::vector<std::shared_ptr<engine::GameObject>> objects_;
  std::vector<std::shared_ptr<engine::canvas::Button>> buttons_;
};

}  // namespace velmora
