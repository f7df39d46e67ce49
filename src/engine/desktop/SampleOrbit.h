#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Vector3.h"

namespace engine {

// Lets the user look round the sample scene: a left-button drag turns the
// camera it sits on round a pivot, the wheel moves it nearer or further.
// Scaffolding until the application's own viewer camera is installed.
class SampleOrbit final : public MonoBehaviour {
 public:
  void SetPivot(Vector3 pivot, float distance);

 protected:
  void Update() override;

 private:
  void Place();

  Vector3 pivot_;
  float distance_ = 1.0f;
  float yaw_ = 180.0f;
  float pitch_ = 0.0f;
  float minimum_ = 0.1f;
  float maximum_ = 10.0f;
};

}  // namespace engine
