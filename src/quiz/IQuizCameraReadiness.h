#pragma once

namespace velmora {

// Offered by a quiz session that moves the camera over several frames: the
// quiz screen re-applies its panel insets until the session says the camera
// has come to rest (at most a few rounds).
class IQuizCameraReadiness {
 public:
  virtual ~IQuizCameraReadiness() = default;
  virtual bool IsCameraSettled() const = 0;
};

}  // namespace velmora
