/*
 * Keeps a list of attached cameras and converts points between screen, viewport and world space.
 * Main and AllCameras filter that shared list on each call, so enabling or retagging a camera
 * needs no bookkeeping. Screen conversions go through viewport space using the pixel rectangle;
 * viewport and world are linked by HalfExtents and the object's position and rotation.
 */
#include "engine/scene/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Every attached camera, in the order they were attached.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// Erasing an absent pointer does nothing, so OnDestroying and the destructor can both call this.
// The list holds raw pointers, so a camera must leave it before its memory goes.
void Unregister(Camera* camera) { std::erase(Registry(), camera); }

}  // namespace

Camera::~Camera() { Unregister(this); }

void Camera::OnAttached() { Registry().push_back(this); }

void Camera::OnDestroying() { Unregister(this); }

std::shared_ptr<Camera> Camera::Main() {
  for (Camera* camera : Registry()) {
    if (camera->IsActiveAndEnabled() && camera->CompareTag("MainCamera")) return SharedFrom(camera);
  }
  return nullptr;
}

std::vector<std::shared_ptr<Camera>> Camera::AllCameras() {
  std::vector<std::shared_ptr<Camera>> cameras;
  for (Camera* camera : Registry()) {
    if (camera->IsActiveAndEnabled()) cameras.push_back(SharedFrom(camera));
  }
  return cameras;
}

// The limits keep the tangent in HalfExtents above zero and finite; WorldToViewportPoint divides
// by its result.
void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1e-5f, 179.0f); }

void Camera::SetRect(Rect rect) {
  float x0 = Mathf::Clamp01(rect.XMin()), y0 = Mathf::Clamp01(rect.YMin());
  float x1 = Mathf::Clamp01(rect.XMax()), y1 = Mathf::Clamp01(rect.YMax());
  // The far edges never fall below the near ones, so the size can't be negative. With x = 0.75 and
  // width 0.5, the right edge 1.25 is cut to 1 and the width becomes 0.25.
  rect_ = Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

Rect Camera::GetPixelRect() const {
  auto width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
  return {rect_.x * width, rect_.y * height, rect_.width * width, rect_.height * height};
}

int Camera::PixelWidth() const { return Mathf::RoundToInt(GetPixelRect().width); }

int Camera::PixelHeight() const { return Mathf::RoundToInt(GetPixelRect().height); }

float Camera::GetAspect() const {
  if (aspect_ > 0.0f) return aspect_;
  Rect pixels = GetPixelRect();
  // A rectangle without height gives aspect 1 instead of a division by zero.
  return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Vector2 Camera::HalfExtents() const {
  // At 60 degrees the perspective half height is tan(30°), about 0.577 per unit of depth.
  float halfHeight = orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
  return {halfHeight * GetAspect(), halfHeight};
}

Matrix4x4 Camera::ProjectionMatrix() const {
  if (!orthographic_) return Matrix4x4::Perspective(fieldOfView_, GetAspect(), near_, far_);
  Vector2 half = HalfExtents();
  return Matrix4x4::Ortho(-half.x, half.x, -half.y, half.y, near_, far_);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  auto transform = GetTransform();
  // Unit scale leaves the object's own scale out of the view, as the point conversions below also
  // do.
  Matrix4x4 cameraToWorld =
      transform ? Matrix4x4::TRS(transform->GetPosition(), transform->GetRotation(), Vector3::One()) : Matrix4x4();
  // The engine's view space looks down -Z: flip Z after undoing the pose.
  return Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.Inverse();
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
  auto transform = GetTransform();
  Vector3 origin = transform ? transform->GetPosition() : Vector3();
  Quaternion rotation = transform ? transform->GetRotation() : Quaternion();
  Vector2 half = HalfExtents();
  // Maps viewport 0..1 to -half..+half, so 0.5 lies on the camera's axis.
  float x = (position.x * 2.0f - 1.0f) * half.x, y = (position.y * 2.0f - 1.0f) * half.y;
  if (orthographic_) return Ray(origin + rotation * Vector3(x, y, near_), rotation * Vector3::Forward());
  // Local z is 1 here, so multiplying by near_ puts the origin exactly on the near plane.
  Vector3 through = rotation * Vector3(x, y, 1.0f);
  return Ray(origin + through * near_, through);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
  auto transform = GetTransform();
  Vector3 local = transform ? Quaternion::Inverse(transform->GetRotation()) * (position - transform->GetPosition())
                            : position;
  Vector2 half = HalfExtents();
  float scale = 1.0f;
  // The perspective divide, with a large finite scale at zero depth. For half.x = 1, local x = 5
  // at z = 10 gives 5 * 0.1 * 0.5 + 0.5 = 0.75. Behind the camera z is negative, which mirrors x
  // and y; the returned z still shows it.
  if (!orthographic_) scale = std::fabs(local.z) > 1e-12f ? 1.0f / local.z : 1e12f;
  return {local.x * scale / half.x * 0.5f + 0.5f, local.y * scale / half.y * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
  auto transform = GetTransform();
  Vector2 half = HalfExtents();
  // Undoes the perspective divide: viewport x 0.75 at depth 10 with half.x = 1 returns to local x
  // = 5. Orthographic extents don't grow with depth.
  float depth = orthographic_ ? 1.0f : position.z;
  Vector3 local((position.x * 2.0f - 1.0f) * half.x * depth, (position.y * 2.0f - 1.0f) * half.y * depth,
                position.z);
  return transform ? transform->GetPosition() + transform->GetRotation() * local : local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
  Rect pixels = GetPixelRect();
  auto ratio = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {ratio(position.x - pixels.x, pixels.width), ratio(position.y - pixels.y, pixels.height), position.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
  Rect pixels = GetPixelRect();
  return {pixels.x + position.x * pixels.width, pixels.y + position.y * pixels.height, position.z};
}

std::shared_ptr<Component> Camera::Clone() const {
  // The copy isn't in the camera list yet; it joins when OnAttached runs on it.
  auto copy = std::make_shared<Camera>();
  copy->SetEnabled(IsEnabled());
  copy->fieldOfView_ = fieldOfView_;
  copy->near_ = near_;
  copy->far_ = far_;
  copy->orthographic_ = orthographic_;
  copy->orthographicSize_ = orthographicSize_;
  copy->rect_ = rect_;
  copy->aspect_ = aspect_;
  copy->clearFlags_ = clearFlags_;
  copy->background_ = background_;
  copy->cullingMask_ = cullingMask_;
  copy->depth_ = depth_;
  return copy;
}

}  // namespace engine
