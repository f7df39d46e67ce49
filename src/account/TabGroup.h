#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

namespace velmora {

// A group of tab entries of the canvas toolkit: it colours its selected
// entry itself, so themed components on that entry leave their colours alone.
class TabGroup : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::GameObject> SelectedEntry() const { return selected_.lock(); }
  void Select(const std::shared_ptr<engine::GameObject>& entry) { selected_ = entry; }

 private:
  std::weak_ptr<engine::GameObject> selected_;
};

}  // namespace velmora
