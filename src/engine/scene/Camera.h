#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view into the scene from its object's position, looking along the
// object's forward axis with its up axis up. The viewport rectangle is
// given 0..1 over the screen (engine::Screen), from the lower left corner;
// screen points are pixels from the lower left corner, with z the depth in
// world units in front of the camera. The aspect ratio follows the pixel
// rectangle unless set.
class Camera final : public Behaviour {
 public:
  ~Camera() override;

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static std::shared_ptr<Camera> Main();
  // Every enabled camera on an active object, in creation order.
  static std::vector<std::shared_ptr<Camera>> AllCameras();

  float GetFieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float degrees);
  float GetNearClipPlane() const { return near_; }
  void SetNearClipPlane(float distance) { near_ = distance; }
  float GetFarClipPlane() const { return far_; }
  void SetFarClipPlane(float distance) { far_ = distance; }
  bool IsOrthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  float GetOrthographicSize() const { return orthographicSize_; }  // half the view's height
  void SetOrthographicSize(float size) { orthographicSize_ = size; }

  const Rect& GetRect() const { return rect_; }
  // Clipped to the screen (0..1).
  void SetRect(Rect rect);
  Rect GetPixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;
  float GetAspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0.0f; }

  CameraClearFlags GetClearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  Color GetBackgroundColor() const { return background_; }
  void SetBackgroundColor(Color color) { background_ = color; }
  int GetCullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  float GetDepth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }

  // OpenGL-style: camera space looks down -Z, clip depth -1..1.
  Matrix4x4 ProjectionMatrix() const;
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 CameraToWorldMatrix() const { return WorldToCameraMatrix().Inverse(); }

  // A ray from the near plane through a screen point or viewport point (z ignored).
  Ray ScreenPointToRay(Vector3 position) const { return ViewportPointToRay(ScreenToViewportPoint(position)); }
  Ray ViewportPointToRay(Vector3 position) const;
  Vector3 WorldToScreenPoint(Vector3 position) const { return ViewportToScreenPoint(WorldToViewportPoint(position)); }
  Vector3 WorldToViewportPoint(Vector3 position) const;
  Vector3 ScreenToWorldPoint(Vector3 position) const { return ViewportToWorldPoint(ScreenToViewportPoint(position)); }
  Vector3 ViewportToWorldPoint(Vector3 position) const;
  Vector3 ScreenToViewportPoint(Vector3 position) const;
  Vector3 ViewportToScreenPoint(Vector3 position) const;

  std::shared_ptr<Component> Clone() const override;

 protected:
  void OnAttached() override;
  void OnDestroying() override;

 private:
  // Half the view's width and height at one unit of depth (perspective) or
  // in world units (orthographic).
  Vector2 HalfExtents() const;

  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  Rect rect_{0, 0, 1, 1};
  float aspect_ = 0.0f;  // 0: from the pixel rectangle
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color background_{0.192156866f, 0.301960796f, 0.474509805f, 0.0f};
  int cullingMask_ = ~0;
  float depth_ = 0.0f;
};

}  // namespace engine
