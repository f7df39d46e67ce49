/*
 * Compares vectors per component and bounds by their two corners, within a tolerance. Failures are
 * non-fatal and carry the axis name, so one call can report several axes and the test goes on.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Bounds.h"
#include "engine/core/Vector3.h"

namespace velmora::testing {

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

inline void ExpectBounds(const engine::Bounds& actual, engine::Vector3 min, engine::Vector3 max,
                         float tolerance = 1e-4f) {
  ExpectNear(actual.Min(), min, tolerance);
  ExpectNear(actual.Max(), max, tolerance);
}

}  // namespace velmora::testing
