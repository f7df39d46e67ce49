#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ContentTestSupport.h"
#include "engine/core/Crypto.h"
#include "engine/core/TextAsset.h"
#include "engine/scene/AudioClip.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/content/ContentSystem.h"

namespace {

using engine::AsyncOperationStatus;
using engine::AudioClip;
using engine::ContentSystem;
using engine::InvalidKeyException;
using engine::TextAsset;
using engine::Texture2D;
using velmora::testing::ReceivedRequest;
using velmora::testing::ScriptedReply;
using namespace std::chrono_literals;

std::string Sha256(const std::string& bytes) { return engine::crypto::Sha256Hex(std::string_view(bytes)); }

// A package the test server serves, listed in the catalogue.
struct Served {
  std::string name;
  std::string bytes;
};

class ContentDownloadTest : public velmora::testing::ContentTest {
 protected:
  ContentDownloadTest()
      : voice_{"voice_en.wav", velmora::testing::AsText(velmora::testing::TestWav(60000, 8000))},
        pictureA_{"gallery_a.png", velmora::testing::AsText(velmora::testing::TestPng(8, 4, engine::Color(0, 1, 0, 1)))},
        pictureB_{"gallery_b.png", velmora::testing::AsText(velmora::testing::TestPng(2, 2, engine::Color(0, 0, 1, 1)))} {
    WriteAsset("content/index.txt", "gallery index");
    for (const auto* package : {&voice_, &pictureA_, &pictureB_}) Serve(*package);
    WriteCatalog(Catalog());
  }

  void Serve(const Served& package, ScriptedReply reply) { Server().On("GET", "/packages/" + package.name, reply); }
  void Serve(const Served& package) { Serve(package, ScriptedReply::Text(package.bytes)); }

  std::string PackageJson(const Served& package, const std::string& hash) {
    return R"({"Name": ")" + package.name + R"(", "Url": ")" + Server().Url("/packages/" + package.name) +
           R"(", "Size": )" + std::to_string(package.bytes.size()) + R"(, "Hash": ")" + hash + R"("})";
  }
  std::string Catalog() {
    return R"({"Packages": [)" + PackageJson(voice_, Sha256(voice_.bytes)) + "," +
           PackageJson(pictureA_, Sha256(pictureA_.bytes)) + "," + PackageJson(pictureB_, Sha256(pictureB_.bytes)) +
           R"(], "Entries": [
      {"Address": "voice/en/hello", "Labels": ["voice_en"], "Type": "audio", "Provider": "remote", "InternalId": "voice_en.wav"},
      {"Address": "gallery/a", "Labels": ["gallery"], "Type": "texture", "Provider": "remote", "InternalId": "gallery_a.png"},
      {"Address": "gallery/b", "Labels": ["gallery"], "Type": "texture", "Provider": "remote", "InternalId": "gallery_b.png"},
      {"Address": "gallery/index", "Labels": ["gallery"], "Type": "text", "InternalId": "content/index.txt"}
    ]})";
  }

  std::int64_t DownloadSize(const std::string& key) {
    auto size = ContentSystem::GetDownloadSizeAsync(key);
    Complete(size);
    EXPECT_EQ(size.Status(), AsyncOperationStatus::Succeeded) << key;
    return size.Result();
  }

  engine::AsyncOperationHandle<void> Download(const std::string& key) {
    auto download = ContentSystem::DownloadDependenciesAsync(key);
    Complete(download);
    return download;
  }

  // Cached and half-written files below the content folder.
  std::vector<std::filesystem::path> CachedPackages() const { return FilesBelow(CacheDir() / "packages"); }

  // The server sees `path` requested this many times.
  std::size_t Requests(const std::string& path) { return Server().RequestsTo(path).size(); }

  Served voice_;
  Served pictureA_;
  Served pictureB_;
};

TEST_F(ContentDownloadTest, DownloadSizeCountsThePackagesNotYetInTheCache) {
  auto pictures = static_cast<std::int64_t>(pictureA_.bytes.size() + pictureB_.bytes.size());
  EXPECT_EQ(DownloadSize("gallery"), pictures);
  EXPECT_EQ(DownloadSize("gallery/a"), static_cast<std::int64_t>(pictureA_.bytes.size()));
  EXPECT_EQ(DownloadSize("gallery/index"), 0);
  auto unknown = ContentSystem::GetDownloadSizeAsync("gallery/none");
  Complete(unknown);
  EXPECT_TRUE(InvalidKeyException::IsInvalidKey(unknown.OperationException()));

  EXPECT_EQ(Download("gallery/a").Status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(DownloadSize("gallery"), static_cast<std::int64_t>(pictureB_.bytes.size()));
  EXPECT_EQ(Server().RequestCount(), 1u) << "sizes come from the catalogue";
}

TEST_F(ContentDownloadTest, ADownloadReportsMonotonicProgressAndIsNotRepeated) {
  Serve(voice_, ScriptedReply::Text(voice_.bytes).Streamed(8000, 3ms));
  auto download = ContentSystem::DownloadDependenciesAsync("voice_en");
  auto total = static_cast<std::int64_t>(voice_.bytes.size());
  std::vector<engine::DownloadStatus> seen;
  std::vector<float> percents;
  ASSERT_TRUE(UntilReal([&] {
    seen.push_back(download.GetDownloadStatus());
    percents.push_back(download.PercentComplete());
    return download.IsDone();
  }));
  ASSERT_EQ(download.Status(), AsyncOperationStatus::Succeeded);
  for (std::size_t i = 1; i < seen.size(); ++i) {
    EXPECT_GE(seen[i].DownloadedBytes, seen[i - 1].DownloadedBytes);
    EXPECT_GE(seen[i].Percent(), seen[i - 1].Percent());
    EXPECT_GE(percents[i], percents[i - 1]);
  }
  auto between = std::count_if(seen.begin(), seen.end(), [&](const auto& s) {
    return s.DownloadedBytes > 0 && s.DownloadedBytes < total;
  });
  EXPECT_GT(between, 0) << "progress was seen only at its ends";
  auto last = download.GetDownloadStatus();
  EXPECT_EQ(last.TotalBytes, total);
  EXPECT_EQ(last.DownloadedBytes, total);
  EXPECT_TRUE(last.IsDone);
  EXPECT_EQ(download.PercentComplete(), 1.0f);
  download.Release();

  // In the cache, whole; no temporary file is left beside it.
  auto cached = CachedPackages();
  ASSERT_EQ(cached.size(), 1u);
  EXPECT_EQ(cached[0].filename(), "voice_en.wav");
  EXPECT_EQ(engine::files::ReadAllText(cached[0]), voice_.bytes);

  // Neither a second download, a load, nor the next start fetches it again.
  EXPECT_EQ(Download("voice_en").Status(), AsyncOperationStatus::Succeeded);
  auto clip = ContentSystem::LoadAssetAsync<AudioClip>("voice/en/hello");
  Complete(clip);
  ASSERT_EQ(clip.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(clip.Result()->Samples(), 60000);
  RestartEngine();
  EXPECT_EQ(DownloadSize("voice_en"), 0);
  EXPECT_EQ(Requests("/packages/voice_en.wav"), 1u);
}

TEST_F(ContentDownloadTest, LoadingARemoteAssetDownloadsItsPackageFirst) {
  auto pictures = ContentSystem::LoadAssetsAsync<Texture2D>("gallery");
  Complete(pictures);
  ASSERT_EQ(pictures.Status(), AsyncOperationStatus::Succeeded);
  auto textures = pictures.Result();
  ASSERT_EQ(textures.size(), 2u);
  EXPECT_EQ(textures[0]->Width(), 8);
  EXPECT_EQ(textures[0]->GetName(), "gallery_a");
  EXPECT_EQ(textures[1]->Width(), 2);
  EXPECT_EQ(pictures.GetDownloadStatus().DownloadedBytes,
            static_cast<std::int64_t>(pictureA_.bytes.size() + pictureB_.bytes.size()));
  EXPECT_EQ(Server().RequestCount(), 2u);
}

// A failed download is a failed operation that leaves nothing in the cache,
// and the next attempt downloads again.
TEST_F(ContentDownloadTest, FailedDownloadsLeaveNothingBehind) {
  struct Case {
    const char* what;
    ScriptedReply reply;
    const char* words;
  };
  std::string corrupted = pictureA_.bytes;
  corrupted[corrupted.size() / 2] ^= 0x5A;
  const std::vector<Case> cases = {
      {"not found", ScriptedReply::Status(404, "no"), "404"},
      {"cut off", ScriptedReply::Text(pictureA_.bytes).DropAfter(20), "gallery_a.png"},
      {"altered", ScriptedReply::Text(corrupted), "SHA-256"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Serve(pictureA_, c.reply);
    auto download = ContentSystem::DownloadDependenciesAsync("gallery/a");
    auto load = ContentSystem::LoadAssetAsync<Texture2D>("gallery/a");
    Complete(download);
    Complete(load);
    for (const auto& error : {download.OperationException(), load.OperationException()}) {
      ASSERT_TRUE(error);
      EXPECT_FALSE(InvalidKeyException::IsInvalidKey(error));
      try {
        std::rethrow_exception(error);
      } catch (const engine::ContentException& e) {
        EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
      }
    }
    EXPECT_EQ(download.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(load.Result(), nullptr);
    EXPECT_TRUE(CachedPackages().empty());
    EXPECT_EQ(DownloadSize("gallery/a"), static_cast<std::int64_t>(pictureA_.bytes.size()));
  }
  Serve(pictureA_);
  EXPECT_EQ(Download("gallery/a").Status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(CachedPackages().size(), 1u);
}

// The limit holds at the server: requests beyond it wait their turn.
TEST_F(ContentDownloadTest, TheConcurrentRequestLimitHolds) {
  std::string catalog = R"({"Packages": [)";
  std::string entries;
  for (int i = 0; i < 10; ++i) {
    auto name = "part" + std::to_string(i) + ".txt";
    catalog += std::string(i ? "," : "") + R"({"Name": ")" + name + R"(", "Url": ")" + Server().Url("/slow/" + name) +
               R"(", "Size": 4})";
    entries += std::string(i ? "," : "") + R"({"Address": "part)" + std::to_string(i) +
               R"(", "Labels": ["parts"], "Type": "text", "Provider": "remote", "InternalId": ")" + name + R"("})";
  }
  WriteCatalog(catalog + R"(], "Entries": [)" + entries + "]}");
  std::atomic<int> inFlight{0};
  std::atomic<int> mostInFlight{0};
  Server().On("GET", "/slow/*", [&](const ReceivedRequest&) {
    int now = ++inFlight;
    int most = mostInFlight.load();
    while (now > most && !mostInFlight.compare_exchange_weak(most, now)) {
    }
    std::this_thread::sleep_for(150ms);
    --inFlight;
    return ScriptedReply::Text("part");
  });

  EXPECT_EQ(ContentSystem::MaxConcurrentWebRequests(), 64);
  ContentSystem::SetMaxConcurrentWebRequests(3);
  EXPECT_EQ(ContentSystem::MaxConcurrentWebRequests(), 3);
  auto parts = ContentSystem::LoadAssetsAsync<TextAsset>("parts");
  std::size_t mostRunning = 0;
  std::size_t mostQueued = 0;
  ASSERT_TRUE(UntilReal(
      [&] {
        mostRunning = std::max(mostRunning, ContentSystem::RunningWebRequestCount());
        mostQueued = std::max(mostQueued, ContentSystem::QueuedWebRequestCount());
        return parts.IsDone();
      },
      30.0));
  ASSERT_EQ(parts.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(parts.Result().size(), 10u);
  EXPECT_EQ(mostRunning, 3u);
  EXPECT_GE(mostQueued, 6u);
  EXPECT_LE(mostInFlight.load(), 3);
  EXPECT_GE(mostInFlight.load(), 2);
  EXPECT_EQ(Server().RequestCount(), 10u);
}

TEST_F(ContentDownloadTest, ReleasingADownloadStopsItUnlessAnotherOperationWaitsForIt) {
  Serve(voice_, ScriptedReply::Text(voice_.bytes).Streamed(2000, 20ms));
  auto shared = ContentSystem::DownloadDependenciesAsync("voice_en");
  auto alone = ContentSystem::DownloadDependenciesAsync("voice/en/hello");
  ASSERT_TRUE(UntilReal([&] { return shared.GetDownloadStatus().DownloadedBytes > 0; }));
  alone.Release();
  Frames(2);
  EXPECT_EQ(ContentSystem::RunningWebRequestCount(), 1u) << "the other operation still waits for the file";
  auto task = shared.Task();
  shared.Release();
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(ContentSystem::RunningWebRequestCount(), 0u);
  Frames(2);
  EXPECT_TRUE(CachedPackages().empty());
  EXPECT_EQ(Requests("/packages/voice_en.wav"), 1u);
}

TEST_F(ContentDownloadTest, AutoReleasedDownloadsEndReleased) {
  auto download = ContentSystem::DownloadDependenciesAsync("gallery", /*autoReleaseHandle=*/true);
  auto task = download.Task();
  Await(task);
  EXPECT_FALSE(download.IsValid());
  EXPECT_EQ(CachedPackages().size(), 2u);
}

// --- remote catalogue ---

class RemoteCatalogTest : public ContentDownloadTest {
 protected:
  RemoteCatalogTest() {
    WriteCatalog(R"({"Entries": [
      {"Address": "notes/intro", "Type": "text", "InternalId": "content/index.txt"}
    ]})");
    WriteAsset("content/remote.txt", "from the remote catalogue");
  }

  void Publish(const std::string& document, std::string hash = {}) {
    Server().On("GET", "/catalog/remote.json", ScriptedReply::Json(document));
    Server().On("GET", "/catalog/remote.hash", ScriptedReply::Text(hash.empty() ? Sha256(document) : hash));
  }
  void UseRemoteCatalog(std::string url = {}) {
    engine::ContentSettings settings;
    settings.remoteCatalogUrl = url.empty() ? Server().Url("/catalog/remote.json") : url;
    ContentSystem::Configure(settings);
  }
  std::vector<std::string> Check() {
    auto check = ContentSystem::CheckForCatalogUpdates();
    Complete(check);
    EXPECT_EQ(check.Status(), AsyncOperationStatus::Succeeded);
    return check.Result();
  }
  std::string LoadText(const std::string& key) {
    auto text = ContentSystem::LoadAssetAsync<TextAsset>(key);
    Complete(text);
    return text.Result() ? text.Result()->Text() : "<" + std::string(InvalidKeyException::IsInvalidKey(text.OperationException()) ? "invalid key" : "failed") + ">";
  }

  const std::string version1_ = R"({"Version": "1", "Entries": [
    {"Address": "remote/only", "Type": "text", "InternalId": "content/remote.txt"},
    {"Address": "notes/intro", "Type": "text", "InternalId": "content/remote.txt"}
  ]})";
};

TEST_F(RemoteCatalogTest, UpdatesAreFoundAppliedAndKeptForTheNextStart) {
  Publish(version1_);
  UseRemoteCatalog();
  EXPECT_EQ(LoadText("remote/only"), "<invalid key>");
  EXPECT_EQ(Check(), std::vector<std::string>{"remote"});
  auto update = ContentSystem::UpdateCatalogs();
  Complete(update);
  ASSERT_EQ(update.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(update.Result(), std::vector<std::string>{"remote"});
  EXPECT_EQ(LoadText("remote/only"), "from the remote catalogue");
  // The remote catalogue comes before the built-in one.
  EXPECT_EQ(LoadText("notes/intro"), "from the remote catalogue");
  EXPECT_TRUE(Check().empty());

  // The next start uses the kept copy without asking the server.
  RestartEngine();
  Server().ClearLog();
  UseRemoteCatalog();
  EXPECT_EQ(LoadText("remote/only"), "from the remote catalogue");
  EXPECT_EQ(Server().RequestCount(), 0u);

  // A new version is found again.
  Publish(R"({"Version": "2", "Entries": []})");
  EXPECT_EQ(Check(), std::vector<std::string>{"remote"});
  auto second = ContentSystem::UpdateCatalogs({"remote"});
  Complete(second);
  EXPECT_EQ(LoadText("remote/only"), "<invalid key>");
  EXPECT_EQ(LoadText("notes/intro"), "gallery index");
  EXPECT_TRUE(Console().Errors().empty());
}

TEST_F(RemoteCatalogTest, BadRemoteCataloguesAreLoggedAndTheCataloguesStayAsTheyWere) {
  struct Case {
    const char* what;
    std::string document;
    std::string hash;
    bool refused = false;
  };
  const std::string broken = R"({"Entries": {"Address": 1}})";
  const std::vector<Case> cases = {
      {"server unreachable", version1_, "", true},
      {"digest not hex", version1_, "not a digest"},
      {"document does not match its digest", version1_, Sha256("something else")},
      {"document is no catalogue", broken, Sha256(broken)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RestartEngine();
    Console().Clear();
    Publish(c.document, c.hash);
    UseRemoteCatalog(c.refused ? velmora::testing::LocalHttpServer::RefusedUrl("/catalog/remote.json") : "");
    auto update = ContentSystem::UpdateCatalogs();
    Complete(update);
    EXPECT_EQ(update.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(Console().Errors().size(), 1u);
    EXPECT_EQ(LoadText("remote/only"), "<invalid key>");
    EXPECT_EQ(LoadText("notes/intro"), "gallery index");
    EXPECT_TRUE(FilesBelow(CacheDir() / "catalog").empty());
    if (c.refused) {
      auto check = ContentSystem::CheckForCatalogUpdates();
      Complete(check);
      EXPECT_EQ(check.Status(), AsyncOperationStatus::Failed);
      EXPECT_EQ(Console().Errors().size(), 2u);
    }
  }
}

TEST_F(RemoteCatalogTest, AKeptCopyThatDoesNotMatchItsDigestIsNotUsed) {
  Write(CacheDir() / "catalog/remote.json", version1_);
  Write(CacheDir() / "catalog/remote.hash", Sha256("an older document"));
  UseRemoteCatalog();
  EXPECT_EQ(LoadText("remote/only"), "<invalid key>");
  EXPECT_EQ(LoadText("notes/intro"), "gallery index");
  EXPECT_EQ(Console().Errors().size(), 1u);
  // It is kept until an update replaces it.
  EXPECT_EQ(engine::files::ReadAllText(CacheDir() / "catalog/remote.json"), version1_);
}

}  // namespace
