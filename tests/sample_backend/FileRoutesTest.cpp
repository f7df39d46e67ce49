/*
 * Exercises the routes that serve or store files by passing requests straight to FileRoutes, over
 * temporary asset and data folders. The fixture writes a few small assets, and the tests then
 * check both the replies and what did or did not appear in the data folder. The recurring rule is
 * that a refused request leaves nothing on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "backend/BackendRoutes.h"
#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "sample_backend/server/FileRoutes.h"
#include "sample_backend/server/ServerPaths.h"
#include "support/TempDir.h"

namespace velmora::sample_backend {
namespace {

// The file routes over a small content folder of their own.
class FileRoutesTest : public ::testing::Test {
 protected:
  // The versions differ, 3 for the built-in catalogue and 4 for the English one, so a reply shows
  // which file it came from. The secret lies in the assets folder but outside "content", where a
  // path that climbs out would reach it.
  FileRoutesTest() {
    engine::files::WriteAtomically(assets_ / "learning" / "catalog.json", R"({"version":3,"entries":[]})");
    engine::files::WriteAtomically(assets_ / "learning" / "catalog_en.json", R"({"version":4,"entries":[]})");
    engine::files::WriteAtomically(assets_ / "content" / "lessons" / "heart.md", "# Heart");
    engine::files::WriteAtomically(assets_.Path() / "secret.txt", "not served");
  }

  RouteResponse Get(std::string path) {
    auto response = routes_.Route({"GET", std::move(path), {}, {}, {}, {}});
    EXPECT_TRUE(response);
    return response.value_or(RouteResponse::Empty(599));
  }

  testing::TempDir assets_{"velmora-file-routes-assets"};
  testing::TempDir data_{"velmora-file-routes-data"};
  // From here on the order matters: accounts_ is built from the store, hasher and signer, and
  // routes_ from accounts_.
  AccountStore store_{data_ / "accounts.sqlite"};
  PasswordHasher hasher_{10};
  TokenSigner signer_{engine::crypto::Bytes(32, 1)};
  AccountService accounts_{store_, hasher_, signer_, {}, [] { return std::int64_t{100}; }, [](std::string_view) {}};
  FileRoutes routes_{assets_.Path(), data_.Path(), accounts_, [] { return std::int64_t{100}; }};
};

TEST_F(FileRoutesTest, CatalogueIsTheLanguagesOwnElseTheBuiltInOne) {
  const std::string prefix(routes::kContentCatalogPath);
  struct Case {
    std::string path;
    int status;
    int version;
  };
  for (const auto& item :
       {Case{prefix + "en/lessons", 200, 4}, Case{prefix + "ru/lessons", 200, 3}, Case{prefix + "de/lessons", 200, 3},
        Case{prefix + "..%2F/lessons", 400, 0}, Case{prefix + "/lessons", 400, 0}}) {
    auto reply = Get(item.path);
    EXPECT_EQ(reply.status, item.status) << item.path;
    if (item.status == 200) {
      auto document = engine::json::Parse(reply.body);
      EXPECT_EQ(document["version"], item.version) << item.path;
      // The reply names the language that was asked for, even when the built-in catalogue stands
      // in: "ru" gets version 3 but is still marked "ru".
      EXPECT_EQ(document[std::string(routes::json::catalog::kLanguage)], item.path.substr(prefix.size(), 2));
    }
  }
}

TEST_F(FileRoutesTest, ContentFilesNeverLeaveTheContentFolder) {
  const std::string prefix(paths::kContentFilesPath);
  EXPECT_EQ(Get(prefix + "lessons/heart.md").body, "# Heart");
  // "lessons/../../secret.txt" would resolve to the secret file, which exists, so a 400 shows that
  // the path itself was refused and not merely that nothing was found.
  for (const auto& bad : {"../secret.txt", "lessons/../../secret.txt", "%2E%2E/secret.txt", "/etc/passwd",
                          "lessons//heart.md", "lessons\\heart.md"}) {
    EXPECT_EQ(Get(prefix + bad).status, 400) << bad;
  }
  EXPECT_EQ(Get(prefix + "lessons/none.md").status, 404);
  // A folder is not a file, so it counts as missing.
  EXPECT_EQ(Get(prefix + "lessons").status, 404);
}

TEST_F(FileRoutesTest, EventsAreStoredOnlyWhenEveryLineIsAnObject) {
  auto post = [&](std::string body) {
    return routes_.Route({"POST", std::string(paths::kAnalyticsEventsPath), {}, {}, std::move(body), {}})->status;
  };
  // One bad line refuses the whole batch: the valid first line must not be stored either.
  EXPECT_EQ(post("{\"call\":\"event\"}\nnot json\n"), 400);
  EXPECT_EQ(post("\n\n"), 400);
  EXPECT_FALSE(std::filesystem::exists(data_ / "analytics" / "events.jsonl"));
  // Blank lines are skipped, and the last event gains the newline it was sent without, so the file
  // keeps one event per line.
  EXPECT_EQ(post("{\"call\":\"event\"}\n\n{\"call\":\"flush\"}"), 204);
  EXPECT_EQ(engine::files::ReadAllText(data_ / "analytics" / "events.jsonl"),
            "{\"call\":\"event\"}\n{\"call\":\"flush\"}\n");
}

TEST_F(FileRoutesTest, RequestedLogsNeedAValidTokenAndReportsNeedContent) {
  // The log part is present and only the token is missing, so the 401 is due to the token alone.
  RouteRequest request{"POST", std::string(routes::kRequestedLogPath), {}, {}, {}, {{"log", "", "lines"}}};
  EXPECT_EQ(routes_.Route(request)->status, 401);
  request.path = routes::kSupportReportPath;
  // With the parts cleared and the body already empty, the report has no content left.
  request.parts.clear();
  EXPECT_EQ(routes_.Route(request)->status, 400);
  EXPECT_FALSE(std::filesystem::exists(data_ / "support"));
}

}  // namespace
}  // namespace velmora::sample_backend
