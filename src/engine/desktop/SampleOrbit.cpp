/*
 * Keeps the camera on a sphere round the pivot: input changes yaw, pitch and distance, and Place
 * derives position and rotation from them.
 */
#include "engine/desktop/SampleOrbit.h"

#include "engine/core/Input.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"

namespace engine {

void SampleOrbit::SetPivot(Vector3 pivot, float distance) {
  pivot_ = pivot;
  distance_ = distance;
  minimum_ = distance * 0.1f;
  maximum_ = distance * 3.0f;
  Place();
}

void SampleOrbit::Update() {
  if (Input::GetMouseButton(0)) {
    yaw_ += Input::GetAxis("Mouse X") * 4.0f;
    pitch_ = Mathf::Clamp(pitch_ - Input::GetAxis("Mouse Y") * 4.0f, -85.0f, 85.0f);
  }
  float wheel = Input::GetAxis("Mouse ScrollWheel");
  // Zoom is proportional: a wheel step of 0.1 multiplies the distance by 0.85, within the limits
  // set by SetPivot.
  if (wheel != 0.0f) distance_ = Mathf::Clamp(distance_ * (1.0f - wheel * 1.5f), minimum_, maximum_);
  Place();
}

void SampleOrbit::Place() {
  Quaternion rotation = Quaternion::Euler({pitch_, yaw_, 0.0f});
  GetTransform()->SetPositionAndRotation(pivot_ - rotation * Vector3::Forward() * distance_, rotation);
}

}  // namespace engine
