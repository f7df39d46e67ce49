/*
 * Opens a library by name, then binds its functions to typed pointers, with one error string
 * passed through both steps. The first failure written to that string stays there, so callers may
 * try several binds and read the error once at the end.
 */
#include "engine/core/SharedLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::StartsWith;

TEST(SharedLibraryTest, BindsALibrarysFunctionsAndNamesTheOneItLacks) {
  std::string error;
  auto library = engine::SharedLibrary::Open("libm.so.6", error);
  ASSERT_TRUE(library.IsOpen()) << error;
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(library.Bind(cosine, "cos", error));
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(error, "");

  // A failed bind leaves the pointer null, so a caller can test the pointer itself.
  void (*missing)() = nullptr;
  EXPECT_FALSE(library.Bind(missing, "velmora_no_such_function", error));
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(error, "libm.so.6 has no function velmora_no_such_function");
  // The first missing function stays the one reported.
  EXPECT_FALSE(library.Bind(missing, "velmora_another_missing_function", error));
  EXPECT_EQ(error, "libm.so.6 has no function velmora_no_such_function");
}

TEST(SharedLibraryTest, ALibraryThatIsNotInstalledSaysSoAndBindsNothing) {
  std::string error;
  auto library = engine::SharedLibrary::Open("libvelmora-not-installed.so.9", error);
  EXPECT_FALSE(library.IsOpen());
  EXPECT_THAT(error, StartsWith("Cannot load libvelmora-not-installed.so.9: "));
  double (*cosine)(double) = nullptr;
  // Binding on a library that never opened fails quietly and keeps the load error, which names the
  // real cause.
  EXPECT_FALSE(library.Bind(cosine, "cos", error));
  EXPECT_THAT(error, StartsWith("Cannot load libvelmora-not-installed.so.9: "));
}

}  // namespace
