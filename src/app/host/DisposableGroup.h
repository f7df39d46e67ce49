#pragma once

#include <functional>
#include <vector>

namespace velmora {

// Undo actions collected while wiring a view (listeners to remove, handlers
// to unsubscribe), run together when the owner goes away.
class DisposableGroup {
 public:
  void Add(std::function<void()> action) { actions_.push_back(std::move(action)); }

  // Runs every action in the order added, then forgets them.
  void DisposeAll() {
    auto actions = std::move(actions_);
    actions_.clear();
    for (auto& action : actions) {
      if (action) action();
    }
  }

  std::size_t Count() const { return actions_.size(); }

 private:
  std::vector<std::function<void()>> actions_;
};

}  // namespace velmora
