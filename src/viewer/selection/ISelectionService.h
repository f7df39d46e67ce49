#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace velmora {

// How SelectMany filters the objects it is given.
enum class SelectionFilterMode : int {
  // Every present object.
  AnyObject = 0,
  // Present objects active in the hierarchy that are structures (they carry
  // a structure record).
  ActiveStructures = 1,
};

// The one way to change the selection. Every change restores or re-applies
// the highlight of the whole selection, rebuilds the shown structure
// information and raises its events synchronously, SelectionChanged (the
// new object, null when cleared) before ObjectSelected.
class ISelectionService {
 public:
  virtual ~ISelectionService() = default;

  virtual engine::Event<std::shared_ptr<engine::GameObject>>& SelectionChanged() = 0;
  virtual engine::Event<std::shared_ptr<engine::GameObject>>& ObjectSelected() = 0;

  // Makes the object the only selected one; with the multi-select setting
  // on, toggles it within the selection instead.
  virtual void Select(const std::shared_ptr<engine::GameObject>& object) = 0;
  virtual void SelectMany(const std::vector<std::shared_ptr<engine::GameObject>>& objects, bool clearFirst,
                          SelectionFilterMode mode) = 0;
  // Adds the object (a marker object with the structure it stands on).
  virtual void AddToSelection(const std::shared_ptr<engine::GameObject>& object) = 0;
  virtual void ClearSelection() = 0;
  virtual void SetSelection(const std::vector<std::shared_ptr<engine::GameObject>>& objects) = 0;
  // The selected objects (the selected set's Items).
  virtual std::vector<std::shared_ptr<engine::GameObject>> Selected() = 0;
  // Makes the object the only selected one whatever the multi-select
  // setting says.
  virtual void SelectOnly(const std::shared_ptr<engine::GameObject>& object) = 0;
};

}  // namespace velmora
