#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
namespace engine::canvas {
class RectTransform;
class Text;
}  // namespace engine::canvas
namespace engine::ui {
class Label;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// The label beside the selected structure: a world-space label object under
// the view (three text lines on a canvas rectangle) that faces the camera at
// a constant apparent size and stands to the right of the structure, or to
// its left when the structure lies right of 0.58 of the viewport. The
// document's label element is kept at the label's screen point, so the
// label is drawn by the screen's panel.
class WorldLabel {
 public:
  static constexpr std::string_view kObjectName = "WorldLabel";
  static constexpr std::string_view kNameLine = "WorldLabelName";
  static constexpr std::string_view kIdLine = "WorldLabelId";
  static constexpr std::string_view kDescriptionLine = "WorldLabelDescription";
  static constexpr int kSortingOrder = 30;
  static constexpr float kHeight = 220.0f;
  static constexpr float kWideWidth = 259.0f;
  static constexpr float kNarrowWidth = 194.25f;
  static constexpr float kNameFontSize = 11.2f;
  static constexpr float kIdFontSize = 8.4f;
  static constexpr float kDescriptionFontSize = 9.1f;

  // 259 on landscape and near-square screens, else 194.25.
  static float WorldLabelWidth();

  // Where the label goes for a target: the placement rules on plain values.
  struct Placement {
    engine::Vector3 position;
    float scale = 0.0f;
    // +1: the label stands right of the target (pivot (0, 0.5)); -1: left.
    int side = 1;
  };
  static Placement Place(const engine::Bounds& target, engine::Vector3 cameraPosition, engine::Vector3 cameraRight,
                         engine::Vector3 cameraUp, float targetViewportX);
  // The renderers' bounds of the target and its active children, else its
  // colliders', else a cube of 0.08 at its position.
  static engine::Bounds TargetBounds(const engine::GameObject& target);

  // Creates the label object under the owner (inactive) when it is missing.
  void Ensure(engine::Transform& owner);
  // The document's label element of the current tree.
  void AttachElement(const std::shared_ptr<engine::ui::VisualElement>& element);
  void SetTexts(std::string name, std::string identifier, std::string description,
                std::shared_ptr<engine::GameObject> target);
  void ApplyColours(bool dark);
  // Lays the three lines out for the current width; each line is at least
  // its minimum height and grows with its text.
  void LayoutText();
  // Shows or hides the label (its object and the document's element).
  void SetVisible(bool visible);
  // The per-frame placement with the camera; hides the label without a
  // camera or a live target.
  void Update(engine::Camera* camera);

  const std::shared_ptr<engine::GameObject>& Object() const { return object_; }
  bool IsVisible() const { return engine::IsAlive(object_) && object_->ActiveSelf(); }
  const std::shared_ptr<engine::GameObject>& Target() const { return target_; }
  void ClearTarget() { target_.reset(); }
  const std::string& NameText() const { return name_; }
  const std::string& IdText() const { return identifier_; }
  const std::string& DescriptionText() const { return description_; }
  std::shared_ptr<engine::canvas::RectTransform> Rect() const;
  std::shared_ptr<engine::canvas::Text> Line(std::string_view name) const;

 private:
  float LayoutLine(std::string_view name, float top, float width, float minimumHeight);
  void PlaceElement(engine::Camera& camera, engine::Vector3 position, int side);

  std::shared_ptr<engine::GameObject> object_;
  std::shared_ptr<engine::GameObject> target_;
  std::shared_ptr<engine::ui::VisualElement> element_;
  std::string name_;
  std::string identifier_;
  std::string description_;
  bool dark_ = false;
};

}  // namespace velmora
