#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Task.h"

namespace velmora {

// Opening a structure's own content, and the content to return to afterwards.
class IReturnTargetStore {
 public:
  virtual ~IReturnTargetStore() = default;
  // The remembered return content id; empty when none.
  virtual std::string ReturnContentId() = 0;
  virtual bool CanOpenAsContent(const engine::GameObject& object) = 0;
  // Remembers the current content as the return id and opens the
  // structure's own content.
  virtual engine::Task<void> OpenAsContentAsync(std::shared_ptr<engine::GameObject> object) = 0;
  virtual void ClearReturnContentId() = 0;
};

}  // namespace velmora
