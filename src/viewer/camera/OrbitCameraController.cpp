/*
 * Moves the camera by way of a rig, a separate transform holding the wanted pose. Input frames
 * turn, zoom and pan the rig round pivot_, and LateUpdate eases the camera after it. FocusOnPoint,
 * FocusOnBounds and MoveTo end in StartTransition, which sets the rig to the goal at once and lets
 * a routine move the camera. FocusOnObject animates the rig instead and leaves the camera to the
 * easing. transitionRunning_ keeps the two apart, so that only one of them writes the camera pose
 * in a frame.
 */
#include "viewer/camera/OrbitCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/Physics.h"
#include "viewer/camera/CameraMath.h"
#include "viewer/selection/MarkerTag.h"

namespace velmora {

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr std::string_view kRigName = "OrbitCameraRig";
constexpr std::string_view kPivotMarkerName = "OrbitCameraPivot";

// The directions of the pivot search round the view centre, in this order.
constexpr Vector2 kPivotProbeDirections[] = {
    {1.0f, 0.0f},
    {-1.0f, 0.0f},
    {0.0f, 1.0f},
    {0.0f, -1.0f},
    {0.70710677f, 0.70710677f},
    {-0.70710677f, 0.70710677f},
    {0.70710677f, -0.70710677f},
    {-0.70710677f, -0.70710677f},
};

void SetPose(engine::Transform& transform, Vector3 position, Quaternion rotation) {
  transform.SetPositionAndRotation(position, rotation);
}

}  // namespace

void OrbitCameraController::Construct(std::shared_ptr<IInputFrameSource> inputSource,
                                      std::shared_ptr<ViewerInputSettings> inputSettings,
                                      std::shared_ptr<ISettingsService> settings,
                                      std::shared_ptr<ICameraPivotService> pivotService,
                                      std::shared_ptr<ISelectedSet> selectedSet,
                                      std::shared_ptr<IDeviceProfile> deviceProfile) {
  // A component found in the scene is already enabled when it is injected:
  // its subscriptions move to the injected services.
  bool live = IsLive();
  // This must come before the pointers are replaced: the handlers have to be removed from the old
  // services, which are out of reach afterwards.
  if (live) UnsubscribeCameraInput();
  inputSource_ = std::move(inputSource);
  inputSettings_ = std::move(inputSettings);
  settings_ = std::move(settings);
  pivotService_ = std::move(pivotService);
  selectedSet_ = std::move(selectedSet);
  deviceProfile_ = std::move(deviceProfile);
  if (live) SubscribeCameraInput();
}

// ---- lifecycle -----------------------------------------------------------------

void OrbitCameraController::Start() { InitCamera(); }
void OrbitCameraController::OnEnable() { SubscribeCameraInput(); }
void OrbitCameraController::OnDisable() { UnsubscribeCameraInput(); }
void OrbitCameraController::LateUpdate() { FollowRig(); }

// The rig and the pivot marker are objects of their own, created here without a parent, so they
// have to be destroyed here too.
void OrbitCameraController::OnDestroy() {
  if (rig_) engine::Object::Destroy(rig_->GetGameObject());
  if (pivotMarker_) engine::Object::Destroy(pivotMarker_->GetGameObject());
}

// Records the view that ResetCameraView returns to. A field of view cap applied earlier is already
// part of the values read here; one applied later rescales them itself.
void OrbitCameraController::InitCamera() {
  EnsureCamera();
  if (camera_) {
    initialFieldOfView_ = camera_->GetFieldOfView();
    auto transform = camera_->GetTransform();
    initialPosition_ = transform->GetPosition();
    initialRotation_ = transform->GetRotation();
  }
  initialPivot_ = pivot_;
  EnsureRig();
  lastPivot_ = pivot_;
  hasPivot_ = true;
}

void OrbitCameraController::SubscribeCameraInput() {
  ApplyFieldOfViewCap();
  // Deactivation stops the transition routines; a stopped one must not keep
  // the camera from following its rig.
  if (RunningCoroutineCount() == 0) transitionRunning_ = false;
  // Keeps adds and removes in pairs. A second registration would apply each input frame twice.
  if (subscribed_) return;
  if (inputSource_) inputSource_->InputFrameReady().Add(this, &OrbitCameraController::ApplyInputFrame);
  if (selectedSet_) selectedSet_->Changed().Add(this, &OrbitCameraController::OnSelectedSetChanged);
  subscribed_ = true;
}

void OrbitCameraController::UnsubscribeCameraInput() {
  if (!subscribed_) return;
  if (inputSource_) inputSource_->InputFrameReady().Remove(this, &OrbitCameraController::ApplyInputFrame);
  if (selectedSet_) selectedSet_->Changed().Remove(this, &OrbitCameraController::OnSelectedSetChanged);
  subscribed_ = false;
}

void OrbitCameraController::EnsureCamera() {
  // A destroyed camera is looked up again. There may be no main camera, so callers still test
  // camera_ afterwards.
  if (!engine::IsAlive(camera_)) camera_ = engine::Camera::Main();
}

void OrbitCameraController::EnsureRig() {
  if (engine::IsAlive(rig_)) return;
  rig_ = engine::GameObject::Create(std::string(kRigName))->GetTransform();
  EnsureCamera();
  // The rig starts on the camera's pose, so FollowRig has no way to cover at first. Without a
  // camera it keeps the pose it was created with.
  if (camera_) {
    auto transform = camera_->GetTransform();
    SetPose(*rig_, transform->GetPosition(), transform->GetRotation());
  }
}

void OrbitCameraController::FollowRig() {
  // During a transition the routine writes the camera pose, and the easing would pull it on
  // towards the rig, which is already at the goal.
  if (transitionRunning_ || !engine::IsAlive(camera_) || !engine::IsAlive(rig_)) return;
  float t = CameraMath::EasingFactor(engine::Time::DeltaTime());
  auto transform = camera_->GetTransform();
  Vector3 position = transform->GetPosition();
  SetPose(*transform, position + (rig_->GetPosition() - position) * t,
          Quaternion::Slerp(transform->GetRotation(), rig_->GetRotation(), t));
}

void OrbitCameraController::ApplyFieldOfViewCap() {
  // The cap is applied at most once, as a second pass would push the camera away again. It is
  // tried at every subscription because the device profile may arrive only with Construct.
  if (fieldOfViewCapped_ || !deviceProfile_ || !deviceProfile_->IsHandheld() || !deviceProfile_->IsNarrowScreen()) {
    return;
  }
  EnsureCamera();
  if (!camera_ || camera_->IsOrthographic()) return;
  float old = camera_->GetFieldOfView();
  float narrow = std::fmin(old, kNarrowFieldOfView);
  if (engine::Mathf::Approximately(narrow, old)) return;
  // What fits in the view grows with distance times the tangent of half the angle, so the ratio of
  // the tangents is the distance factor. Going from 60 to 40 degrees, for example, gives 0.577 /
  // 0.364, about 1.59 times as far.
  float divisor = std::tan(engine::Mathf::Clamp(narrow, 1.0f, 179.0f) * 0.5f * engine::Mathf::Deg2Rad);
  float ratio = divisor <= 0.0001f ? 1.0f : std::tan(old * 0.5f * engine::Mathf::Deg2Rad) / divisor;
  float scale = std::fmax(0.0001f, ratio);
  // Narrower, and as much further away, so that the framing stays.
  Vector3 centre = hasPivot_ ? pivot_ : initialPivot_;
  auto away = [&](Vector3 p) { return centre + (p - centre) * scale; };
  camera_->SetFieldOfView(narrow);
  auto transform = camera_->GetTransform();
  transform->SetPosition(away(transform->GetPosition()));
  // Without the same move for the rig, FollowRig would ease the camera back to the old distance.
  if (engine::IsAlive(rig_)) rig_->SetPosition(away(rig_->GetPosition()));
  // The start view is rescaled as well, so that a reset returns to the capped framing.
  initialPosition_ = away(initialPosition_);
  initialFieldOfView_ = narrow;
  // Kept for the later framing moves, which multiply their distances by it.
  fieldOfViewScale_ = ratio;
  fieldOfViewCapped_ = true;
}

// ---- input -----------------------------------------------------------------------

void OrbitCameraController::ApplyInputFrame(InputFrame frame) {
  // Orbiting turns round the present pivot and keeps it. Zooming and panning can change what lies
  // at the centre of the view, so each of them looks the pivot up again.
  if (frame.OrbitDelta() != Vector2::Zero()) OrbitBy(frame.OrbitDelta());
  if (std::fabs(frame.ZoomDelta()) > 0.0001f) {
    ZoomBy(frame.ZoomDelta());
    UpdateOrbitPivot();
  }
  if (frame.PanDelta() != Vector2::Zero()) {
    PanBy(frame.PanDelta());
    UpdateOrbitPivot();
  }
}

// Other devices, and a missing profile, get the neutral factor 1.
float OrbitCameraController::HandheldFactor(float factor) const {
  return deviceProfile_ && deviceProfile_->IsHandheld() ? factor : 1.0f;
}

void OrbitCameraController::OrbitBy(Vector2 delta) {
  if (!inputSettings_) return;
  EnsureRig();
  float k = HandheldFactor(kHandheldOrbitFactor) *
            (settings_->GetCameraSpeedFactor() * inputSettings_->CameraOrbitSpeed * 0.35f);
  // Kept in a variable so that undoing the pitch below turns about the same axis.
  Vector3 pitchAxis = -rig_->Right();
  float pitch = delta.y * k;
  rig_->RotateAround(pivot_, pitchAxis, pitch);
  // Within (90 - MaxElevation) degrees of either pole the pitch is undone.
  Vector3 direction = (rig_->GetPosition() - pivot_).Normalized();
  // With a MaxElevation of 80 the limit is cos(10°), about 0.985. A pitch that passes it is
  // dropped as a whole, not shortened, while the horizontal turn still takes place.
  float limit = std::cos((90.0f - inputSettings_->MaxElevation) * engine::Mathf::Deg2Rad);
  if (std::fabs(Vector3::Dot(direction, Vector3::Up())) > limit) rig_->RotateAround(pivot_, pitchAxis, -pitch);
  rig_->RotateAround(pivot_, Vector3::Up(), delta.x * k);
  // Takes out roll, which a stored pose can bring in and rounding can build up.
  rig_->SetRotation(CameraMath::Upright(rig_->GetRotation(), Vector3::Up()));
}

// A positive amount moves towards the pivot, a negative one away. With rig and camera both 10
// units from the pivot and amount * k at 0.1, the rig comes 1 unit nearer.
void OrbitCameraController::ZoomBy(float amount) {
  if (!inputSettings_) return;
  EnsureRig();
  float k = HandheldFactor(kHandheldZoomFactor) *
            (settings_->GetCameraSpeedFactor() * inputSettings_->CameraZoomSpeed * 0.5f);
  Vector3 rigPosition = rig_->GetPosition();
  // The step grows with the (eased) camera's distance: zoom is proportional.
  Vector3 candidate = rigPosition + (pivot_ - CameraPosition()) * (amount * k);
  Vector3 side = rigPosition - pivot_;
  // A negative dot product means the candidate lies beyond the pivot. This can happen while the
  // camera lags behind: with the rig 2 units away, the camera still 10 and a share of 0.3, the
  // step is 3 and ends 1 unit behind the pivot.
  if (amount > 0.0f && Vector3::Dot(candidate - pivot_, side) < 0.0f) {
    // A step past the pivot stops at the nearest distance instead of
    // jumping behind it.
    if (side.Normalized() != Vector3::Zero()) rig_->SetPosition(pivot_ + side.Normalized() * inputSettings_->MinDistance);
    return;
  }
  float distance = Vector3::Distance(candidate, pivot_);
  // A step that would leave the allowed range is ignored, not clamped, so the rig stays where it
  // was.
  if (distance >= inputSettings_->MinDistance && distance <= inputSettings_->MaxDistance) rig_->SetPosition(candidate);
}

void OrbitCameraController::PanBy(Vector2 delta) {
  if (!inputSettings_) return;
  EnsureRig();
  EnsureCamera();
  if (!camera_) return;
  auto transform = camera_->GetTransform();
  // The pan grows with the distance to the pivot, so that a drag shifts the picture by a similar
  // amount near and far.
  float s = Vector3::Distance(transform->GetPosition(), pivot_) * inputSettings_->CameraPanSpeed * 2.0f *
            settings_->GetCameraSpeedFactor();
  float k = HandheldFactor(kHandheldPanFactor) * (s * 0.8f);
  // The model follows the pointer.
  rig_->SetPosition(rig_->GetPosition() + (-transform->Right() * delta.x - transform->Up() * delta.y) * k);
}

// ---- pivot -------------------------------------------------------------------------

bool OrbitCameraController::ObjectPivotMode() const { return settings_ && settings_->GetPivotOnSelection(); }

bool OrbitCameraController::HasSelection() const { return selectedSet_ && !selectedSet_->Items().empty(); }

// Sets the point and marks it as valid; ApplyFieldOfViewCap and SetScreenOffset use pivot_ only
// once hasPivot_ is set.
void OrbitCameraController::SetPivotPoint(Vector3 point) {
  pivot_ = point;
  lastPivot_ = point;
  hasPivot_ = true;
}

// Tries the pivot service in object mode, then the surface at the view centre, then, again in
// object mode, the last point hit with a selection or the centre of the selected items. When none
// gives a point, the old pivot stays.
void OrbitCameraController::UpdateOrbitPivot() {
  bool objectMode = ObjectPivotMode();
  if (objectMode && pivotService_) {
    if (auto pivot = pivotService_->GetPivot(); engine::IsAlive(pivot)) {
      SetPivotPoint(pivot->GetPosition());
      return;
    }
  }
  // A framing transition has set the pivot it moves to; what lies under the
  // centre of the view on its way there is no pivot.
  if (transitionRunning_) return;
  if (auto hit = CastFromViewCentre()) {
    SetPivotPoint(hit->point);
    // Remembered so that the orbit can keep turning round this point once the view centre no
    // longer meets a surface.
    if (objectMode && HasSelection()) {
      selectionPivot_ = hit->point;
      hasSelectionPivot_ = true;
    }
    return;
  }
  if (!objectMode || !selectedSet_) return;
  if (HasSelection() && hasSelectionPivot_) {
    SetPivotPoint(selectionPivot_);
  } else if (auto bounds = MarkerTag::BoundsWithoutMarkers(selectedSet_->Items())) {
    SetPivotPoint(bounds->center);
  }
}

engine::Rect OrbitCameraController::CameraPixelRect() const {
  auto valid = [](const engine::Rect& rect) { return rect.width > 0.0001f && rect.height > 0.0001f; };
  if (camera_) {
    auto rect = camera_->GetPixelRect();
    if (valid(rect)) return rect;
    // A collapsed viewport is reset to the full screen and read once more before the screen size
    // is used instead.
    camera_->SetRect(engine::Rect(0, 0, 1, 1));
    rect = camera_->GetPixelRect();
    if (valid(rect)) return rect;
  }
  // At least 1 by 1, so that callers can divide by the sides even when the screen reports no size.
  return engine::Rect(0, 0, std::fmax(1.0f, static_cast<float>(engine::Screen::Width())),
                      std::fmax(1.0f, static_cast<float>(engine::Screen::Height())));
}

std::optional<engine::RaycastHit> OrbitCameraController::CastFromViewCentre() {
  EnsureCamera();
  if (!camera_) return std::nullopt;
  auto rect = CameraPixelRect();
  // Half the offset moves the point to the middle of the uncovered part: with a viewport 1000
  // pixels wide and an offset of 300, x is 650, halfway between 300 and 1000.
  Vector2 centre(rect.x + rect.width * 0.5f + (screenOffsetX_ > 0.0f ? screenOffsetX_ * 0.5f : 0.0f),
                 rect.y + rect.height * 0.5f + (screenOffsetY_ > 0.0f ? screenOffsetY_ * 0.5f : 0.0f));
  centre.x = engine::Mathf::Clamp(centre.x, rect.x, rect.x + rect.width);
  centre.y = engine::Mathf::Clamp(centre.y, rect.y, rect.y + rect.height);
  if (auto hit = RaycastUnderPointer(centre)) return hit;
  // A radius or ring count of zero turns the search round the centre off.
  if (pivotSearchRadius_ <= 0.0001f || pivotSearchRings_ <= 0) return std::nullopt;
  // Every probe of every ring; the hit nearest to the centre on screen wins
  // (the nearer surface on a tie).
  std::optional<engine::RaycastHit> best;
  float bestScore = 0.0f;
  for (int ring = 1; ring <= pivotSearchRings_; ++ring) {
    // The rings are evenly spaced and the last lies at the full radius: three rings within 60
    // pixels reach 20, 40 and 60.
    float reach = static_cast<float>(ring) / static_cast<float>(pivotSearchRings_) * pivotSearchRadius_;
    for (Vector2 direction : kPivotProbeDirections) {
      Vector2 point = centre + direction * reach;
      auto hit = RaycastUnderPointer(point);
      if (!hit) continue;
      // Screen distance counts squared, in pixels. The surface distance weighs so little (100
      // units add 0.01) that it only decides between probes equally far from the centre.
      float score = (point - centre).SqrMagnitude() + hit->distance * 0.0001f;
      if (!best || score < bestScore) {
        best = std::move(hit);
        bestScore = score;
      }
    }
  }
  return best;
}

std::optional<engine::RaycastHit> OrbitCameraController::RaycastUnderPointer(Vector2 screenPoint) {
  if (!camera_) return std::nullopt;
  auto rect = CameraPixelRect();
  if (rect.width <= 0.0001f || rect.height <= 0.0001f) return std::nullopt;
  // Stops at the last pixel inside the viewport, 999 for one that starts at 0 and is 1000 wide.
  // The inner maximum keeps the bounds in order when the viewport is narrower than a pixel.
  float x = engine::Mathf::Clamp(screenPoint.x, rect.x, std::fmax(rect.x, rect.x + rect.width - 1.0f));
  float y = engine::Mathf::Clamp(screenPoint.y, rect.y, std::fmax(rect.y, rect.y + rect.height - 1.0f));
  auto ray = camera_->ScreenPointToRay(Vector3(x, y, 0.0f));
  constexpr auto kIgnoreTriggers = engine::QueryTriggerInteraction::Ignore;

  // Pins and labels stand out of their structures towards the viewer (a
  // pin's collider reaches almost up to the camera): the model turns round a
  // point of its own surface, never round them. In the object pivot mode
  // with a selection, only the selected structures count.
  const bool onlySelected = ObjectPivotMode() && HasSelection();
  engine::RaycastHit nearest;
  // In free mode a single ray is usually enough; the search through several hits is needed only
  // when the nearest one belongs to a marker.
  if (!onlySelected) {
    if (!engine::Physics::Raycast(ray, nearest, engine::Mathf::Infinity, engine::Physics::AllLayers, kIgnoreTriggers)) {
      return std::nullopt;
    }
    auto transform = nearest.GetTransform();
    if (transform && !MarkerTag::IsInsideMarker(*transform->GetGameObject(), nullptr)) return nearest;
  }
  const auto items = onlySelected ? selectedSet_->Items() : std::vector<std::shared_ptr<engine::GameObject>>{};
  int count = engine::Physics::RaycastNonAlloc(ray, hitBuffer_, engine::Mathf::Infinity, engine::Physics::AllLayers,
                                               kIgnoreTriggers);
  std::optional<engine::RaycastHit> found;
  for (int i = 0; i < count && !found; ++i) {
    auto transform = hitBuffer_[i].GetTransform();
    if (!transform || MarkerTag::IsInsideMarker(*transform->GetGameObject(), nullptr)) continue;
    // A hit on any part below a selected object counts, since colliders can sit on its children.
    const bool counts = !onlySelected || std::any_of(items.begin(), items.end(), [&](const auto& item) {
      return engine::IsAlive(item) && transform->IsChildOf(item->transform());
    });
    if (counts) found = hitBuffer_[i];
  }
  // The buffer is reused; it must not keep colliders alive.
  for (int i = 0; i < count; ++i) hitBuffer_[i] = engine::RaycastHit{};
  return found;
}

// ---- framing -------------------------------------------------------------------------

std::optional<OrbitCameraController::ViewportShift> OrbitCameraController::OffsetShift() const {
  // No shift is given when there is nothing to compute it from, and the callers then frame the
  // target in the middle.
  if (!HasScreenOffset() || !camera_ || engine::Screen::Width() <= 0 || engine::Screen::Height() <= 0) {
    return std::nullopt;
  }
  auto rect = CameraPixelRect();
  if (rect.width <= 0.0001f || rect.height <= 0.0001f) return std::nullopt;
  ViewportShift shift;
  // Turns the offset into a viewport position from 0 to 1, with 0.5 as the middle: 300 pixels of
  // 1000 give 0.65, the same point CastFromViewCentre aims at.
  shift.vx = engine::Mathf::Clamp01(screenOffsetX_ / (2.0f * rect.width) + 0.5f);
  shift.vy = engine::Mathf::Clamp01(screenOffsetY_ / (2.0f * rect.height) + 0.5f);
  // A shift of a thousandth of the viewport or less is not worth a correction.
  if (std::fabs(shift.vx - 0.5f) <= 0.001f && std::fabs(shift.vy - 0.5f) <= 0.001f) return std::nullopt;
  shift.tanHalfFov = std::tan(camera_->GetFieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
  shift.aspect = camera_->GetAspect();
  return shift;
}

Quaternion OrbitCameraController::ComputeFramingRotation(Vector3 from, Vector3 target, Vector3 up) const {
  Vector3 d = target - from;
  // With the target at the camera's own place there is no direction to look in, so the present
  // rotation is kept.
  if (d.SqrMagnitude() <= 1e-6f) return camera_ ? camera_->GetTransform()->GetRotation() : Quaternion::Identity();
  Quaternion look = Quaternion::LookRotation(d.Normalized(), up);
  if (auto shift = OffsetShift()) {
    // Turn so that the target lies along the view ray of the shifted point.
    Vector3 v = Vector3((shift->vx - 0.5f) * 2.0f * shift->aspect * shift->tanHalfFov,
                        (shift->vy - 0.5f) * 2.0f * shift->tanHalfFov, 1.0f)
                    .Normalized();
    // The extra turn can tilt the horizon, which Upright levels again.
    return CameraMath::Upright(look * Quaternion::FromToRotation(v, Vector3::Forward()), up);
  }
  return CameraMath::Upright(look, up);
}

// Slides the position sideways and up or down in the view plane until the pivot appears at the
// shifted point; rotation and depth stay the same.
Vector3 OrbitCameraController::FramedPosition(Vector3 position, Quaternion rotation, Vector3 pivot) const {
  auto shift = OffsetShift();
  if (!shift) return position;
  Vector3 local = Quaternion::Inverse(rotation) * (pivot - position);
  // A pivot beside or behind the camera cannot be brought into view by sliding.
  if (local.z <= 0.0001f) return position;
  float h = shift->tanHalfFov;
  // Takes the pivot's present offset from the view axis minus the wanted one. With vx 0.65, aspect
  // 1, a half-angle tangent of 0.5 and depth 10, the wanted offset is 1.5, so a centred pivot
  // moves the camera 1.5 to the left.
  Vector3 move(local.x - shift->aspect * h * (2.0f * shift->vx - 1.0f) * local.z,
               local.y - h * (2.0f * shift->vy - 1.0f) * local.z, 0.0f);
  return position + rotation * move;
}

void OrbitCameraController::SetScreenOffset(float x, float y) {
  x = CameraMath::CleanOffset(x);
  y = CameraMath::CleanOffset(y);
  bool changed = !engine::Mathf::Approximately(x, screenOffsetX_) || !engine::Mathf::Approximately(y, screenOffsetY_);
  screenOffsetX_ = x;
  screenOffsetY_ = y;
  // Without a camera, rig or pivot the offsets are just stored, and the next framing move uses
  // them.
  if (!changed || !camera_ || !engine::IsAlive(rig_) || !hasPivot_) return;
  // Reframes in the way the last move asked for. Only the rig is changed here, so the camera eases
  // to the new framing.
  if (frameByTranslation_) {
    rig_->SetPosition(FramedPosition(rig_->GetPosition(), rig_->GetRotation(), pivot_));
  } else {
    rig_->SetRotation(ComputeFramingRotation(rig_->GetPosition(), pivot_, Vector3::Up()));
  }
}

void OrbitCameraController::SetViewportInsets(float left, float bottom) {
  EnsureCamera();
  if (!camera_) return;
  float width = static_cast<float>(engine::Screen::Width());
  float height = static_cast<float>(engine::Screen::Height());
  const engine::Rect whole(0, 0, 1, 1);
  if (width <= 0.0f || height <= 0.0f) {
    camera_->SetRect(whole);
    return;
  }
  float x = engine::Mathf::Clamp01(CameraMath::CleanOffset(left) / width);
  float y = engine::Mathf::Clamp01(CameraMath::CleanOffset(bottom) / height);
  // At least a twentieth of the screen stays visible, however large the insets are.
  float w = std::fmax(0.05f, 1.0f - x);
  float h = std::fmax(0.05f, 1.0f - y);
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) {
    camera_->SetRect(whole);
    return;
  }
  // Pulls the origin back when the minimum size would run over the edge: a left inset of 980 on
  // 1000 pixels gives x 0.98 and width 0.05, so x becomes 0.95.
  if (x + w > 1.0f) x = std::fmax(0.0f, 1.0f - w);
  if (y + h > 1.0f) y = std::fmax(0.0f, 1.0f - h);
  camera_->SetRect(engine::Rect(x, y, w, h));
}

// ---- moves ---------------------------------------------------------------------------

void OrbitCameraController::StopAllTransitions() { StopAllCoroutines(); }

void OrbitCameraController::StartTransition(Vector3 position, Quaternion rotation, bool immediate,
                                            float durationScale) {
  EnsureRig();
  StopAllTransitions();
  // With the rig already at the goal, FollowRig finds nothing left to cover when the routine hands
  // the camera back.
  SetPose(*rig_, position, rotation);
  auto* owner = GameObjectPtr();
  // A routine runs only on an active object; elsewhere the move is at once.
  if (immediate || !camera_ || !owner || !owner->ActiveInHierarchy()) {
    // The routine stopped above never reaches its own reset of the flag, so it is cleared here;
    // otherwise the camera would stop following the rig.
    transitionRunning_ = false;
    if (camera_) SetPose(*camera_->GetTransform(), position, rotation);
    return;
  }
  // Set before the routine starts, so that the reset at the routine's end always comes later.
  transitionRunning_ = true;
  StartCoroutine(CameraTransitionRoutine(position, rotation, durationScale));
}

engine::Routine OrbitCameraController::CameraTransitionRoutine(Vector3 position, Quaternion rotation,
                                                               float durationScale) {
  // A scale of 2 turns 0.5 s into 1 s. The floor of 0.1 s also keeps the division by duration
  // below valid.
  float duration = std::fmax(0.1f, inputSettings_->TransitionDuration * durationScale);
  auto camera = camera_->GetTransform();
  Vector3 startPosition = camera->GetPosition();
  Quaternion startRotation = camera->GetRotation();
  float elapsed = 0.0f;
  while (elapsed < duration) {
    if (!engine::IsAlive(camera)) break;
    float e = engine::Mathf::SmoothStep(0.0f, 1.0f, elapsed / duration);
    // The offset from the goal shrinks to zero. As one end is the zero vector, Slerp falls back to
    // a straight blend, so the camera moves in a line and is halfway at e = 0.5.
    SetPose(*camera, position + CameraMath::Slerp(startPosition - position, Vector3::Zero(), e),
            Quaternion::Slerp(startRotation, rotation, e));
    elapsed += engine::Time::DeltaTime();
    co_yield nullptr;
  }
  // The loop's last pose falls short of the goal, so the exact one is set at the end.
  if (engine::IsAlive(camera)) SetPose(*camera, position, rotation);
  transitionRunning_ = false;
}

// Stays on the side the camera is on now and looks at the point from one unit away, times the
// field of view factor.
void OrbitCameraController::FocusOnPoint(Vector3 point, bool immediate) {
  SetPivotPoint(point);
  frameByTranslation_ = false;
  Vector3 direction = (CameraPosition() - point).Normalized();
  Vector3 position = point + direction * (1.0f * FieldOfViewScale());
  StartTransition(position, ComputeFramingRotation(position, point, Vector3::Up()), immediate, 1.0f);
}

void OrbitCameraController::FocusOnBounds(const engine::Bounds& bounds, bool immediate) {
  frameByTranslation_ = false;
  Vector3 centre = bounds.center;
  Vector3 direction = (CameraPosition() - centre).Normalized();
  // Twice the length of the half-extents is the box's full diagonal: a cube with sides of 2 is
  // seen from about 3.46 units, and a tiny box from no less than 0.5.
  float distance = std::fmax(0.5f, 2.0f * bounds.extents.Magnitude()) * FieldOfViewScale();
  Vector3 position = centre + direction * distance;
  Quaternion rotation = ComputeFramingRotation(position, centre, Vector3::Up());
  SetPivotPoint(centre);
  StartTransition(position, rotation, immediate, 1.0f);
}

void OrbitCameraController::MoveTo(Vector3 position, Quaternion rotation, std::optional<Vector3> pivot,
                                   bool immediate, float durationScale, bool frameByTranslation,
                                   bool positionAlreadyFramed) {
  EnsureRig();
  frameByTranslation_ = frameByTranslation;
  if (pivot) {
    // Moves the position out along its line from the pivot to make up for a capped field of view;
    // a position that is already framed must not be scaled again.
    if (!positionAlreadyFramed) position = *pivot + (position - *pivot) * FieldOfViewScale();
    SetPivotPoint(*pivot);
    // The service takes a transform, not a point, so a marker object carries the pivot. In object
    // mode later lookups then return this point and not the selection's pivot.
    if (pivotService_) {
      if (!engine::IsAlive(pivotMarker_)) {
        pivotMarker_ = engine::GameObject::Create(std::string(kPivotMarkerName))->GetTransform();
      }
      pivotMarker_->SetPosition(*pivot);
      pivotService_->SetPivot(pivotMarker_);
    }
    if (HasScreenOffset()) {
      // An offset is met either by sliding the position or by turning the view, never by both. An
      // already framed position that is to be framed by sliding stays as it is.
      if (frameByTranslation && !positionAlreadyFramed) {
        position = FramedPosition(position, rotation, *pivot);
      } else if (!frameByTranslation) {
        rotation = ComputeFramingRotation(position, *pivot, Vector3::Up());
      }
    }
  } else if (!frameByTranslation && HasScreenOffset()) {
    // Without a pivot there is no point to place beside the panel, so just the roll is removed.
    rotation = CameraMath::Upright(rotation, Vector3::Up());
  }
  StartTransition(position, rotation, immediate, durationScale);
}

// Moves the rig and not the camera, so the camera arrives a little after the given duration.
// Without a positive duration or an active owner the rig jumps, and the camera still eases after
// it.
void OrbitCameraController::FocusOnObject(const std::shared_ptr<engine::GameObject>& target, float duration) {
  if (!engine::IsAlive(target)) return;
  EnsureRig();
  frameByTranslation_ = false;
  StopAllTransitions();
  // The easing has to run during this move, and a transition stopped halfway would have left the
  // flag set.
  transitionRunning_ = false;
  auto goal = ObjectViewPose(*target);
  auto* owner = GameObjectPtr();
  if (duration > 0.0f && owner && owner->ActiveInHierarchy()) {
    StartCoroutine(CameraPoseTransitionRoutine(target, goal.position, goal.rotation, duration));
  } else {
    SetPose(*rig_, goal.position, goal.rotation);
  }
}

OrbitCameraController::Pose OrbitCameraController::ObjectViewPose(engine::GameObject& target) {
  auto& transform = target.transform();
  Vector3 targetPosition = transform.GetPosition();
  Vector3 forward = transform.Forward();
  // The view from in front of the object; an object without a direction is
  // seen from where the camera is.
  Vector3 direction = forward.SqrMagnitude() > 0.0001f ? -forward.Normalized()
                                                        : (targetPosition - CameraPosition()).Normalized();
  float distance = engine::Mathf::Clamp(inputSettings_->FocusDistance, inputSettings_->FocusDistanceMin,
                                        inputSettings_->FocusDistanceMax) *
                   FieldOfViewScale();
  Pose goal;
  // Minus the viewing direction puts the camera in front of the object, or on the camera's present
  // side when the object has no direction.
  goal.position = targetPosition - direction * distance;
  goal.rotation = ComputeFramingRotation(goal.position, targetPosition, Vector3::Up());
  // Passing the object's own transform lets later pivot lookups in object mode read where the
  // object is by then.
  if (pivotService_) pivotService_->SetPivot(target.GetTransform());
  // The camera ends up looking at the object: it is what the orbit turns round.
  SetPivotPoint(targetPosition);
  return goal;
}

// Holds the object weakly, so a running move does not keep a removed structure alive.
engine::Routine OrbitCameraController::CameraPoseTransitionRoutine(std::weak_ptr<engine::GameObject> target,
                                                                   Vector3 goalPosition, Quaternion goalRotation,
                                                                   float duration) {
  Vector3 startPosition = rig_->GetPosition();
  Quaternion startRotation = rig_->GetRotation();
  float elapsed = 0.0f;
  while (elapsed < duration) {
    auto current = target.lock();
    // When the object or the rig is gone, the move ends and the rig stays at the last pose it
    // reached.
    if (!engine::IsAlive(current) || !engine::IsAlive(rig_)) co_return;
    // The rig moves on a sphere round the object; the camera eases after it.
    Vector3 centre = current->transform().GetPosition();
    // The strong reference is let go before the routine is suspended; held across the yield, it
    // would keep the object alive between frames.
    current.reset();
    float e = engine::Mathf::SmoothStep(0.0f, 1.0f, elapsed / duration);
    // Start and goal are taken relative to the object, so the path bends round it instead of
    // cutting through it.
    SetPose(*rig_, centre + CameraMath::Slerp(startPosition - centre, goalPosition - centre, e),
            Quaternion::Slerp(startRotation, goalRotation, e));
    elapsed += engine::Time::DeltaTime();
    co_yield nullptr;
  }
  if (engine::IsAlive(rig_)) SetPose(*rig_, goalPosition, goalRotation);
}

// Returns to the recorded start view without a transition. Rig and camera are both set, since a
// rig left elsewhere would draw the camera away again in the next frame.
void OrbitCameraController::ResetCameraView() {
  EnsureRig();
  frameByTranslation_ = false;
  StopAllTransitions();
  transitionRunning_ = false;
  if (pivotService_) pivotService_->ResetPivot();
  SetPivotPoint(initialPivot_);
  if (camera_) camera_->SetFieldOfView(initialFieldOfView_);
  SetPose(*rig_, initialPosition_, initialRotation_);
  if (camera_) SetPose(*camera_->GetTransform(), initialPosition_, initialRotation_);
}

// Makes the camera's present pose the wanted one, so that FollowRig leaves it there. Running moves
// are stopped first, as they would carry on to their old goal; the pivot stays as it is.
void OrbitCameraController::SyncRigToCamera() {
  EnsureCamera();
  if (!camera_) return;
  EnsureRig();
  StopAllTransitions();
  transitionRunning_ = false;
  auto transform = camera_->GetTransform();
  SetPose(*rig_, transform->GetPosition(), transform->GetRotation());
}

// ---- poses ---------------------------------------------------------------------------

Vector3 OrbitCameraController::CameraPosition() const {
  return engine::IsAlive(camera_) ? camera_->GetTransform()->GetPosition() : Vector3::Zero();
}

Quaternion OrbitCameraController::CameraRotation() const {
  return engine::IsAlive(camera_) ? camera_->GetTransform()->GetRotation() : Quaternion::Identity();
}

// Until the rig exists, the camera's own pose stands in for the goal.
Vector3 OrbitCameraController::TargetPosition() const {
  return engine::IsAlive(rig_) ? rig_->GetPosition() : CameraPosition();
}

Quaternion OrbitCameraController::TargetRotation() const {
  return engine::IsAlive(rig_) ? rig_->GetRotation() : CameraRotation();
}

}  // namespace velmora
