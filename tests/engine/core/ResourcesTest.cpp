/*
 * Loads text assets by a path relative to the assets folder, and checks that paths leading out of
 * it or badly formed are refused.
 */
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "support/EngineTest.h"

namespace {

class ResourcesTest : public velmora::testing::EngineTest {
 protected:
  // The files and the assets path are set before the restart, so that the new engine starts with
  // them.
  ResourcesTest() {
    options_.assetsPath = DataDir() / "assets";
    engine::files::WriteAtomically(options_.assetsPath / "texts" / "hello.json", "{\"a\":1}");
    engine::files::WriteAtomically(DataDir() / "secret.txt", "outside");
    RestartEngine();
  }
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtension) {
  auto asset = engine::Resources::LoadText("texts/hello");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->Text(), "{\"a\":1}");
  EXPECT_EQ(asset->GetName(), "hello");
}

TEST_F(ResourcesTest, MissingIsEmptyAndUnsafePathsAreRefused) {
  EXPECT_EQ(engine::Resources::LoadText("texts/missing"), nullptr);
  EXPECT_TRUE(Console().Warnings().empty());
  for (const char* path : {"../secret", "/etc/passwd", "texts/../../secret", "texts//hello", "", "texts\\hello"}) {
    EXPECT_EQ(engine::Resources::LoadText(path), nullptr) << path;
  }
  // One warning for each of the six refused paths; a merely missing asset gives none.
  EXPECT_EQ(Console().Warnings().size(), 6u);
}

}  // namespace
