#pragma once

#include <memory>
#include <vector>

#include "engine/ui/ScheduledItem.h"

namespace engine::ui {

// Runs the scheduled items of the elements attached to one panel, on the
// engine's unscaled clock, once per panel update. Items that become due
// during an update (scheduled by an action) run on the next update.
class PanelScheduler {
 public:
  PanelScheduler() = default;
  ~PanelScheduler();
  PanelScheduler(const PanelScheduler&) = delete;
  PanelScheduler& operator=(const PanelScheduler&) = delete;

  void Update();
  // Milliseconds of the engine's unscaled clock.
  static double NowMs();
  std::size_t RegisteredCount() const { return items_.size(); }

 private:
  friend class ElementScheduler;
  friend class ScheduledItem;

  void Register(const std::shared_ptr<ScheduledItem>& item);
  void Unregister(ScheduledItem* item);

  std::vector<std::shared_ptr<ScheduledItem>> items_;
};

}  // namespace engine::ui
