#include "viewer/OverlayModeFlag.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/EngineTest.h"

namespace velmora {
namespace {

class OverlayModeFlagTest : public testing::EngineTest {};

TEST_F(OverlayModeFlagTest, ChangedIsRaisedOnlyOnARealChangeAfterTheValueIsStored) {
  // Setting the current value with nobody listening is harmless.
  OverlayModeFlag::Set(false);
  std::vector<std::pair<bool, bool>> seen;  // (argument, Value() inside the handler)
  auto subscription = OverlayModeFlag::Changed().Subscribe([&](bool value) {
    seen.emplace_back(value, OverlayModeFlag::Value());
  });
  OverlayModeFlag::Set(true);
  OverlayModeFlag::Set(true);
  OverlayModeFlag::Set(false);
  const std::vector<std::pair<bool, bool>> expected = {{true, true}, {false, false}};
  EXPECT_EQ(seen, expected);

  // A handler added after the last change hears nothing until the next one.
  int late = 0;
  auto lateSubscription = OverlayModeFlag::Changed().Subscribe([&](bool) { ++late; });
  OverlayModeFlag::Set(false);
  EXPECT_EQ(late, 0);
  OverlayModeFlag::Set(true);
  EXPECT_EQ(late, 1);
}

TEST_F(OverlayModeFlagTest, ANewRuntimeStartsWithTheFlagOff) {
  OverlayModeFlag::Set(true);
  RestartEngine();
  EXPECT_FALSE(OverlayModeFlag::Value());
}

}  // namespace
}  // namespace velmora
