/*
 * Checks that a client's preferences file can be pointed at a local server and cleaned up again.
 * The first test calls Point and Forget directly and reopens the file after each, so the values
 * come from disk. The second runs the shell script against the real server program and judges it
 * by the text it leaves in a file. In both, the addresses must be gone at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "backend/BackendAddresses.h"
#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "sample_backend/server/ClientPreferences.h"
#include "support/TempDir.h"
#include "telemetry/AnalyticsEventLog.h"

namespace velmora::sample_backend {
namespace {

TEST(ClientPreferencesTest, PointsEveryAddressAtTheServerAndForgetsOnlyThose) {
  testing::TempDir dir("velmora-client-prefs");
  auto file = dir / "preferences.json";
  {
    // A setting that has nothing to do with the server, saved first so that Forget has something
    // it must leave alone.
    engine::PreferencesStore store(file);
    store.SetString("settings.Language", "ru");
    ASSERT_TRUE(store.Save());
  }
  std::string error;
  ASSERT_TRUE(ClientPreferences::Point(file, "http://127.0.0.1:4321", error)) << error;
  {
    engine::PreferencesStore store(file);
    EXPECT_EQ(store.GetString(BackendAddresses::kPrimaryBaseUrlKey), "http://127.0.0.1:4321");
    EXPECT_EQ(store.GetString(BackendAddresses::kSecondaryBaseUrlKey), "http://127.0.0.1:4321");
    EXPECT_EQ(store.GetString(BackendAddresses::kBannerEventUrlKey), "http://127.0.0.1:4321/api/banner/event");
    EXPECT_EQ(store.GetString(BackendAddresses::kLookupUrlKeys[2]), "http://127.0.0.1:4321/geo");
    EXPECT_EQ(store.GetString(BackendAddresses::kAuthorizeUrlKey), "http://127.0.0.1:4321/api/auth/oauth/authorize");
    EXPECT_EQ(store.GetString(AnalyticsEventLog::kUploadUrlKey), "http://127.0.0.1:4321/api/analytics/events");
  }
  ASSERT_TRUE(ClientPreferences::Forget(file, error)) << error;
  engine::PreferencesStore store(file);
  // A count of one shows that every key Point added is gone, including any not checked by name
  // above.
  EXPECT_EQ(store.Count(), 1u);
  EXPECT_EQ(store.GetString("settings.Language"), "ru");
}

// The script run.sh uses: the server listens once started, and is gone with
// its addresses after the stop.
TEST(BackendScriptTest, StartsTheServerOnALoopbackPortAndStopsIt) {
  testing::TempDir dir("velmora-backend-script");
  auto build = std::filesystem::path(VELMORA_BACKEND_EXECUTABLE).parent_path();
  auto script = std::filesystem::path(VELMORA_TESTS_DIR).parent_path() / "scripts" / "backend.sh";
  auto app = dir / "app";
  auto out = dir / "out.txt";
  // The single quotes keep the outer shell from expanding $VELMORA_BACKEND_URL before the script
  // has set it. With "set -e", a failed start or ping ends the command with an error. The last
  // curl is meant to fail, and only then is "stopped" written.
  auto command = "bash -c 'set -e; source \"" + script.string() + "\"; velmora_backend_start \"" + build.string() +
                 "\" \"" + app.string() + "\" >/dev/null; echo \"$VELMORA_BACKEND_URL\" > \"" + out.string() +
                 "\"; curl -sf \"$VELMORA_BACKEND_URL/api/app/ping\" >> \"" + out.string() +
                 "\"; velmora_backend_stop; curl -s \"$VELMORA_BACKEND_URL/\" >/dev/null || echo stopped >> \"" +
                 out.string() + "\"'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto text = engine::files::ReadAllText(out).value_or("");
  EXPECT_TRUE(text.starts_with("http://127.0.0.1:")) << text;
  EXPECT_NE(text.find("\"success\":true"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("stopped\n")) << text;
  engine::PreferencesStore store(app / "preferences.json");
  EXPECT_FALSE(store.HasKey(BackendAddresses::kPrimaryBaseUrlKey));
  // The server's data folder lies beside the application's folder, and its accounts remain after
  // the stop.
  EXPECT_TRUE(std::filesystem::exists(dir / "app-backend" / "accounts.sqlite"));
}

}  // namespace
}  // namespace velmora::sample_backend
