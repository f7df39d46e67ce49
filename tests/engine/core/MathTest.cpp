/*
 * Checks rotation, matrix, smoothing, ray and colour maths against values worked out by hand. Each
 * test builds its own values, so the tests share no state. Rounding error is allowed for through
 * ExpectNear or EXPECT_NEAR; exact comparison is kept for results such as zero, rounded integers
 * and text.
 */
#include <gtest/gtest.h>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Compares axis by axis, so a failure names the component that is off. The Euler angle checks pass
// a wider tolerance of 1e-3 degrees.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathTest, EulerAppliesZThenXThenY) {
  // Turning 90 degrees about Y takes forward to right (left-handed, Y up).
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
  // Pitching 90 degrees about X takes forward down.
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
  // Z first, then X, then Y: right rolls to up (Z), up pitches to forward (X),
  // forward turns to right (Y).
  ExpectNear(Quaternion::Euler(90, 90, 90) * Vector3::Right(), Vector3::Right());
  // The rightmost factor acts on a vector first, so this product turns about Z by 10, then X by
  // 20, then Y by 30.
  Quaternion composed = Quaternion::AngleAxis(30, Vector3::Up()) * Quaternion::AngleAxis(20, Vector3::Right()) *
                        Quaternion::AngleAxis(10, Vector3::Forward());
  EXPECT_TRUE(Quaternion::Euler(20, 30, 10) == composed);
}

TEST(MathTest, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{10, 20, 30}, {350, 5, 270}, {80, 170, 0}, {0, 0, 0}, {300, 200, 100}};
  for (Vector3 angles : cases) {
    Quaternion q = Quaternion::Euler(angles);
    // Rotations are compared instead of angles, as one rotation can be written as several Euler
    // triples.
    Quaternion back = Quaternion::Euler(q.EulerAngles());
    EXPECT_TRUE(q == back) << angles.x << "," << angles.y << "," << angles.z;
  }
  ExpectNear(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f);
  // Angles come back in the range from 0 to 360, so -10 reads as 350 and -20 as 340.
  ExpectNear(Quaternion::Euler(-10, -20, 0).EulerAngles(), {350, 340, 0}, 1e-3f);
}

TEST(MathTest, LookRotationAnglesAndSlerp) {
  Quaternion look = Quaternion::LookRotation(Vector3::Right());
  ExpectNear(look * Vector3::Forward(), Vector3::Right());
  ExpectNear(look * Vector3::Up(), Vector3::Up());
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), look), 90.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3(1, 0, 1)), 45.0f, 1e-3f);
  EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
  ExpectNear(Quaternion::Slerp(Quaternion::Identity(), look, 0.5f) * Vector3::Forward(),
             Vector3(1, 0, 1).Normalized());
}

TEST(MathTest, TrsAndInverseRoundTrip) {
  auto trs = engine::Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // The point (0,0,1) is scaled to (0,0,2), turned to (2,0,0) and then moved by (1,2,3).
  ExpectNear(trs.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
  ExpectNear(trs.Inverse().MultiplyPoint3x4({3, 2, 3}), {0, 0, 1});
  // A vector ignores the translation, which leaves (2,0,0).
  ExpectNear(trs.MultiplyVector({0, 0, 1}), {2, 0, 0});
}

TEST(MathTest, SmoothDampReachesTheTargetWithoutOvershoot) {
  float velocity = 0.0f;
  float value = 0.0f;
  float previous = 0.0f;
  for (int i = 0; i < 300; ++i) {
    // velocity carries state from call to call by reference; 300 steps of 1/60 s make 5 seconds.
    value = engine::Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
    EXPECT_GE(value, previous);
    EXPECT_LE(value, 10.0f);
    previous = value;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);
  // Halves round to the even neighbour: 2.5 down to 2, 3.5 up to 4.
  EXPECT_EQ(engine::Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(engine::Mathf::RoundToInt(3.5f), 4);
}

TEST(MathTest, BoundsRayAndColourHelpers) {
  engine::Bounds box(Vector3::Zero(), Vector3(2, 2, 2));
  auto hit = box.IntersectRay(engine::Ray({0, 0, -5}, {0, 0, 1}));
  ASSERT_TRUE(hit.has_value());
  // A box of size 2 around zero spans -1 to 1, so the ray from z = -5 enters after 4 units.
  EXPECT_NEAR(*hit, 4.0f, 1e-5f);
  EXPECT_FALSE(box.IntersectRay(engine::Ray({0, 3, -5}, {0, 0, 1})).has_value());
  EXPECT_EQ(*box.IntersectRay(engine::Ray({0, 0, 0}, {1, 0, 0})), 0.0f);
  auto color = engine::Color::ParseHtml("#FF8000");
  ASSERT_TRUE(color.has_value());
  EXPECT_EQ(color->ToHtmlRGB(), "FF8000");
  EXPECT_FALSE(engine::Color::ParseHtml("#12345").has_value());
  float h, s, v;
  engine::Color::RGBToHSV(engine::Color::HSVToRGB(0.3f, 0.6f, 0.9f), h, s, v);
  EXPECT_NEAR(h, 0.3f, 1e-4f);
  EXPECT_NEAR(s, 0.6f, 1e-4f);
  EXPECT_NEAR(v, 0.9f, 1e-4f);
}

}  // namespace
