/*
 * Checks the device id, the mapping of store names and the region code taken from the culture. The
 * locale and device id overrides belong to the process, so the fixture removes them after each
 * test.
 */
#include "app/host/Device.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Application.h"
#include "support/EngineTest.h"

namespace velmora {
namespace {

class DeviceTest : public testing::EngineTest {
 protected:
  ~DeviceTest() override {
    engine::CultureInfo::SetLocaleOverride(std::nullopt);
    engine::SystemInfo::SetDeviceIdentifierOverride(std::nullopt);
  }
};

TEST_F(DeviceTest, TheDeviceIdIsTheEnginesIdentifier) {
  std::string id = device::GetDeviceId();
  EXPECT_EQ(id, engine::SystemInfo::DeviceUniqueIdentifier());
  EXPECT_FALSE(id.empty());
  engine::SystemInfo::SetDeviceIdentifierOverride("device-42");
  // The override shows at once although the id was already read, so the id must not be cached.
  EXPECT_EQ(device::GetDeviceId(), "device-42");
}

// Spaces around a name are ignored. Blank and unknown names fall back to kStoreName, so a caller
// gets a usable name for these inputs.
TEST_F(DeviceTest, StoreNames) {
  EXPECT_EQ(device::GetStoreName(), device::kStoreName);
  EXPECT_EQ(device::NormalizeStoreName(""), device::kStoreName);
  EXPECT_EQ(device::NormalizeStoreName("   "), device::kStoreName);
  EXPECT_EQ(device::NormalizeStoreName("  WebStore "), device::kSecondStoreName);
  EXPECT_EQ(device::NormalizeStoreName("other shop"), device::kStoreName);
  EXPECT_EQ(device::NormalizeStoreName("DESKTOP"), device::kStoreName);
}

// The encoding suffix is dropped and the region comes back in capitals: "en_gb" gives "GB". A
// locale without a region throws, even with a language such as "ru", so callers must be ready for
// the exception.
TEST_F(DeviceTest, TheRegionNameIsTheCulturesRegionCode) {
  engine::CultureInfo::SetLocaleOverride("ru_RU.UTF-8");
  EXPECT_EQ(device::GetRegionName(), "RU");
  engine::CultureInfo::SetLocaleOverride("en_gb");
  EXPECT_EQ(device::GetRegionName(), "GB");
  for (const char* noRegion : {"C", "POSIX", "ru"}) {
    engine::CultureInfo::SetLocaleOverride(noRegion);
    EXPECT_THROW(device::GetRegionName(), std::invalid_argument) << noRegion;
  }
}

}  // namespace
}  // namespace velmora
