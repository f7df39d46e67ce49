/*
 * Keeps the scheduled items of one element and moves them into and out of a panel's scheduler as
 * the element is attached and detached. Items stay in items_ while there is no panel, and
 * registeredIn_ on an item tells which scheduler holds it, so that it is not registered twice.
 */
#include "engine/ui/ElementScheduler.h"

#include <algorithm>

#include "engine/ui/Panel.h"
#include "engine/ui/PanelScheduler.h"
#include "engine/ui/VisualElement.h"

namespace engine::ui {

ElementScheduler::~ElementScheduler() {
  // Callers may hold an item longer than the element lives, so it leaves its scheduler and loses
  // its pointer to the element here.
  for (const auto& item : items_) {
    if (item->registeredIn_) item->registeredIn_->Unregister(item.get());
    item->element_ = nullptr;
  }
}

std::shared_ptr<ScheduledItem> ElementScheduler::Execute(std::function<void()> action) {
  return Execute([action = std::move(action)](TimerState) {
    if (action) action();
  });
}

std::shared_ptr<ScheduledItem> ElementScheduler::Execute(std::function<void(TimerState)> action) {
  auto item = std::make_shared<ScheduledItem>(ScheduledItem::Key{}, &element_, std::move(action));
  Activate(item);
  return item;
}

std::size_t ElementScheduler::PendingCount() const {
  return static_cast<std::size_t>(
      std::count_if(items_.begin(), items_.end(), [](const auto& item) { return item->IsActive(); }));
}

void ElementScheduler::Activate(const std::shared_ptr<ScheduledItem>& item) {
  // An item activated again is not listed twice; without a panel it waits here for OnAttached.
  if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
  if (Panel* panel = element_.GetPanel(); panel && item->IsActive() && !item->registeredIn_) {
    panel->Scheduler().Register(item);
  }
}

void ElementScheduler::OnAttached(PanelScheduler& scheduler) {
  // The copy keeps the loop valid should items_ change meanwhile, as Forget does.
  auto items = items_;
  for (const auto& item : items) {
    if (item->IsActive() && !item->registeredIn_) scheduler.Register(item);
  }
}

void ElementScheduler::OnDetached() {
  auto items = items_;
  for (const auto& item : items) {
    if (item->registeredIn_) item->registeredIn_->Unregister(item.get());
  }
}

void ElementScheduler::Forget(ScheduledItem* item) {
  std::erase_if(items_, [item](const auto& i) { return i.get() == item; });
}

}  // namespace engine::ui
