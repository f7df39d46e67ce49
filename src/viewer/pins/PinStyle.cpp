/*
 * Holds the visual rules of a pin and applies them to its parts. SetupPin runs once on a new pin,
 * links line, head and dot to the billboard and ends in ApplyState, which later state changes call
 * directly. ApplyState hands the dot to a PinDotAnimator, which in turn asks SpriteFor for the
 * sprite of each angle it passes through. Sprites are drawn pixel by pixel on first use and then
 * shared from a cache, so a turning dot swaps between ready frames.
 */
#include "viewer/pins/PinStyle.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/Text.h"
#include "engine/scene/MaterialPropertyBlock.h"
#include "viewer/pins/PinBillboard.h"
#include "viewer/pins/PinDotAnimator.h"

namespace velmora {

namespace {

constexpr std::string_view kSpritePrefix = "PinDot";
constexpr std::string_view kTexturePrefix = "PinDotTexture";
// Middle of the pixel indices 0 to 63, so the dot is symmetric in its texture.
constexpr float kCentre = 31.5f;
constexpr float kDotRadius = 30.0f;
// The plus sign: two capsules of 24 x 5 pixels.
constexpr float kBarLength = 24.0f;
constexpr float kBarWidth = 5.0f;
// Half the bar's width, which makes the bar's ends full semicircles.
constexpr float kBarRadius = 2.5f;
// The line stops 0.12 short of the dot's centre at z = 1.
constexpr float kLineLength = 0.88f;

// The sprites of this runtime: frame 0 and the turned frames of both colours.
struct DotSpriteCache {
  // First index: 0 for the normal colour, 1 for visited. Second index: the frame.
  std::array<std::array<std::shared_ptr<engine::Sprite>, PinStyle::kAngleFrames>, 2> frames;
};

// Signed distance to a rounded box, compared with the corner radius. The core is 9.5 by 0 in half
// extents. Point (11, 0) lies 1.5 from it and is inside; point (11.5, 2) lies about 2.83 from it
// and is outside, although a square-cornered bar would contain it.
bool InsideBar(float x, float y) {
  float hx = kBarLength / 2.0f - kBarRadius;
  float hy = kBarWidth / 2.0f - kBarRadius;
  float kx = std::abs(x) - hx;
  float ky = std::abs(y) - hy;
  float outside = std::hypot(std::max(kx, 0.0f), std::max(ky, 0.0f));
  float inside = std::min(std::max(kx, ky), 0.0f);
  return outside + inside <= kBarRadius;
}

// Looks at direct children only and returns null when none has the name.
std::shared_ptr<engine::Transform> Child(const engine::GameObject& pin, std::string_view name) {
  for (const auto& child : pin.transform().Children()) {
    if (child->GetName() == name) return child->GetTransform();
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<engine::Sprite> PinStyle::CreateDotSprite(engine::Color colour, float angle, const std::string& name) {
  auto texture = std::make_shared<engine::Texture2D>(kDotTextureSize, kDotTextureSize,
                                                     engine::text::Replace(name, kSpritePrefix, kTexturePrefix));
  texture->SetFilter(engine::FilterMode::Bilinear);
  texture->SetWrap(engine::TextureWrapMode::Clamp);
  bool turned = !engine::Mathf::Approximately(angle, 0.0f);
  // The sample point is turned back by the angle, which makes the plus sign itself appear turned
  // forwards.
  float radians = -angle * engine::Mathf::Deg2Rad;
  float cosine = std::cos(radians);
  float sine = std::sin(radians);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kDotTextureSize * kDotTextureSize * 4), 0);
  for (int y = 0; y < kDotTextureSize; ++y) {
    for (int x = 0; x < kDotTextureSize; ++x) {
      float px = x - kCentre;
      float py = y - kCentre;
      // Alpha falls from 1 to 0 over the last pixel of the radius, which smooths the edge: a
      // distance of 29.5 gives 0.5, stored as 128. Pixels further out keep the zeros the buffer
      // was filled with.
      float a = engine::Mathf::Clamp01(kDotRadius - std::hypot(px, py));
      if (a <= 0.0f) continue;
      if (turned) {
        float rx = px * cosine - py * sine;
        float ry = px * sine + py * cosine;
        px = rx;
        py = ry;
      }
      // Swapping the coordinates tests the second bar, at right angles to the first.
      engine::Color pixel = (InsideBar(px, py) || InsideBar(py, px)) ? kWhite : colour;
      std::size_t index = static_cast<std::size_t>((y * kDotTextureSize + x) * 4);
      pixels[index] = static_cast<std::uint8_t>(std::lround(engine::Mathf::Clamp01(pixel.r) * 255.0f));
      pixels[index + 1] = static_cast<std::uint8_t>(std::lround(engine::Mathf::Clamp01(pixel.g) * 255.0f));
      pixels[index + 2] = static_cast<std::uint8_t>(std::lround(engine::Mathf::Clamp01(pixel.b) * 255.0f));
      pixels[index + 3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  }
  texture->SetPixels(std::move(pixels));
  texture->SetReadable(false);
  float size = static_cast<float>(kDotTextureSize);
  auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, size, size), {0.5f, 0.5f}, 5.0f);
  if (sprite) sprite->SetName(name);
  return sprite;
}

// Frames are 5 degrees apart, and angles outside 0 to 45 are clamped first. An angle of 12 gives
// 2.4 and so frame 2; 22.5 gives 4.5 and so frame 4.
int PinStyle::FrameFor(float angle) {
  float clamped = engine::Mathf::Clamp(angle, 0.0f, 45.0f);
  // Halves round to the even frame.
  return engine::Mathf::Clamp(static_cast<int>(std::nearbyint(clamped / 45.0f * 9.0f)), 0, kAngleFrames - 1);
}

// The active state shares the normal colour's frames and differs by angle alone, so the cache
// holds at most 20 sprites. The sprite is drawn at the frame's own angle, not the one asked for:
// 12 degrees yields the frame drawn at 10.
std::shared_ptr<engine::Sprite> PinStyle::SpriteFor(int state, float angle) {
  auto& cache = engine::RuntimeLocal<DotSpriteCache>::Get();
  bool visited = state == kVisited;
  int frame = FrameFor(angle);
  auto& slot = cache.frames[visited ? 1 : 0][static_cast<std::size_t>(frame)];
  if (!slot) {
    // Frame 0 has no number: "PinDot_Normal", then "PinDot_Normal_1" and so on. CreateDotSprite
    // derives the texture's name by replacing the prefix.
    std::string name = std::string(kSpritePrefix) + (visited ? "_Visited" : "_Normal");
    if (frame > 0) name += "_" + std::to_string(frame);
    slot = CreateDotSprite(visited ? kVisitedColour : kNormalColour, frame * 45.0f / 9.0f, name);
  }
  return slot;
}

void PinStyle::SetBlockColour(engine::Renderer& renderer, engine::Color colour) {
  engine::MaterialPropertyBlock block;
  // Reading the block first keeps other properties already set on the renderer.
  renderer.GetPropertyBlock(block);
  block.SetColor(kPrimaryColourProperty, colour);
  block.SetColor(kFallbackColourProperty, colour);
  renderer.SetPropertyBlock(block);
}

void PinStyle::ApplyLineColour(engine::LineRenderer& line, engine::Color colour, float alpha) {
  colour.a = engine::Mathf::Clamp01(alpha);
  line.SetStartColor(colour);
  line.SetEndColor(colour);
  SetBlockColour(line, colour);
}

// The billboard's link wins; the search through the children serves a pin that SetupPin has not
// linked yet.
std::shared_ptr<engine::LineRenderer> PinStyle::FindLine(const engine::GameObject& pin) {
  auto billboard = pin.GetComponent<PinBillboard>();
  if (billboard && billboard->Line()) return billboard->Line();
  return pin.GetComponentInChildren<engine::LineRenderer>(true);
}

std::shared_ptr<engine::SpriteRenderer> PinStyle::FindDot(const engine::GameObject& pin) {
  auto billboard = pin.GetComponent<PinBillboard>();
  if (billboard && billboard->Dot()) return billboard->Dot();
  auto dot = Child(pin, kDotChild);
  return dot ? dot->GetGameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
}

std::shared_ptr<engine::Renderer> PinStyle::FindHead(const engine::GameObject& pin) {
  auto billboard = pin.GetComponent<PinBillboard>();
  if (billboard && engine::IsAlive(billboard->Head())) return billboard->Head()->GetComponent<engine::Renderer>();
  auto head = Child(pin, kHeadChild);
  return head ? head->GetGameObject()->GetComponent<engine::Renderer>() : nullptr;
}

void PinStyle::SetupPin(engine::GameObject& pin) {
  auto billboard = pin.GetComponent<PinBillboard>();
  if (!billboard) return;
  if (auto line = FindLine(pin)) {
    billboard->SetLine(line);
    // A head that is already assigned is kept. Without a head child the line's own object stands
    // in, a case the fade runner detects by comparing the two renderers.
    if (!engine::IsAlive(billboard->Head())) {
      auto head = Child(pin, kHeadChild);
      billboard->SetHead(head ? head->GetGameObject() : line->GetGameObject());
    }
    billboard->SetLineBaseColour(kNormalColour);
    billboard->SetHeadBaseColour(kNormalColour);
    // The points below are in the pin's own space, so the line follows the pin when it moves or
    // turns.
    line->SetUseWorldSpace(false);
    line->SetPositions({engine::Vector3::Zero(), engine::Vector3(0, 0, kLineLength)});
    line->SetStartColor(kNormalColour);
    line->SetEndColor(kNormalColour);
    line->SetNumCapVertices(6);
    line->SetNumCornerVertices(4);
    ApplyLineColour(*line, kNormalColour, line->StartColor().a);
  }
  if (auto dot = FindDot(pin)) {
    billboard->SetDot(dot);
    dot->SetEnabled(true);
    dot->SetColor(kWhite);
    dot->SetSortingOrder(2);
    billboard->SetDotBaseColour(kWhite);
    auto& transform = *dot->GetTransform();
    transform.SetLocalPosition(engine::Vector3(0, 0, 1));
    transform.SetLocalScale(engine::Vector3::One() * DotScaleFor(kDefault));
    if (auto label = transform.Find(kDotLabelChild)) engine::Object::Destroy(label->GetGameObject());
  }
  // Comes last because it needs the dot and line set up above. It also adds the animator, whose
  // first state applies without easing.
  ApplyState(pin, kDefault);
}

// Changes colours but keeps the present alpha of dot and line, so a half-faded pin does not jump
// to full opacity. A pin without a billboard is left untouched.
void PinStyle::ApplyState(engine::GameObject& pin, int state) {
  auto billboard = pin.GetComponent<PinBillboard>();
  if (!billboard) return;
  if (auto dot = FindDot(pin)) {
    // The dot's colour is in its sprite, so the renderer's tint stays white and carries only the
    // alpha.
    engine::Color white = kWhite;
    white.a = engine::Mathf::Clamp01(dot->GetColor().a);
    dot->SetColor(white);
    auto animator = pin.GetComponent<PinDotAnimator>();
    if (!animator) animator = pin.AddComponent<PinDotAnimator>();
    animator->SetState(dot, state);
  }
  // Active and default share a colour; the active pin stands out by its larger, turned dot.
  engine::Color colour = state == kVisited ? kVisitedColour : kNormalColour;
  billboard->SetLineBaseColour(colour);
  billboard->SetHeadBaseColour(colour);
  if (auto line = FindLine(pin)) ApplyLineColour(*line, colour, line->StartColor().a);
}

}  // namespace velmora
