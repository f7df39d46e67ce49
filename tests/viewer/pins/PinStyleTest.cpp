/*
 * Checks how a pin's dot looks and changes: the choice of a pre-turned frame from an angle, the
 * pixels of the sprite for a state, and the animator's move from one state to the next. The last
 * test uses a pin from PinFactory and advances time between checks.
 */
#include "viewer/pins/PinStyle.h"

#include <gtest/gtest.h>

#include "support/EngineTest.h"
#include "viewer/pins/PinDotAnimator.h"
#include "viewer/pins/PinFactory.h"

namespace velmora {
namespace {

class PinStyleTest : public testing::EngineTest {};

// Frames are 5 degrees apart: 22.5 / 5 = 4.5 goes to 4 and 27.5 / 5 = 5.5 to 6. Angles outside 0
// to 45 are held to frames 0 and 9.
TEST_F(PinStyleTest, AnglesPickTheirFrameWithHalvesToEven) {
  const std::pair<float, int> cases[] = {{0, 0}, {45, 9}, {22.5f, 4}, {27.5f, 6}, {-10, 0}, {90, 9}};
  for (auto [angle, frame] : cases) EXPECT_EQ(PinStyle::FrameFor(angle), frame) << angle;
}

TEST_F(PinStyleTest, TheDotIsARoundSpotOfTheStateColourWithAWhitePlusSign) {
  auto sprite = PinStyle::SpriteFor(PinStyle::kDefault, 0);
  ASSERT_NE(sprite, nullptr);
  // Default and active share a colour, and 2 degrees rounds to frame 0.
  EXPECT_EQ(sprite, PinStyle::SpriteFor(PinStyle::kActive, 2)) << "one cached sprite per colour and frame";
  EXPECT_NE(sprite, PinStyle::SpriteFor(PinStyle::kVisited, 0));
  EXPECT_EQ(sprite->PixelsPerUnit(), 5.0f);
  const auto& texture = *sprite->GetTexture();
  EXPECT_EQ(texture.Width(), 64);
  EXPECT_EQ(texture.GetPixel(0, 0).a, 0.0f) << "outside the disc";
  EXPECT_EQ(texture.GetPixel(32, 32), engine::Color::White()) << "the plus sign";
  EXPECT_EQ(texture.GetPixel(32, 42), engine::Color::White()) << "its upright bar";
  // 14 pixels above the centre, past the bar's end.
  EXPECT_NE(texture.GetPixel(32, 46), engine::Color::White()) << "12 pixels long each way";
  // 20 pixels off centre both ways: clear of the bars, inside the disc.
  auto spot = texture.GetPixel(52, 52);
  EXPECT_NEAR(spot.b, 1.0f, 0.01f);
  EXPECT_NEAR(spot.g, 0.42f, 0.01f);
  EXPECT_EQ(spot.a, 1.0f);

  // Turned by 45 degrees the sign is a cross: the diagonal is white, the upright bar is not.
  const auto& turned = *PinStyle::SpriteFor(PinStyle::kActive, 45)->GetTexture();
  EXPECT_EQ(turned.GetPixel(38, 38), engine::Color::White());
  EXPECT_NE(turned.GetPixel(32, 42), engine::Color::White());
}

TEST_F(PinStyleTest, TheFirstStateAppliesAtOnceAndLaterOnesEaseOver018Seconds) {
  auto pin = PinFactory().Create(PlacementRecord{}, engine::GameObject::Create("Structure")->transform());
  auto animator = pin->GetComponent<PinDotAnimator>();
  auto dot = PinStyle::FindDot(*pin);
  EXPECT_FALSE(animator->IsAnimating());
  EXPECT_NEAR(dot->GetTransform()->GetLocalScale().x, 0.095f, 1e-6f);

  PinStyle::ApplyState(*pin, PinStyle::kActive);
  EXPECT_TRUE(animator->IsAnimating());
  // Half of 0.18 seconds; the 0.12 below takes it past the end.
  Seconds(0.09);
  EXPECT_GT(animator->Angle(), 22.5f) << "eased out: past half way at half time";
  EXPECT_LT(animator->Angle(), 45.0f);
  Seconds(0.12);
  EXPECT_FALSE(animator->IsAnimating());
  EXPECT_FLOAT_EQ(animator->Angle(), 45.0f);
  EXPECT_NEAR(dot->GetTransform()->GetLocalScale().x, 0.122f, 1e-6f);
  EXPECT_EQ(dot->GetSprite(), PinStyle::SpriteFor(PinStyle::kActive, 45));

  pin->SetActive(false);
  PinStyle::ApplyState(*pin, PinStyle::kVisited);
  EXPECT_FLOAT_EQ(animator->Angle(), 0.0f) << "an inactive pin changes at once";
  EXPECT_EQ(dot->GetSprite(), PinStyle::SpriteFor(PinStyle::kVisited, 0));
}

}  // namespace
}  // namespace velmora
