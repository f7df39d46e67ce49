/*
 * Stores the selection as a list of items plus one marker slot.
 */
#pragma once

#include "viewer/selection/ISelectedSet.h"

namespace velmora {

class SelectedSet : public ISelectedSet {
 public:
  // Returns a copy, so callers may loop over it while the set changes.
  std::vector<std::shared_ptr<engine::GameObject>> Items() const override { return items_; }
  std::shared_ptr<engine::GameObject> Marker() const override { return marker_; }
  void Add(const std::shared_ptr<engine::GameObject>& object) override;
  void Clear() override;
  bool Remove(const std::shared_ptr<engine::GameObject>& object) override;
  engine::Event<>& Changed() override { return changed_; }

 private:
  // In order of adding and without duplicates; an object destroyed after it was added can still be
  // listed.
  std::vector<std::shared_ptr<engine::GameObject>> items_;
  std::shared_ptr<engine::GameObject> marker_;
  engine::Event<> changed_;
};

}  // namespace velmora
