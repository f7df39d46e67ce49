#pragma once

#include <any>
#include <string>

namespace velmora {

// What callers hand to the scene load sequence to open content in the 3D
// viewer. Set once by the constructor.
class SceneOpenRequest {
 public:
  SceneOpenRequest(std::string contentId, std::any payload, bool focusAfterLoad, bool notifyAfterLoad,
                   bool preserveActiveStates)
      : contentId_(std::move(contentId)),
        payload_(std::move(payload)),
        focusAfterLoad_(focusAfterLoad),
        notifyAfterLoad_(notifyAfterLoad),
        preserveActiveStates_(preserveActiveStates) {}

  // One part id, or several joined by '+'.
  const std::string& ContentId() const { return contentId_; }
  // Passed through to the loaded-model event unchanged (empty for none).
  const std::any& Payload() const { return payload_; }
  // Frames the model two frames after it was created.
  bool FocusAfterLoad() const { return focusAfterLoad_; }
  // Sends the notifier's structures-shown notification before the
  // visibility change.
  bool NotifyAfterLoad() const { return notifyAfterLoad_; }
  // Keeps the active states of the objects already in the scene instead of
  // registering the new objects.
  bool PreserveActiveStates() const { return preserveActiveStates_; }

 private:
  std::string contentId_;
  std::any payload_;
  bool focusAfterLoad_;
  bool notifyAfterLoad_;
  bool preserveActiveStates_;
};

}  // namespace velmora
