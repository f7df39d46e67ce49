#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteRenderer.h"

namespace velmora {

// How a pin looks in each of its states (0 default, 1 active, 2 visited):
// the colours, the procedural dot sprites (a round dot with a white plus
// sign that turns into a cross as the pin becomes active) and the styling of
// a pin's leader line and dot.
class PinStyle {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kActive = 1;
  static constexpr int kVisited = 2;

  static constexpr engine::Color kNormalColour{0.0f, 0.42f, 1.0f, 1.0f};
  static constexpr engine::Color kVisitedColour{0.56f, 0.56f, 0.56f, 1.0f};
  static constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
  // The colour properties of the line and head materials (a primary one and
  // the one other shaders use).
  static constexpr std::string_view kPrimaryColourProperty = "_Color";
  static constexpr std::string_view kFallbackColourProperty = "_TintColor";
  // Children of a pin: the dot sprite, the head, and a label under the dot
  // that pins do not use.
  static constexpr std::string_view kDotChild = "Dot";
  static constexpr std::string_view kHeadChild = "Head";
  static constexpr std::string_view kDotLabelChild = "Label";
  static constexpr int kDotTextureSize = 64;
  static constexpr int kAngleFrames = 10;

  static float DotScaleFor(int state) { return state == kActive ? 0.122f : 0.095f; }
  static float AngleFor(int state) { return state == kActive ? 45.0f : 0.0f; }

  // A 64 x 64 dot of the colour with the plus sign turned by `angle` degrees.
  static std::shared_ptr<engine::Sprite> CreateDotSprite(engine::Color colour, float angle, const std::string& name);
  // The frame (0..9) that shows an angle of 0..45 degrees.
  static int FrameFor(float angle);
  // The cached dot sprite of a state's colour at the frame of an angle.
  static std::shared_ptr<engine::Sprite> SpriteFor(int state, float angle);

  // Styles a new pin (one with a PinBillboard): its leader line, its dot and
  // state 0.
  static void SetupPin(engine::GameObject& pin);
  // The colours and dot of a state.
  static void ApplyState(engine::GameObject& pin, int state);
  // The line's start and end colour and both colour properties of its
  // property block: the colour with the alpha (clamped to 0..1).
  static void ApplyLineColour(engine::LineRenderer& line, engine::Color colour, float alpha);
  // Both colour properties of a renderer's property block.
  static void SetBlockColour(engine::Renderer& renderer, engine::Color colour);
  // The line of a pin, its dot and its head, by the pin's conventions.
  static std::shared_ptr<engine::LineRenderer> FindLine(const engine::GameObject& pin);
  static std::shared_ptr<engine::SpriteRenderer> FindDot(const engine::GameObject& pin);
  static std::shared_ptr<engine::Renderer> FindHead(const engine::GameObject& pin);
};

}  // namespace velmora
