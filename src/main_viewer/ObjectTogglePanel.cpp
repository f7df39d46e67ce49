/*
 * Pairs scene objects with buttons by their index in two parallel vectors and toggles an object
 * when its button is clicked. AddObject filters and collects the objects, Start sorts them and
 * BuildButtons wires the listeners, each of which holds just an index. Objects therefore have to
 * be added before Start, and their order must not change once the buttons are wired.
 */
#include "main_viewer/ObjectTogglePanel.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/ui/canvas/Button.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"

namespace velmora {

void ObjectTogglePanel::Construct(std::shared_ptr<ILogService> log, std::shared_ptr<IAnalyticsService> analytics) {
  log_ = std::move(log);
  analytics_ = std::move(analytics);
}

void ObjectTogglePanel::AddObject(const std::shared_ptr<engine::GameObject>& object) {
  if (!engine::IsAlive(object)) {
    if (log_) log_->Error("The object toggle panel was given no object.");
    return;
  }
  // A repeated object is dropped silently, so it can't take up two buttons.
  if (std::find(objects_.begin(), objects_.end(), object) != objects_.end()) return;
  const std::string& name = object->GetName();
  bool wanted = std::any_of(kNameFragments.begin(), kNameFragments.end(),
                            [&](std::string_view fragment) { return engine::text::Contains(name, fragment); });
  if (wanted) objects_.push_back(object);
}

void ObjectTogglePanel::ClearObjects() {
  objects_.clear();
  // The listeners go together with the objects: each holds a bare index, which would point at a
  // different object once the list is filled again.
  for (const auto& button : buttons_) {
    if (engine::IsAlive(button)) button->OnClick().RemoveAllListeners();
  }
}

void ObjectTogglePanel::Start() {
  // Sorting has to come before BuildButtons, which fixes each button's index.
  std::sort(objects_.begin(), objects_.end(), [](const auto& a, const auto& b) {
    return engine::text::Compare(a->GetName(), b->GetName()) < 0;
  });
  BuildButtons();
}

void ObjectTogglePanel::BuildButtons() {
  if (buttons_.empty()) {
    if (log_) log_->Info("The object toggle panel has no buttons.");
    return;
  }
  // Stops at the shorter list: with three buttons and two objects, the third button gets no
  // listener and keeps its colours.
  for (std::size_t i = 0; i < buttons_.size() && i < objects_.size(); ++i) {
    const auto& button = buttons_[i];
    if (!engine::IsAlive(button)) {
      if (log_) log_->Info("The object toggle panel has no button at position " + std::to_string(i) + ".");
      continue;
    }
    const int index = static_cast<int>(i);
    // The weak pointer keeps a button's listener from holding the panel alive; a click after the
    // panel is gone does nothing.
    std::weak_ptr<ObjectTogglePanel> panel = engine::SharedFrom(this);
    button->OnClick().AddListener([panel, index] {
      if (auto alive = panel.lock(); engine::IsAlive(alive)) alive->OnButtonClicked(index);
    });
    // Paints the starting state; an object that is no longer alive counts as inactive.
    UpdateButton(button.get(), engine::IsAlive(objects_[i]) && objects_[i]->ActiveSelf());
  }
}

void ObjectTogglePanel::OnButtonClicked(int index) {
  // The object is checked again on each click, since it may have been destroyed after the buttons
  // were wired.
  if (index < 0 || static_cast<std::size_t>(index) >= objects_.size() || !engine::IsAlive(objects_[index])) {
    if (log_) log_->Error("The object toggle panel has no object at index " + std::to_string(index));
    return;
  }
  const auto& object = objects_[index];
  const bool newState = !object->ActiveSelf();
  object->SetActive(newState);
  if (static_cast<std::size_t>(index) < buttons_.size()) UpdateButton(buttons_[index].get(), newState);
  if (analytics_) analytics_->ReportToggle(std::string(kToggleNamePrefix) + object->GetName(), newState);
}

void ObjectTogglePanel::UpdateButton(engine::canvas::Button* button, bool active) {
  if (!engine::IsAlive(button)) {
    if (log_) log_->Error("The object toggle panel cannot paint a missing button.");
    return;
  }
  // The image is optional and skipped without a log, whereas a missing text is logged as an error.
  if (auto image = button->GetComponent<engine::canvas::Image>()) {
    image->SetColor(active ? activeImageColour : inactiveImageColour);
  }
  auto text = button->GetComponentInChildren<engine::canvas::Text>(true);
  if (!text) {
    if (log_) log_->Error("An object toggle button has no text.");
    return;
  }
  text->SetColor(active ? activeTextColour : inactiveTextColour);
}

}  // namespace velmora
