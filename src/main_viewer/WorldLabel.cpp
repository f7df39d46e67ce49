/*
 * Keeps a canvas label in the scene and a document element in step beside a selected target.
 * Ensure builds the object inactive, SetTexts stores the texts and target and lays out the lines,
 * and SetVisible(true) makes Update take effect. Each Update computes the target's bounds, derives
 * a placement from them, moves the object and then projects that position to place the element.
 * Texts, colours and width are written to both representations, and either may be absent.
 */
#include "main_viewer/WorldLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Collider.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/ApproximateTextMeasurer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/VisualElement.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "main_viewer/AnimatedPopup.h"
#include "ui/layout/ScreenShape.h"

namespace velmora {

using engine::Vector2;
using engine::Vector3;

namespace {

// Scale grows with distance, which cancels perspective shrinking. The limits end that at distances
// of about 1.82 and 12.7; nearer the label looks larger, farther away smaller.
constexpr float kScalePerDistance = 0.00055f;
constexpr float kMinScale = 0.001f;
constexpr float kMaxScale = 0.007f;
constexpr float kSideThreshold = 0.58f;
constexpr float kLineInset = 10.0f;

struct LineLook {
  std::string_view name;
  float fontSize;
  float minimumHeight;
};
// SetTexts pairs these entries by index with name, identifier and description, so the order must
// stay. The minimum heights are repeated in LayoutText and must be changed there too.
constexpr LineLook kLines[] = {{WorldLabel::kNameLine, WorldLabel::kNameFontSize, 22.0f},
                               {WorldLabel::kIdLine, WorldLabel::kIdFontSize, 14.0f},
                               {WorldLabel::kDescriptionLine, WorldLabel::kDescriptionFontSize, 36.0f}};

float ScaleFor(float distance) { return std::clamp(distance * kScalePerDistance, kMinScale, kMaxScale); }

// |axis.x| e.x + |axis.y| e.y + |axis.z| e.z for the unit axis (0 when the axis is degenerate).
float ExtentAlong(Vector3 axis, Vector3 extents) {
  float length = axis.Magnitude();
  if (length <= 1e-5f) return 0.0f;
  Vector3 unit = axis / length;
  return std::abs(unit.x) * extents.x + std::abs(unit.y) * extents.y + std::abs(unit.z) * extents.z;
}

// Offsets of a line from the label's top-left and top-right corners: the
// line spans the label's width less the insets and hangs from its top.
void SetLineOffsets(engine::canvas::RectTransform& rect, float top, float height) {
  rect.SetAnchorMin({0, 1});
  rect.SetAnchorMax({1, 1});
  rect.SetPivot({0, 1});
  // With the anchors stretched across the parent, the size delta is relative to its width: a label
  // 259 wide gives a line of 239.
  rect.SetSizeDelta({-2 * kLineInset, height});
  rect.SetAnchoredPosition({kLineInset, -top});
}

engine::Color ColourOf(std::string_view line, bool dark) {
  if (line == WorldLabel::kNameLine) return dark ? engine::Color(1, 1, 1, 0.98f) : engine::Color(0, 0, 0, 1);
  // The identifier's grey is the same in dark and light mode.
  if (line == WorldLabel::kIdLine) return {0.43137255f, 0.43137255f, 0.43137255f, 1};
  return dark ? engine::Color(1, 1, 1, 0.74f) : engine::Color(0.23529412f, 0.23529412f, 0.23529412f, 1);
}

std::string_view ElementNameOf(std::string_view line) {
  if (line == WorldLabel::kNameLine) return "world-label-name";
  if (line == WorldLabel::kIdLine) return "world-label-id";
  return "world-label-description";
}

}  // namespace

float WorldLabel::WorldLabelWidth() {
  return ScreenShape::IsLandscape() || ScreenShape::IsNearSquare() ? kWideWidth : kNarrowWidth;
}

WorldLabel::Placement WorldLabel::Place(const engine::Bounds& target, Vector3 cameraPosition, Vector3 cameraRight,
                                        Vector3 cameraUp, float targetViewportX) {
  const Vector3 c = target.center;
  const Vector3 e = target.extents;
  Vector3 towards = cameraPosition - c;
  // With the camera practically at the centre there is no direction to normalise, so the push
  // towards it drops out.
  towards = towards.Magnitude() > 1e-5f ? towards.Normalized() : Vector3::Zero();
  const int side = targetViewportX > kSideThreshold ? -1 : 1;
  const float k0 = ScaleFor(Vector3::Distance(cameraPosition, c));
  // Half of kHeight in world units at the provisional scale; the gap and the limit on the lift are
  // derived from it.
  const float halfWidth = k0 * kHeight * 0.5f;
  const float x = ExtentAlong(cameraRight, e);
  const float y = ExtentAlong(cameraUp, e);
  const float gap = std::max(halfWidth * 0.08f, 0.012f);
  // Only 0.8 of the extent is used, and at least 0.02 is assumed, so a very thin target still
  // keeps some distance.
  const float along = gap + 0.8f * std::max(x, 0.02f);
  const float lift = std::min(0.2f * std::max(y, 0.02f), 0.55f * halfWidth);
  // Moves the label towards the camera in proportion to the target's size, within 0.015 to 0.08.
  const float push = std::clamp(e.Magnitude() * 0.025f, 0.015f, 0.08f);
  Placement placement;
  placement.side = side;
  placement.position = c + cameraRight * (static_cast<float>(side) * along) + cameraUp * lift + towards * push;
  // The scale is computed again because the offsets have changed the distance to the camera.
  placement.scale = ScaleFor(Vector3::Distance(cameraPosition, placement.position));
  return placement;
}

engine::Bounds WorldLabel::TargetBounds(const engine::GameObject& target) {
  // Stays empty until a first box arrives. Starting from a default box instead would pull that
  // box's own position into the result.
  std::optional<engine::Bounds> bounds;
  auto add = [&](const engine::Bounds& b) {
    if (bounds) {
      bounds->Encapsulate(b);
    } else {
      bounds = b;
    }
  };
  for (const auto& renderer : target.GetComponentsInChildren<engine::Renderer>(false)) {
    if (engine::IsAlive(renderer)) add(renderer->GetBounds());
  }
  // Colliders count only when no live renderer contributed; the two kinds are never merged.
  if (!bounds) {
    for (const auto& collider : target.GetComponentsInChildren<engine::Collider>(false)) {
      if (engine::IsAlive(collider)) add(collider->GetBounds());
    }
  }
  if (!bounds) bounds = engine::Bounds(target.transform().GetPosition(), Vector3(0.08f, 0.08f, 0.08f));
  return *bounds;
}

void WorldLabel::Ensure(engine::Transform& owner) {
  // A live object is kept as it is, even if another owner is passed.
  if (engine::IsAlive(object_)) return;
  object_ = engine::GameObject::Create(std::string(kObjectName));
  object_->transform().SetParent(&owner, false);
  object_->SetActive(false);
  auto canvas = object_->AddComponent<engine::canvas::Canvas>();
  canvas->SetSortingOrder(kSortingOrder);
  auto rect = object_->AddComponent<engine::canvas::RectTransform>();
  rect->SetSizeDelta({WorldLabelWidth(), kHeight});
  float top = 4.0f;
  for (const auto& look : kLines) {
    auto line = engine::GameObject::Create(std::string(look.name));
    line->transform().SetParent(&object_->transform(), false);
    SetLineOffsets(*line->AddComponent<engine::canvas::RectTransform>(), top, look.minimumHeight);
    auto text = line->AddComponent<engine::canvas::Text>();
    text->SetFontSize(look.fontSize);
    text->SetRaycastTarget(false);
    top += look.minimumHeight;
  }
  // Runs last because it finds the lines by name under the object. New lines have no text until
  // SetTexts is called.
  ApplyColours(dark_);
}

void WorldLabel::AttachElement(const std::shared_ptr<engine::ui::VisualElement>& element) {
  element_ = element;
  // Only the visibility is carried over to a new element; texts and colours reach it with the next
  // SetTexts and ApplyColours. Null detaches the element.
  if (element_) AnimatedPopup::Show(element_.get(), IsVisible());
}

std::shared_ptr<engine::canvas::RectTransform> WorldLabel::Rect() const {
  return engine::IsAlive(object_) ? object_->GetComponent<engine::canvas::RectTransform>() : nullptr;
}

std::shared_ptr<engine::canvas::Text> WorldLabel::Line(std::string_view name) const {
  // Null means the object is gone or was never created; callers use this to skip the canvas side.
  if (!engine::IsAlive(object_)) return nullptr;
  auto found = object_->transform().Find(name);
  return found ? found->GetGameObject()->GetComponent<engine::canvas::Text>() : nullptr;
}

void WorldLabel::SetTexts(std::string name, std::string identifier, std::string description,
                          std::shared_ptr<engine::GameObject> target) {
  name_ = std::move(name);
  identifier_ = std::move(identifier);
  description_ = std::move(description);
  // A null target is accepted here, and the next Update of a visible label then hides it.
  target_ = std::move(target);
  const std::string* texts[] = {&name_, &identifier_, &description_};
  for (std::size_t i = 0; i < 3; ++i) {
    if (auto line = Line(kLines[i].name)) line->SetText(*texts[i]);
    if (element_) {
      if (auto label = element_->Q<engine::ui::Label>(ElementNameOf(kLines[i].name))) label->SetText(*texts[i]);
    }
  }
  // Must follow the texts, since line heights are measured from what the lines now contain.
  LayoutText();
}

void WorldLabel::ApplyColours(bool dark) {
  // Remembered so that Ensure can colour an object created later.
  dark_ = dark;
  for (const auto& look : kLines) {
    auto colour = ColourOf(look.name, dark);
    if (auto line = Line(look.name)) line->SetColor(colour);
    if (element_) {
      if (auto label = element_->Q<engine::ui::Label>(ElementNameOf(look.name))) label->Style().color = colour;
    }
  }
}

// Returns the line's bottom edge, from which the caller positions the next one. With top 4,
// minimum 22 and a measured height of 30 it returns 34; a missing line returns top unchanged.
float WorldLabel::LayoutLine(std::string_view name, float top, float width, float minimumHeight) {
  auto text = Line(name);
  if (!text) return top;
  auto found = object_->transform().Find(name);
  auto rect = found ? found->GetGameObject()->GetComponent<engine::canvas::RectTransform>() : nullptr;
  engine::ui::TextLayoutParams params;
  params.fontSize = text->FontSize();
  engine::ui::ApproximateTextMeasurer approximate;
  engine::ui::ITextMeasurer* measurer = &approximate;
  // The panel's measurer is preferred; the approximate one serves while the element is not in a
  // panel.
  if (element_ && element_->GetPanel()) measurer = &element_->GetPanel()->TextMeasurer();
  float preferred = measurer->Measure(text->Parsed().PlainText(), params, width).y;
  float height = std::max(minimumHeight, std::isfinite(preferred) ? preferred : 0.0f);
  if (rect) SetLineOffsets(*rect, top, height);
  return top + height;
}

void WorldLabel::LayoutText() {
  auto rect = Rect();
  if (!rect) return;
  const float width = WorldLabelWidth();
  if (!engine::Mathf::Approximately(rect->SizeDelta().x, width)) rect->SetSizeDelta({width, kHeight});
  const float lineWidth = std::max(1.0f, width - 2 * kLineInset);
  // At minimum heights the name spans 4 to 26, the identifier 28 to 42 and the description 50 to
  // 86. A name that wraps pushes the others down.
  float bottom = LayoutLine(kNameLine, 4.0f, lineWidth, 22.0f);
  bottom = LayoutLine(kIdLine, bottom + 2.0f, lineWidth, 14.0f);
  LayoutLine(kDescriptionLine, bottom + 8.0f, lineWidth, 36.0f);
  if (element_) element_->Style().width = width;
}

void WorldLabel::SetVisible(bool visible) {
  if (engine::IsAlive(object_)) object_->SetActive(visible);
  // The element is never shown without a live object behind it, because Update could not place it.
  if (element_) AnimatedPopup::Show(element_.get(), visible && engine::IsAlive(object_));
}

void WorldLabel::Update(engine::Camera* camera) {
  // An inactive label is skipped entirely, so one hidden for want of a camera or target stays
  // hidden until SetVisible(true).
  if (!engine::IsAlive(object_) || !object_->ActiveSelf()) return;
  if (!engine::IsAlive(camera) || !engine::IsAlive(target_)) {
    SetVisible(false);
    return;
  }
  auto& cameraTransform = camera->GetGameObject()->transform();
  const engine::Bounds bounds = TargetBounds(*target_);
  const float viewportX = camera->WorldToViewportPoint(bounds.center).x;
  const Placement placement = Place(bounds, cameraTransform.GetPosition(), cameraTransform.Right(),
                                    cameraTransform.Up(), viewportX);
  auto rect = Rect();
  // The width depends on the screen's shape, so a rotation of the device is picked up here and the
  // lines wrap anew.
  if (rect && !engine::Mathf::Approximately(rect->SizeDelta().x, WorldLabelWidth())) LayoutText();
  auto& transform = object_->transform();
  transform.SetPosition(placement.position);
  // Taking over the camera's rotation keeps the label parallel to the image plane instead of
  // turning it towards the camera's position.
  transform.SetRotation(cameraTransform.GetRotation());
  transform.SetLocalScale(Vector3(placement.scale, placement.scale, placement.scale));
  // The pivot is the edge nearest the target, so the label extends away from it on either side.
  if (rect) rect->SetPivot(placement.side > 0 ? Vector2(0, 0.5f) : Vector2(1, 0.5f));
  PlaceElement(*camera, placement.position, placement.side);
}

void WorldLabel::PlaceElement(engine::Camera& camera, Vector3 position, int side) {
  if (!element_) return;
  Vector3 screen = camera.WorldToScreenPoint(position);
  // The point is not in front of the camera. Only the element is hidden; the object stays active,
  // so a later Update can show it again.
  if (screen.z <= 0.0f) {
    AnimatedPopup::Show(element_.get(), false);
    return;
  }
  AnimatedPopup::Show(element_.get(), true);
  // Screen y counts from the bottom and style.top from the top, hence the flip. The panel's own
  // conversion replaces this value and takes the unflipped point.
  Vector2 point(screen.x, static_cast<float>(engine::Screen::Height()) - screen.y);
  if (auto* panel = element_->GetPanel()) point = panel->ScreenToPanel(Vector2(screen.x, screen.y));
  const float width = WorldLabelWidth();
  float height = element_->ResolvedHeight();
  // Before the element has a height, its top edge sits at the point; once measured, it is centred
  // there.
  if (!std::isfinite(height)) height = 0.0f;
  auto& style = element_->Style();
  // On the left side the label ends at the point: x 700 and width 259 give left 441.
  style.left = side > 0 ? point.x : point.x - width;
  style.top = point.y - height * 0.5f;
}

}  // namespace velmora
