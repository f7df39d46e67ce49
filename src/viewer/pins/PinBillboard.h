#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/Material.h"
#include "engine/scene/SpriteRenderer.h"

namespace velmora {

// Keeps a pin's dot facing the camera and the pin sized to its distance
// from the camera: min(distance x distance factor x 0.5, maximum scale) in
// world terms whatever its parent's scale. It also carries the pin's
// placement and the base colours its styling and fade-in work from.
class PinBillboard : public engine::MonoBehaviour {
 public:
  void Start() override;
  void Update() override;

  // The dot's alpha, over the dot's base colour.
  void SetDotAlpha(float alpha);
  float DotAlpha() const { return dotAlpha_; }
  void UpdateScale();

  const std::shared_ptr<engine::Camera>& GetCamera() const { return camera_; }
  void SetCamera(std::shared_ptr<engine::Camera> camera) { camera_ = std::move(camera); }
  const std::shared_ptr<engine::SpriteRenderer>& Dot() const { return dot_; }
  void SetDot(std::shared_ptr<engine::SpriteRenderer> dot) { dot_ = std::move(dot); }
  const std::shared_ptr<engine::LineRenderer>& Line() const { return line_; }
  void SetLine(std::shared_ptr<engine::LineRenderer> line) { line_ = std::move(line); }
  const std::shared_ptr<engine::GameObject>& Head() const { return head_; }
  void SetHead(std::shared_ptr<engine::GameObject> head) { head_ = std::move(head); }

  const std::string& PlacementName() const { return placementName_; }
  const std::string& PlacementOwner() const { return placementOwner_; }
  void SetPlacement(std::string name, std::string owner) {
    placementName_ = std::move(name);
    placementOwner_ = std::move(owner);
  }

  engine::Color DotBaseColour() const { return dotBaseColour_; }
  void SetDotBaseColour(engine::Color colour) { dotBaseColour_ = colour; }
  engine::Color HeadBaseColour() const { return headBaseColour_; }
  void SetHeadBaseColour(engine::Color colour) { headBaseColour_ = colour; }
  engine::Color LineBaseColour() const { return lineBaseColour_; }
  void SetLineBaseColour(engine::Color colour) { lineBaseColour_ = colour; }

  float DistanceFactor() const { return distanceFactor_; }
  void SetDistanceFactor(float factor) { distanceFactor_ = factor; }
  float MaximumScale() const { return maximumScale_; }
  void SetMaximumScale(float scale) { maximumScale_ = scale; }

  // Copies the settings and the placement; the references are found again
  // on the copy.
  std::shared_ptr<engine::Component> Clone() const override;

 private:
  std::shared_ptr<engine::Camera> camera_;
  std::shared_ptr<engine::SpriteRenderer> dot_;
  std::shared_ptr<engine::LineRenderer> line_;
  std::shared_ptr<engine::GameObject> head_;
  std::string placementName_;
  std::string placementOwner_;
  engine::Color dotBaseColour_ = engine::Color::White();
  engine::Color headBaseColour_ = engine::Color::White();
  engine::Color lineBaseColour_ = engine::Color::White();
  std::shared_ptr<engine::Material> lineMaterial_;
  float dotAlpha_ = 1.0f;
  float distanceFactor_ = 0.07f;
  float maximumScale_ = 0.01f;
};

}  // namespace velmora
