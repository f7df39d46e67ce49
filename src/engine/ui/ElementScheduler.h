#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/ScheduledItem.h"

namespace engine::ui {

// The scheduler of one element: creates its scheduled items and hands them
// to its panel's scheduler while the element is attached.
class ElementScheduler {
 public:
  explicit ElementScheduler(VisualElement& element) : element_(element) {}
  ~ElementScheduler();
  ElementScheduler(const ElementScheduler&) = delete;
  ElementScheduler& operator=(const ElementScheduler&) = delete;

  // Runs the action on the next panel update (or after StartingIn).
  std::shared_ptr<ScheduledItem> Execute(std::function<void()> action);
  std::shared_ptr<ScheduledItem> Execute(std::function<void(TimerState)> action);

  // Items not finished yet.
  std::size_t PendingCount() const;

 private:
  friend class ScheduledItem;
  friend class VisualElement;
  friend class PanelScheduler;

  void OnAttached(PanelScheduler& scheduler);
  void OnDetached();
  void Activate(const std::shared_ptr<ScheduledItem>& item);
  void Forget(ScheduledItem* item);

  VisualElement& element_;
  std::vector<std::shared_ptr<ScheduledItem>> items_;
};

}  // namespace engine::ui
