/*
 * Tests the overlay that keeps a busy panel up while somebody holds it, and for at least three
 * seconds after it was shown. Holders come in through tokens or through Show and Release, and both
 * feed one count; when it reaches zero the overlay hides the panel at once or schedules the hide.
 * A counting panel records the calls, and the tests move engine time forward to either side of the
 * three-second mark.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "support/EngineTest.h"
#include "ui/overlay/LoadingOverlay.h"
#include "ui/status/NullStatusPanel.h"

namespace velmora::testing {
namespace {

// Counts the busy panel's shows and hides and when they happened.
class BusyCounter final : public NullStatusPanel {
 public:
  void ShowBusy(std::string_view) override {
    ++shows;
    up = true;
  }
  void HideBusy() override {
    ++hides;
    up = false;
    // Tests that take their first hold at time zero can compare this directly with the 3.0 s
    // minimum.
    hiddenAt = engine::Time::UnscaledSinceStart();
  }

  int shows = 0;
  int hides = 0;
  bool up = false;
  float hiddenAt = -1.0f;
};

class LoadingOverlayTest : public EngineTest {
 protected:
  // Declared before the overlay because members are initialized in this order and the overlay is
  // built from the panel.
  std::shared_ptr<BusyCounter> panel_ = std::make_shared<BusyCounter>();
  std::shared_ptr<LoadingOverlay> overlay_ = std::make_shared<LoadingOverlay>(panel_);
};

TEST_F(LoadingOverlayTest, AShortHoldStaysUpForThreeSeconds) {
  auto token = overlay_->Acquire("loading");
  EXPECT_TRUE(panel_->up);
  // Held for 0.5 s, so 2.5 s of the minimum remain after the release. The checks look at 2.9 s
  // (still up) and 3.1 s (hidden).
  Seconds(0.5);
  token.Dispose();
  token.Dispose();
  EXPECT_EQ(overlay_->Holders(), 0) << "a token releases once";
  EXPECT_TRUE(panel_->up);
  EXPECT_TRUE(overlay_->IsHidePending());
  Seconds(2.4);
  EXPECT_TRUE(panel_->up);
  Seconds(0.2);
  EXPECT_FALSE(panel_->up);
  EXPECT_NEAR(panel_->hiddenAt, 3.0f, 0.02f);
  EXPECT_EQ(panel_->shows, 1);
  EXPECT_EQ(panel_->hides, 1);
}

TEST_F(LoadingOverlayTest, ItTellsWhenTheBusyPanelComesAndGoes) {
  std::vector<bool> changes;
  auto subscription = overlay_->VisibilityChanged()->Subscribe([&](bool visible) { changes.push_back(visible); });
  EXPECT_FALSE(overlay_->IsVisible());
  // Two overlapping holders must give one true, since only the first one changes the visibility.
  auto first = overlay_->Acquire("a");
  auto second = overlay_->Acquire("b");
  EXPECT_TRUE(overlay_->IsVisible());
  first.Dispose();
  second.Dispose();
  Seconds(2.9);
  EXPECT_EQ(changes, (std::vector<bool>{true})) << "still up for its three seconds";
  Seconds(0.2);
  EXPECT_FALSE(overlay_->IsVisible());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(LoadingOverlayTest, OverlappingHoldersShowOnceAndHideAfterTheLastOne) {
  // Show takes a hold without a token, so it has to be paired with a Release call.
  overlay_->Show("launch");
  auto second = overlay_->Acquire("content");
  EXPECT_EQ(panel_->shows, 1);
  Seconds(4.0);
  overlay_->Release();
  EXPECT_TRUE(panel_->up) << "the second holder is still there";
  {
    // The hold travels with the move. If the moved-from token released as well, the count would be
    // wrong.
    auto moved = std::move(second);
  }  // leaving the scope releases the hold
  EXPECT_FALSE(panel_->up) << "up for more than 3 s already: hidden at once";
  EXPECT_EQ(panel_->hides, 1);
}

TEST_F(LoadingOverlayTest, TheThreeSecondsCountFromTheFirstHolderWhileItStillHolds) {
  // The clock starts here at 0 s, so the hide is due at 3.0 s. The checks fall at 2.9 s and 3.1 s;
  // counting from the second holder would give 5.0 s.
  auto first = overlay_->Acquire("first");
  Seconds(2.0);
  auto second = overlay_->Acquire("second");
  Seconds(0.5);
  first.Dispose();
  second.Dispose();
  EXPECT_TRUE(panel_->up);
  Seconds(0.4);
  EXPECT_TRUE(panel_->up);
  Seconds(0.2);
  EXPECT_FALSE(panel_->up) << "3 s after the first holder, not after the second";
  EXPECT_NEAR(panel_->hiddenAt, 3.0f, 0.02f);
  EXPECT_EQ(panel_->hides, 1);
}

TEST_F(LoadingOverlayTest, AHolderArrivingBeforeTheHideRestartsTheCount) {
  // Released at once, which leaves a hide scheduled for 3.0 s. The new holder at 1.0 s moves it to
  // 4.0 s: still up at 3.5 s, hidden at 4.1 s.
  overlay_->Acquire("first").Dispose();
  Seconds(1.0);
  auto again = overlay_->Acquire("second");
  EXPECT_FALSE(overlay_->IsHidePending()) << "the scheduled hide is cancelled";
  EXPECT_EQ(panel_->shows, 2) << "the busy panel is asked again";
  again.Dispose();
  Seconds(2.5);
  EXPECT_TRUE(panel_->up) << "3 s from the second show, not the first";
  Seconds(0.6);
  EXPECT_FALSE(panel_->up);
  EXPECT_EQ(panel_->hides, 1);
}

TEST_F(LoadingOverlayTest, SurplusReleasesKeepTheCountAtZero) {
  overlay_->Release();
  EXPECT_EQ(overlay_->Holders(), 0);
  EXPECT_EQ(panel_->hides, 1) << "the hide check still runs";
  overlay_->Show("x");
  overlay_->Release();
  // One release more than there were holds: the count must stop at zero, or the next holder would
  // not bring it back to one.
  overlay_->Release();
  EXPECT_EQ(overlay_->Holders(), 0);
  Seconds(3.1);
  EXPECT_FALSE(panel_->up);

  // With no panel the overlay counts nothing, yet it still hands out a token that can be disposed.
  LoadingOverlay inert(nullptr);
  auto token = inert.Acquire("nothing to show on");
  EXPECT_EQ(inert.Holders(), 0);
  token.Dispose();
}

}  // namespace
}  // namespace velmora::testing
