/*
 * Checks how the application's version text becomes a number and an integer code of a hundred
 * times that number, how long both are kept, and which colours the palette slots give. The version
 * cache and the logger's state belong to the process and outlive a test, so the fixture resets
 * both before and after. Tests that need another version set it through UseVersion.
 */
#include "app/host/AppConstants.h"

#include <gtest/gtest.h>

#include "app/host/Device.h"
#include "app/logging/FileLogService.h"
#include "engine/core/Application.h"
#include "support/EngineTest.h"

namespace velmora {
namespace {

class AppConstantsTest : public testing::EngineTest {
 protected:
  AppConstantsTest() {
    FileLogService::ResetProcessState();
    AppConstants::ClearVersionCache();
  }
  ~AppConstantsTest() override {
    engine::Application::SetVersionOverride(std::nullopt);
    AppConstants::ClearVersionCache();
    FileLogService::ResetProcessState();
  }

  // The cache is cleared because an override alone would leave values that were already read in
  // place.
  void UseVersion(const char* text) {
    engine::Application::SetVersionOverride(text);
    AppConstants::ClearVersionCache();
  }
};

TEST_F(AppConstantsTest, TheApplicationsOwnVersionIsOneDecimalNumber) {
  EXPECT_EQ(engine::Application::Version(), "1");
  EXPECT_EQ(AppConstants::GetAppVersionNumber(), 1.0);
  EXPECT_EQ(AppConstants::GetAppVersionNumberCached(), 100);
  EXPECT_EQ(device::GetVersionText(), "1");
}

// The code is the number times 100, rounded to an integer. 2.125 is exact in binary, so 212.5 is a
// true tie and shows the rounding rule; rounding half up would give 213. Spaces around the text
// are ignored, and the version text is written anew from the number, so " 3 " comes back as "3".
TEST_F(AppConstantsTest, VersionTextsParseInvariantlyAndRoundHalfToEven) {
  const std::tuple<const char*, double, int, const char*> cases[] = {
      {"1.5", 1.5, 150, "1.5"},
      {"2.15", 2.15, 215, "2.15"},
      {"2.125", 2.125, 212, "2.125"},  // 212.5 rounds to the even 212
      {" 3 ", 3.0, 300, "3"},
  };
  for (const auto& [text, number, code, versionText] : cases) {
    UseVersion(text);
    EXPECT_DOUBLE_EQ(AppConstants::GetAppVersionNumber(), number) << text;
    EXPECT_EQ(AppConstants::GetAppVersionNumberCached(), code) << text;
    EXPECT_EQ(device::GetVersionText(), versionText) << text;
  }
}

TEST_F(AppConstantsTest, BothVersionValuesAreKeptForTheProcess) {
  UseVersion("1.5");
  EXPECT_EQ(AppConstants::GetAppVersionNumberCached(), 150);
  engine::Application::SetVersionOverride("9.75");
  // Only the code was read before the override changed, yet the number is still 1.5: the first
  // reading stores both values.
  EXPECT_EQ(AppConstants::GetAppVersionNumber(), 1.5);
  EXPECT_EQ(AppConstants::GetAppVersionNumberCached(), 150);
}

TEST_F(AppConstantsTest, AVersionTextThatIsNoNumberIsLoggedOnceAndCountsAsZero) {
  for (const char* text : {"1.2.3", "", "v2", "NaN", "1,5"}) {
    UseVersion(text);
    Console().Clear();
    EXPECT_EQ(AppConstants::GetAppVersionNumber(), 0.0) << text;
    EXPECT_EQ(AppConstants::GetAppVersionNumber(), 0.0) << text;
    EXPECT_EQ(AppConstants::GetAppVersionNumberCached(), 0) << text;
    // Three readings give one error, so the zero of a failed parse is kept like a good value. The
    // comma in "1,5" is refused whatever the machine's locale, and "NaN" does not count as a
    // number either.
    EXPECT_EQ(Console().Errors().size(), 1u) << text;
  }
}

TEST_F(AppConstantsTest, PaletteSlots) {
  auto expectColor = [](int slot, engine::Color expected) {
    auto color = AppConstants::PaletteColor(slot);
    EXPECT_FLOAT_EQ(color.r, expected.r) << slot;
    EXPECT_FLOAT_EQ(color.g, expected.g) << slot;
    EXPECT_FLOAT_EQ(color.b, expected.b) << slot;
    EXPECT_FLOAT_EQ(color.a, expected.a) << slot;
  };
  expectColor(1, {0.705882f, 0.105882f, 0.133333f, 1.0f});
  expectColor(4, {0.52f, 0.82f, 0.65f, 1.0f});           // toggle on
  expectColor(6, {0.792157f, 0.792157f, 0.792157f, 1.0f});  // toggle off, 202/255
  expectColor(11, {0.827f, 0.827f, 0.827f, 1.0f});
  expectColor(14, {0.11f, 0.11f, 0.11f, 0.0f});
  expectColor(17, {0.0666667f, 0.0666667f, 0.0666667f, 1.0f});
  expectColor(18, {0.92549f, 0.941176f, 0.952941f, 1.0f});
  expectColor(24, {0.827451f, 0.827451f, 0.827451f, 1.0f});
  // Slots 0 and 25 lie just outside the lowest and highest slots tested above. They answer with
  // all zeros, alpha included, and raise no error.
  expectColor(0, {0, 0, 0, 0});
  expectColor(25, {0, 0, 0, 0});
  // Scaled back to 255 steps, the slot must hit the grey 202 within a thousandth of a step.
  EXPECT_NEAR(AppConstants::PaletteColor(6).r * 255.0f, 202.0f, 1e-3f);
}

}  // namespace
}  // namespace velmora
