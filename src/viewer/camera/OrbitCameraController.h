#pragma once

#include <array>
#include <memory>
#include <optional>

#include "app/host/IDeviceProfile.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/Routine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/RaycastHit.h"
#include "viewer/camera/ICameraPivotService.h"
#include "viewer/camera/IOrbitCamera.h"
#include "viewer/input/IInputFrameSource.h"
#include "viewer/input/ViewerInputSettings.h"
#include "viewer/selection/ISelectedSet.h"

namespace velmora {

// The component that owns the main 3D camera. Input frames turn, zoom and
// pan an invisible rig round the orbit pivot; every frame (late update) the
// camera eases towards the rig by 1 - exp(-7 x frame time) of the way, so
// moves feel smooth at any frame rate. Framing moves (points, bounds, stored
// poses) run as timed transitions of the camera itself, object views as
// timed moves of the rig; a new move cancels the running one.
//
// The pivot: after a zoom or pan step, the point of the model under the
// centre of the view (searched in two rings round it when the centre misses),
// or, in the object pivot mode of the settings, the pivot service's object.
//
// The camera is the one assigned with SetCamera, else the engine's main
// camera. Main thread only.
class OrbitCameraController : public engine::MonoBehaviour, public IOrbitCamera {
 public:
  using Interfaces = engine::Interfaces<IOrbitCamera>;
  using Deps = engine::Inject<IInputFrameSource, ViewerInputSettings, ISettingsService,
                              engine::InjectOptional<ICameraPivotService>, engine::InjectOptional<ISelectedSet>,
                              engine::InjectOptional<IDeviceProfile>>;
  void Construct(std::shared_ptr<IInputFrameSource> inputSource, std::shared_ptr<ViewerInputSettings> inputSettings,
                 std::shared_ptr<ISettingsService> settings, std::shared_ptr<ICameraPivotService> pivotService,
                 std::shared_ptr<ISelectedSet> selectedSet, std::shared_ptr<IDeviceProfile> deviceProfile);

  // The camera set in the scene (before the component starts).
  void SetCamera(std::shared_ptr<engine::Camera> camera) { camera_ = std::move(camera); }
  std::shared_ptr<engine::Camera> GetCamera() const { return camera_; }
  // Pixels of the pivot search round the view centre, and its ring count.
  void SetPivotSearch(float radius, int rings) {
    pivotSearchRadius_ = radius;
    pivotSearchRings_ = rings;
  }

  // --- IOrbitCamera ---
  void RecomputePivot() override { UpdateOrbitPivot(); }
  void SyncRigToCamera() override;
  void FocusOnPoint(engine::Vector3 point, bool immediate) override;
  void FocusOnBounds(const engine::Bounds& bounds, bool immediate) override;
  void MoveTo(engine::Vector3 position, engine::Quaternion rotation, std::optional<engine::Vector3> pivot,
              bool immediate, float durationScale, bool frameByTranslation, bool positionAlreadyFramed) override;
  void SetVerticalOffset(float y) override { SetScreenOffset(0.0f, y); }
  void SetScreenOffset(float x, float y) override;
  void SetViewportInsets(float left, float bottom) override;
  engine::Vector3 PivotPoint() const override { return pivot_; }
  engine::Vector3 CameraPosition() const override;
  engine::Quaternion CameraRotation() const override;
  engine::Vector3 TargetPosition() const override;
  engine::Quaternion TargetRotation() const override;
  void FocusOnObject(const std::shared_ptr<engine::GameObject>& target, float duration) override;
  void ResetCameraView() override;

  // Handles one input frame: orbit, then zoom, then pan.
  void ApplyInputFrame(InputFrame frame);
  void OrbitBy(engine::Vector2 delta);
  void ZoomBy(float amount);
  void PanBy(engine::Vector2 delta);
  void UpdateOrbitPivot();

  // The rig the camera follows (created on demand).
  std::shared_ptr<engine::Transform> Rig() const { return rig_; }
  bool IsTransitionRunning() const { return transitionRunning_; }
  bool IsFieldOfViewCapped() const { return fieldOfViewCapped_; }
  // The distance factor of the narrow-screen field of view (1 when uncapped).
  float FieldOfViewScale() const { return fieldOfViewCapped_ ? fieldOfViewScale_ : 1.0f; }

  // The camera's rotation that looks from `from` at `target` with `up` as up,
  // turned so that the target shows half the screen offset right and up of
  // the viewport centre.
  engine::Quaternion ComputeFramingRotation(engine::Vector3 from, engine::Vector3 target, engine::Vector3 up) const;
  // The position shifted sideways so that the pivot shows offset as above
  // while the rotation is kept.
  engine::Vector3 FramedPosition(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 pivot) const;

  static constexpr float kHandheldOrbitFactor = 2.125f;
  static constexpr float kHandheldZoomFactor = 0.84f;
  static constexpr float kHandheldPanFactor = 0.42f;
  static constexpr float kNarrowFieldOfView = 40.0f;
  static constexpr engine::Vector3 kDefaultPivot{0.0f, 1.5f, 0.0f};

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Pose {
    engine::Vector3 position;
    engine::Quaternion rotation;
  };
  struct ViewportShift {
    float vx = 0.5f;
    float vy = 0.5f;
    float tanHalfFov = 0.0f;
    float aspect = 1.0f;
  };

  void InitCamera();
  void SubscribeCameraInput();
  void UnsubscribeCameraInput();
  void FollowRig();
  void EnsureCamera();
  void EnsureRig();
  void ApplyFieldOfViewCap();
  void SetPivotPoint(engine::Vector3 point);
  bool ObjectPivotMode() const;
  bool HasSelection() const;
  float HandheldFactor(float factor) const;
  bool HasScreenOffset() const { return screenOffsetX_ > 0.0f || screenOffsetY_ > 0.0f; }
  // Where the screen offset puts a framed target, when it moves it at all.
  std::optional<ViewportShift> OffsetShift() const;
  engine::Rect CameraPixelRect() const;
  std::optional<engine::RaycastHit> CastFromViewCentre();
  std::optional<engine::RaycastHit> RaycastUnderPointer(engine::Vector2 screenPoint);
  void StartTransition(engine::Vector3 position, engine::Quaternion rotation, bool immediate, float durationScale);
  void StopAllTransitions();
  engine::Routine CameraTransitionRoutine(engine::Vector3 position, engine::Quaternion rotation, float durationScale);
  // The pose of a view of the object; the object becomes the pivot.
  Pose ObjectViewPose(engine::GameObject& target);
  engine::Routine CameraPoseTransitionRoutine(std::weak_ptr<engine::GameObject> target, engine::Vector3 goalPosition,
                                              engine::Quaternion goalRotation, float duration);
  void OnSelectedSetChanged() { hasSelectionPivot_ = false; }

  std::shared_ptr<IInputFrameSource> inputSource_;
  std::shared_ptr<ViewerInputSettings> inputSettings_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<ICameraPivotService> pivotService_;
  std::shared_ptr<ISelectedSet> selectedSet_;
  std::shared_ptr<IDeviceProfile> deviceProfile_;
  std::shared_ptr<engine::Camera> camera_;
  float pivotSearchRadius_ = 20.0f;
  int pivotSearchRings_ = 2;
  std::shared_ptr<engine::Transform> rig_;
  std::shared_ptr<engine::Transform> pivotMarker_;
  engine::Vector3 pivot_ = kDefaultPivot;
  engine::Vector3 lastPivot_ = kDefaultPivot;
  bool hasPivot_ = false;
  engine::Vector3 selectionPivot_;
  bool hasSelectionPivot_ = false;
  bool transitionRunning_ = false;
  bool frameByTranslation_ = false;
  engine::Vector3 initialPosition_;
  engine::Quaternion initialRotation_;
  engine::Vector3 initialPivot_ = kDefaultPivot;
  float initialFieldOfView_ = 60.0f;
  bool fieldOfViewCapped_ = false;
  float fieldOfViewScale_ = 1.0f;
  float screenOffsetX_ = 0.0f;
  float screenOffsetY_ = 0.0f;

  bool subscribed_ = false;
  // Reused by every multi-hit cast.
  std::array<engine::RaycastHit, 32> hitBuffer_;
};

}  // namespace velmora
