/*
 * Finds a pin's parts on start, records their base colours, then turns the dot and resizes the pin
 * on every update. Scaling needs a parent, a line and a camera; until all three exist the size is
 * left alone.
 */
#include "viewer/pins/PinBillboard.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "viewer/pins/PinStyle.h"

namespace velmora {

void PinBillboard::Start() {
  // References set beforehand are kept; only the empty ones are looked up.
  if (!camera_) camera_ = engine::Camera::Main();
  if (!line_) line_ = GetComponent<engine::LineRenderer>();
  if (!dot_) dot_ = GetComponentInChildren<engine::SpriteRenderer>(true);
  if (!engine::IsAlive(head_)) {
    if (auto head = GetTransform()->Find(PinStyle::kHeadChild)) head_ = head->GetGameObject();
  }
  // Read before SetDotAlpha below, which repaints the dot from this colour. It replaces a base
  // colour set earlier.
  if (dot_) dotBaseColour_ = dot_->GetColor();
  if (line_) {
    lineMaterial_ = line_->GetSharedMaterial();
    if (lineMaterial_) {
      lineBaseColour_ = lineMaterial_->HasProperty(PinStyle::kPrimaryColourProperty)
                            ? lineMaterial_->GetColor(PinStyle::kPrimaryColourProperty)
                            : lineMaterial_->GetColor(PinStyle::kFallbackColourProperty);
    }
  }
  if (engine::IsAlive(head_)) {
    if (auto renderer = head_->GetComponent<engine::Renderer>(); renderer && renderer->GetSharedMaterial()) {
      headBaseColour_ = renderer->GetSharedMaterial()->GetMainColor();
    }
  }
  // The dot starts invisible and stays so until a later SetDotAlpha raises it.
  SetDotAlpha(0.0f);
  UpdateScale();
}

void PinBillboard::Update() {
  // The dot takes the camera's own rotation, so that it lies in the view
  // plane and faces the viewer, as the world label does.
  if (engine::IsAlive(camera_) && engine::IsAlive(dot_)) dot_->GetTransform()->SetRotation(camera_->GetTransform()->GetRotation());
  UpdateScale();
}

void PinBillboard::UpdateScale() {
  auto* parent = GetTransform()->ParentPtr();
  if (!parent || !engine::IsAlive(line_) || !engine::IsAlive(camera_)) return;
  auto& transform = *GetTransform();
  float distance = engine::Vector3::Distance(camera_->GetTransform()->GetPosition(), transform.GetPosition());
  // With the default factor 0.07 and maximum 0.01, a distance of 0.2 gives 0.007, while a distance
  // of 1 gives 0.035 and is capped at 0.01.
  float scale = std::min(distance * distanceFactor_ * 0.5f, maximumScale_);
  engine::Vector3 parentScale = parent->GetLocalScale();
  // Dividing by the parent's scale cancels it: 0.007 under a parent of scale 2 becomes 0.0035. A
  // zero axis is left undivided to avoid dividing by zero.
  auto perAxis = [scale](float axis) { return axis != 0.0f ? scale / axis : scale; };
  transform.SetLocalScale(engine::Vector3(perAxis(parentScale.x), perAxis(parentScale.y), perAxis(parentScale.z)));
  // The width takes the undivided scale, without the parent's correction.
  line_->SetWidthMultiplier(scale);
}

void PinBillboard::SetDotAlpha(float alpha) {
  dotAlpha_ = alpha;
  if (!engine::IsAlive(dot_)) return;
  engine::Color colour = dotBaseColour_;
  colour.a = alpha;
  dot_->SetColor(colour);
}

// Camera, dot, line and head stay empty so that Start looks up the copy's own; sharing them would
// make the copy drive the source pin's parts.
std::shared_ptr<engine::Component> PinBillboard::Clone() const {
  auto copy = std::make_shared<PinBillboard>();
  copy->placementName_ = placementName_;
  copy->placementOwner_ = placementOwner_;
  copy->dotBaseColour_ = dotBaseColour_;
  copy->headBaseColour_ = headBaseColour_;
  copy->lineBaseColour_ = lineBaseColour_;
  copy->distanceFactor_ = distanceFactor_;
  copy->maximumScale_ = maximumScale_;
  return copy;
}

}  // namespace velmora
