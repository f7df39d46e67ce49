/*
 * Runs a StartupLoader from a new component to the end of its start task, or destroys it midway,
 * and checks what it opens, saves, applies, logs and downloads. The scene, asset keys, viewer
 * state, navigation and language step are doubles that record calls, while settings, theme
 * controller and content system are the real ones, with packages served by a local server. The
 * doubles belong to the fixture and outlive a loader, so a test that starts twice has to clear the
 * records it checks again. Catalogue, keys and doubles are prepared before NewLoader, because the
 * start runs by itself once frames pass.
 */
#include "root/StartupLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsKeys.h"
#include "engine/core/PreferencesStore.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Crypto.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ContentTestSupport.h"
#include "main_viewer/MainViewerView.h"
#include "ui/theme/ThemeController.h"
#include "scene/support/SceneDoubles.h"

namespace velmora {
namespace {

using testing::ScriptedReply;

// Records the requests; each load ends when the test says so, or at once.
class ScriptedSceneLoader : public ISceneLoader {
 public:
  engine::Event<float>& LoadProgressChanged() override { return progress_; }
  engine::Event<const std::string&>& LoadStatusChanged() override { return status_; }
  engine::Event<const ModelLoadResult&>& ModelLoaded() override { return loaded_; }
  // The request is recorded before the outcome is chosen, so a failing load is counted too. A
  // failure is returned as a faulted task, not thrown from the call, and failure takes precedence
  // over holdLoads.
  engine::Task<void> LoadAsync(SceneOpenRequest request, engine::CancellationToken) override {
    requests.push_back(request);
    if (failure) return engine::FromException<void>(std::make_exception_ptr(std::runtime_error("no model")));
    if (!holdLoads) return engine::CompletedTask();
    // A held load gets a fresh completion source, replacing an earlier one. Tests poll pending to
    // see that the load is under way and end it with SetResult.
    pending.emplace();
    return pending->GetTask();
  }
  engine::Task<void> LoadAdditionalAsync(std::vector<std::string>, ProgressPtr<float>,
                                         engine::CancellationToken) override {
    return engine::CompletedTask();
  }

  std::vector<SceneOpenRequest> requests;
  bool holdLoads = false;
  bool failure = false;
  std::optional<engine::TaskCompletionSource<void>> pending;

 private:
  engine::Event<float> progress_;
  engine::Event<const std::string&> status_;
  engine::Event<const ModelLoadResult&> loaded_;
};

// Gives the same keys whatever id it is asked for. An empty asked list therefore shows that the
// start never reached its download step.
class FixedAssetKeys : public IContentAssetKeys {
 public:
  std::vector<std::string> GetAssetKeys(std::string_view contentId) override {
    asked.emplace_back(contentId);
    return keys;
  }
  std::vector<std::string> keys;
  std::vector<std::string> asked;
};

class StoredViewerState : public IViewerStateStore {
 public:
  // Without a saved snapshot the caller's snapshot is left untouched and only the false result
  // tells it so.
  bool TryLoad(ViewerStateSnapshot& snapshot) override {
    if (!saved) return false;
    snapshot = *saved;
    return true;
  }
  void Apply(const ViewerStateSnapshot& snapshot) override { applied.push_back(snapshot.ContentId); }
  std::optional<ViewerStateSnapshot> saved;
  std::vector<std::string> applied;
};

class RecordingLocalization : public ILocalizationInitializer {
 public:
  engine::Task<void> InitializeLocalizationAsync() override {
    ++calls;
    // The callback runs inside the call, before the finished task is returned, so expectations
    // placed in it see the state at exactly this step of the start.
    if (onInitialize) onInitialize();
    return engine::CompletedTask();
  }
  int calls = 0;
  std::function<void()> onInitialize;
};

// The loader on its own object with recording services, on a content
// catalogue of the test's own and a local server for remote packages.
class StartupLoaderTest : public testing::ContentTest {
 protected:
  // Services, start id and progress handler are all set before any frame is run, so the start
  // finds them in place and no progress report is missed.
  std::shared_ptr<StartupLoader> NewLoader(std::string startContentId) {
    auto loader = engine::GameObject::Create("Startup")->AddComponent<StartupLoader>();
    auto log = std::make_shared<ConsoleLogService>();
    theme_ = engine::GameObject::Create("Theme")->AddComponent<ThemeController>();
    // The theme controller and the loader get the service settings_ points to now. A test that
    // swaps settings_ must do so before calling NewLoader, and theme_ then refers to the newest
    // controller.
    theme_->Construct(settings_);
    loader->Construct(scene_, keys_, navigation_, settings_, state_, log, localization_, theme_);
    loader->SetStartContentId(std::move(startContentId));
    loader->DownloadProgressChanged().Add([this](const std::string& key, float fraction) {
      progress_.emplace_back(key, fraction);
    });
    return loader;
  }
  // Runs the loader's start to its end (downloads may take real time).
  void RunToEnd(const std::shared_ptr<StartupLoader>& loader) {
    // The task may not be valid until the start has begun, hence the check before IsCompleted. A
    // timeout here ends only this helper, not the calling test.
    ASSERT_TRUE(UntilReal([&] { return loader->StartTask().IsValid() && loader->StartTask().IsCompleted(); }));
  }
  // The last fraction each key reported, in the order the keys began.
  std::vector<std::pair<std::string, float>> FinalProgress() const {
    // Only neighbouring reports are merged: (a, 0.2), (a, 1), (b, 0.5) gives (a, 1), (b, 0.5). A
    // key that reported again after another one would get a second entry, so the entry count also
    // shows a repeated download.
    std::vector<std::pair<std::string, float>> last;
    for (const auto& [key, fraction] : progress_) {
      if (last.empty() || last.back().first != key) last.emplace_back(key, fraction);
      last.back().second = fraction;
    }
    return last;
  }
  // A remote scene-object entry whose package the server holds.
  static std::string RemoteEntry(const std::string& address, const std::string& package) {
    // InternalId has to equal the Name that Package writes, as it links the entry to its package.
    // The arguments go into the JSON unescaped, so they must hold no quotes or backslashes.
    return R"({"Address": ")" + address + R"(", "Labels": [], "Type": "prefab", "Provider": "remote", "InternalId": ")" +
           package + R"("})";
  }
  // Size and hash are computed from body, so the entry describes a reply only if the server is
  // scripted with the same bytes.
  std::string Package(const std::string& name, const std::string& body) {
    return R"({"Name": ")" + name + R"(", "Url": ")" + Server().Url("/packages/" + name) + R"(", "Size": )" +
           std::to_string(body.size()) + R"(, "Hash": ")" + engine::crypto::Sha256Hex(std::string_view(body)) + R"("})";
  }

  std::shared_ptr<ScriptedSceneLoader> scene_ = std::make_shared<ScriptedSceneLoader>();
  std::shared_ptr<FixedAssetKeys> keys_ = std::make_shared<FixedAssetKeys>();
  std::shared_ptr<testing::RecordingNavigation> navigation_ = std::make_shared<testing::RecordingNavigation>();
  std::shared_ptr<SettingsService> settings_ = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  std::shared_ptr<StoredViewerState> state_ = std::make_shared<StoredViewerState>();
  std::shared_ptr<RecordingLocalization> localization_ = std::make_shared<RecordingLocalization>();
  std::shared_ptr<ThemeController> theme_;
  std::vector<std::pair<std::string, float>> progress_;
};

TEST_F(StartupLoaderTest, TheStartOpensTheSavedContentElseTheConfiguredIdElseTheBuiltInOne) {
  const std::string builtIn(StartupLoader::kBuiltInStartContentId);
  // Ids are trimmed before use, and one that is then empty, or is the word content_id in either
  // listed casing, counts as not configured. So " \t " opens the built-in content and " bone_head
  // " opens "bone_head".
  struct Case {
    std::optional<std::string> saved;
    std::string configured;
    std::string opened;
  } cases[] = {
      {std::nullopt, "", builtIn},
      {std::nullopt, " \t ", builtIn},
      {std::nullopt, "Content_ID", builtIn},
      {std::nullopt, "CONTENT_ID", builtIn},
      {std::nullopt, " bone_head ", "bone_head"},
      {" bone_neck ", "bone_head", "bone_neck"},
      {" bone_neck ", "", "bone_neck"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("saved '" + c.saved.value_or("(none)") + "', configured '" + c.configured + "'");
    scene_->requests.clear();
    navigation_->opened.clear();
    state_->applied.clear();
    state_->saved.reset();
    if (c.saved) {
      state_->saved.emplace();
      state_->saved->ContentId = *c.saved;
    }
    auto loader = NewLoader(c.configured);
    // Waits only for the viewer to open, not for the end of the start: running on would already
    // put the saved view back, and the check below that nothing is applied yet would fail.
    ASSERT_TRUE(Until([&] { return !navigation_->opened.empty(); }));
    ASSERT_EQ(scene_->requests.size(), 1u);
    const auto& request = scene_->requests[0];
    EXPECT_EQ(request.ContentId(), c.opened);
    EXPECT_EQ(loader->ChosenContentId(), c.opened);
    EXPECT_TRUE(request.FocusAfterLoad());
    EXPECT_TRUE(request.NotifyAfterLoad());
    EXPECT_FALSE(request.PreserveActiveStates());
    EXPECT_FALSE(request.Payload().has_value());
    ASSERT_EQ(navigation_->opened.size(), 1u);
    EXPECT_EQ(navigation_->opened[0].view, std::type_index(typeid(MainViewerView)));
    ASSERT_EQ(navigation_->opened[0].arguments.size(), 1u);
    EXPECT_EQ(std::any_cast<bool>(navigation_->opened[0].arguments[0]), true);

    // The saved view goes back one frame after the viewer opened.
    EXPECT_TRUE(state_->applied.empty());
    Frames(1);
    // The snapshot is applied as it was saved: for " bone_neck " the request carries the trimmed
    // id, while the state store gets the spaces back.
    EXPECT_EQ(state_->applied, c.saved ? std::vector<std::string>{*c.saved} : std::vector<std::string>{});
    // The start has to end before the loader is destroyed, since destroying it earlier would
    // cancel the rest of the start.
    RunToEnd(loader);
    engine::Object::Destroy(loader->GetGameObject());
    Frames(1);
  }
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(Console().Errors().empty()) << Console().Errors().front();
}

TEST_F(StartupLoaderTest, TheStartGivesAFirstStartItsThemeAndSavesTheFlag) {
  auto loader = NewLoader("");
  RunToEnd(loader);
  EXPECT_EQ(settings_->GetTheme(), 2);
  EXPECT_TRUE(settings_->GetFlagA());
  // A second service over its own store sees only what was persisted, so a flag set merely in
  // memory would fail here.
  auto stored = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  stored->LoadSettingsAsync().Forget();
  EXPECT_TRUE(stored->GetFlagA()) << "saved by the start";
  EXPECT_TRUE(Console().Contains("start theme 2"));
  EXPECT_EQ(theme_->CurrentTheme(), ThemeCodes::Dark) << "applied through the theme controller";

  // A theme the user chose stays.
  engine::Object::Destroy(loader->GetGameObject());
  stored->SetTheme(ThemeCodes::Light);
  engine::PlayerPrefs::SetInt(SettingsPrefKeys::ThemeChosenByUser, 1);
  stored->SaveSettingsAsync().Forget();
  Frames(1);
  ASSERT_TRUE(stored->HasUserChosenTheme());
  // A fresh service replaces the one used so far, so the light theme checked below must have been
  // loaded by the second start.
  settings_ = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  RunToEnd(NewLoader(""));
  EXPECT_EQ(settings_->GetTheme(), ThemeCodes::Light);
  EXPECT_EQ(theme_->CurrentTheme(), ThemeCodes::Light);
}

// The language is settled once the settings are loaded, before the viewer
// opens on the start content.
TEST_F(StartupLoaderTest, TheStartSettlesTheLanguageAfterTheSettingsLoadAndBeforeTheContentLoad) {
  settings_->SetLanguageCode("ru");
  settings_->SaveSettingsAsync().Forget();
  // The language is saved first and the service then replaced, so "ru" can reach the callback only
  // through the start's own settings load.
  settings_ = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  localization_->onInitialize = [this] {
    EXPECT_EQ(settings_->GetLanguageCode(), "ru") << "the settings are loaded first";
    EXPECT_TRUE(scene_->requests.empty()) << "the content loads after the language";
  };
  RunToEnd(NewLoader(""));
  // Proves that the callback ran; without this count its expectations could be skipped unnoticed.
  EXPECT_EQ(localization_->calls, 1);
  EXPECT_EQ(navigation_->opened.size(), 1u);
}

TEST_F(StartupLoaderTest, AFailedLoadIsLoggedWithTheOperationNameAndOpensNoViewer) {
  scene_->failure = true;
  auto loader = NewLoader("");
  // The start task still completes after the failure: the exception ends up in the log as one
  // error, made of the operation's name, the exception type and its text.
  RunToEnd(loader);
  EXPECT_TRUE(navigation_->opened.empty());
  EXPECT_TRUE(keys_->asked.empty()) << "no download after a failed start";
  ASSERT_EQ(Console().Errors().size(), 1u);
  EXPECT_NE(Console().Errors()[0].find("StartupLoader.RunStartupAsync failed: std::runtime_error: no model"),
            std::string::npos)
      << Console().Errors()[0];
}

TEST_F(StartupLoaderTest, DestroyingTheLoaderDuringTheLoadCancelsTheStartQuietly) {
  scene_->holdLoads = true;
  auto loader = NewLoader("");
  ASSERT_TRUE(Until([&] { return scene_->pending.has_value(); }));
  engine::Object::Destroy(loader->GetGameObject());
  Frames(1);
  // The load succeeds after its loader is gone. The start must notice the cancellation itself,
  // open nothing, and still end as a successful task; the frames that follow give a wrongly
  // continued start time to show.
  scene_->pending->SetResult();
  Frames(3);
  EXPECT_TRUE(loader->StartTask().IsCompletedSuccessfully());
  EXPECT_TRUE(navigation_->opened.empty());
  EXPECT_TRUE(keys_->asked.empty());
  EXPECT_TRUE(Console().Errors().empty()) << Console().Errors().front();
}

// Keys in order: one with ':' that names the remote arm package, the same
// key again, a text asset, an unknown key, a built-in scene object (nothing
// to download), a package the server cannot give, and the remote head.
TEST_F(StartupLoaderTest, TheContentDownloadFetchesEachMissingPackageOnceAndGoesOnAfterAFailure) {
  std::string arm = testing::AsText(testing::TestWav(30000, 8000));
  std::string head = "head package";
  Server().On("GET", "/packages/arm.bin", ScriptedReply::Text(arm));
  Server().On("GET", "/packages/head.bin", ScriptedReply::Text(head));
  Server().On("GET", "/packages/broken.bin", ScriptedReply::Status(404));
  WriteAsset("models/local.bin", "local");
  WriteCatalog(R"({"Packages": [)" + Package("arm.bin", arm) + "," + Package("head.bin", head) + "," +
               Package("broken.bin", "never sent") + R"(], "Entries": [)" + RemoteEntry("bone_upperlimb_left", "arm.bin") +
               "," + RemoteEntry("bone_head", "head.bin") + "," + RemoteEntry("bone_neck", "broken.bin") + R"(,
        {"Address": "names_text", "Labels": [], "Type": "text", "InternalId": "models/local.bin"},
        {"Address": "bone_trunk", "Labels": [], "Type": "prefab", "InternalId": "models/local.bin"}]})");
  // The restart comes after the catalogue and the local file are written, so the content system
  // comes up with them.
  RestartEngine();
  keys_->keys = {"bone_upperlimb:left", "bone_upperlimb_left", "names_text", "nothing_here",
                 "bone_trunk",          "bone_neck",           "bone_head"};

  auto loader = NewLoader("bone_upperlimb.LT+bone_upperlimb.rt+bone_head");
  RunToEnd(loader);
  // The configured id is split at '+', the markers .LT and .rt are cut in either case, and the
  // second bone_upperlimb is dropped. The rest is joined again and asked for once.
  EXPECT_EQ(keys_->asked, std::vector<std::string>{"bone_upperlimb+bone_head"})
      << "side markers cut, repeats left out";
  EXPECT_EQ(Server().RequestsTo("/packages/arm.bin").size(), 1u);
  EXPECT_EQ(Server().RequestsTo("/packages/head.bin").size(), 1u);
  // One request also for the failing package: the loader does not try it again within the same
  // start.
  EXPECT_EQ(Server().RequestsTo("/packages/broken.bin").size(), 1u);
  auto final = FinalProgress();
  // Seven keys leave three that report progress: the first two name the same package, and
  // names_text, nothing_here and bone_trunk start no download.
  ASSERT_EQ(final.size(), 3u);
  EXPECT_EQ(final[0], std::make_pair(std::string("bone_upperlimb_left"), 1.0f)) << "downloaded under '_'";
  EXPECT_EQ(final[1].first, "bone_neck");
  EXPECT_LT(final[1].second, 1.0f) << "a failed download does not reach 1";
  EXPECT_EQ(final[2], std::make_pair(std::string("bone_head"), 1.0f));
  // The content system's own warning, then the loader's.
  auto warnings = Console().Warnings();
  // A failed package costs warnings, not an error, and the keys after it are still handled, as
  // bone_head shows.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[1].find("WARNING: The package 'bone_neck' could not be downloaded"), std::string::npos)
      << warnings[1];
  EXPECT_TRUE(Console().Errors().empty()) << Console().Errors().front();
  EXPECT_TRUE(Console().Contains("Downloading the package 'bone_upperlimb_left' (" + std::to_string(arm.size()) +
                                 " bytes)"));

  // The next start finds everything in the cache: nothing to fetch.
  progress_.clear();
  engine::Object::Destroy(loader->GetGameObject());
  Frames(1);
  keys_->keys = {"bone_upperlimb:left", "bone_head"};
  RunToEnd(NewLoader("bone_head"));
  EXPECT_TRUE(progress_.empty());
  // The server's count runs over both starts, so it stays at 1 when the second start uses the
  // cache.
  EXPECT_EQ(Server().RequestsTo("/packages/arm.bin").size(), 1u);
}

TEST_F(StartupLoaderTest, DestroyingTheLoaderStopsTheRunningDownloadAndTheKeysAfterIt) {
  std::string slow(200000, 'x');
  std::string next = "next package";
  // 200000 bytes in pieces of 4096 make 49 pieces, 20 ms apart: about a second, long enough to
  // destroy the loader mid-download.
  Server().On("GET", "/packages/slow.bin",
              ScriptedReply::Text(slow).Streamed(4096, std::chrono::milliseconds(20)));
  Server().On("GET", "/packages/next.bin", ScriptedReply::Text(next));
  WriteCatalog(R"({"Packages": [)" + Package("slow.bin", slow) + "," + Package("next.bin", next) +
               R"(], "Entries": [)" + RemoteEntry("bone_head", "slow.bin") + "," + RemoteEntry("bone_neck", "next.bin") +
               "]}");
  RestartEngine();
  keys_->keys = {"bone_head", "bone_neck"};
  auto loader = NewLoader("bone_head");
  // The first progress report shows that the transfer is running. It also guarantees that
  // FinalProgress has an entry for back() further down.
  ASSERT_TRUE(UntilReal([&] { return !progress_.empty(); }));
  engine::Object::Destroy(loader->GetGameObject());
  ASSERT_TRUE(UntilReal([&] { return loader->StartTask().IsCompleted(); }));
  Frames(5);
  EXPECT_TRUE(Server().RequestsTo("/packages/next.bin").empty());
  EXPECT_NE(FinalProgress().back().second, 1.0f);
  // A download stopped by destroying the loader is silent, unlike one the server refuses, which is
  // warned about.
  EXPECT_TRUE(Console().Warnings().empty()) << Console().Warnings().front();
  EXPECT_TRUE(Console().Errors().empty()) << Console().Errors().front();
}

}  // namespace
}  // namespace velmora
