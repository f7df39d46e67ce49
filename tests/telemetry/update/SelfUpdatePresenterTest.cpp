/*
 * Checks that an update is started only after its signature and version have been verified. The
 * fixture opens the real update screen in a container with fakes, serves an installer and its
 * signature file from a test server, and clicks through the view's events. A click leads from the
 * configured link to the download, the signature request, the check against the publisher key, a
 * private file, its start and the quit; the tests break that chain at different points and look at
 * what still happened. Services and key must be bound before the screen opens. InstallerFile is
 * also tested directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <openssl/evp.h>
#include <sys/stat.h>

#include "engine/core/Application.h"
#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "engine/ui/Label.h"
#include "support/RecordingOperatingSystem.h"
#include "support/WebTest.h"
#include "telemetry/update/SelfUpdatePresenter.h"
#include "telemetry/update/SelfUpdateView.h"
#include "telemetry/update/InstallerFile.h"
#include "telemetry/update/UpdatePackageVerifier.h"
#include "telemetry/update/UpdatePublisherKey.h"
#include "ui/ShellTest.h"

namespace velmora::testing {
namespace {

// The configuration's links, and which link was asked for.
class FakeConfig final : public IAppConfigService {
 public:
  // The key is noted even when no link is found, so a test sees what was asked for as well as what
  // was answered.
  std::string GetLink(std::string_view key, std::string_view fallback) override {
    asked.emplace_back(key);
    auto found = links.find(std::string(key));
    return found == links.end() ? std::string(fallback) : found->second;
  }
  std::map<std::string, std::string> links;
  std::vector<std::string> asked;
};

// An Ed25519 key pair made for the test.
class KeyPair {
 public:
  // OpenSSL allocates the key itself because key_ is null at the call; the object then owns it
  // until the destructor frees it.
  KeyPair() {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(context);
    EVP_PKEY_keygen(context, &key_);
    EVP_PKEY_CTX_free(context);
  }
  ~KeyPair() { EVP_PKEY_free(key_); }
  std::string PublicBase64() const {
    // A raw Ed25519 public key is 32 bytes. The length goes in as the buffer's size and comes back
    // as the number of bytes written.
    std::uint8_t raw[32];
    std::size_t length = sizeof raw;
    EVP_PKEY_get_raw_public_key(key_, raw, &length);
    return engine::crypto::Base64Encode(engine::crypto::ByteView(raw, length));
  }
  std::string SignBase64(std::span<const std::uint8_t> data) const {
    // An Ed25519 signature is 64 bytes. The digest argument stays null because the scheme does its
    // own hashing, and it signs the whole message in one call, not in pieces.
    std::uint8_t signature[64];
    std::size_t length = sizeof signature;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_);
    EVP_DigestSign(context, signature, &length, data.data(), data.size());
    EVP_MD_CTX_free(context);
    return engine::crypto::Base64Encode(engine::crypto::ByteView(signature, length));
  }
  // The signature file the publisher puts beside an installer.
  std::string SignatureFile(std::string_view installer, std::string_view version) const {
    // The signature covers the version together with the installer's bytes, so neither can be
    // exchanged without breaking it.
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(installer.data()), installer.size());
    nlohmann::json file = {{"version", version},
                           {"signature", SignBase64(UpdatePackageVerifier::SignedMessage(version, bytes))}};
    return file.dump();
  }

 private:
  EVP_PKEY* key_ = nullptr;
};

// 34 bytes long; the size limit test counts from this length. The tests look at the recorded start
// and never run the script.
constexpr std::string_view kInstaller = "#!/bin/sh\necho installing velmora\n";

// Starts from the case that works: version 3.1 is running and a correctly signed 3.2 is on offer.
// Each test then changes the one thing it is about.
class SelfUpdatePresenterTest : public WebTest {
 protected:
  SelfUpdatePresenterTest() {
    engine::Screen::SetSize(1280, 800);
    engine::Application::SetVersionOverride("3.1");
    registry_->Add(ScreenRegistration::RegisterScreenPair<SelfUpdateView, SelfUpdatePresenter>("SelfUpdateView"));
    container_.Bind<ILogService>().FromInstance(log_);
    container_.Bind<IAnalyticsService>().FromInstance(analytics_);
    container_.Bind<ILocalizationService>().FromInstance(localization_);
    container_.Bind<ScreenRegistry>().FromInstance(registry_);
    container_.Bind<IScreenLayoutProvider>().FromInstance(layouts_);
    BindShellServices(container_);
    container_.Bind<IAppConfigService>().FromInstance(config_);
    container_.Bind<engine::IOperatingSystem>().FromInstance(os_);
    config_->links[std::string(SelfUpdatePresenter::kInstallerLinkKey)] = Server().Url("/setup");
    Serve(kInstaller, keys_.SignatureFile(kInstaller, "3.2"));
  }
  // The version override holds for the whole process and would otherwise reach the tests that
  // follow.
  ~SelfUpdatePresenterTest() override { engine::Application::SetVersionOverride(std::nullopt); }

  // The screen as the application builds it: with the test's publisher key,
  // or (withKey false) with the key the build was configured with.
  void SetUp() override { OpenScreen(true); }
  // The key has to be bound before the navigation builds the presenter. It is called from SetUp
  // and not from the constructor, so that a derived fixture can open the screen without the test's
  // key.
  void OpenScreen(bool withKey) {
    if (withKey) container_.Bind<UpdatePublisherKey>().FromInstance(std::make_shared<UpdatePublisherKey>(
        UpdatePublisherKey{keys_.PublicBase64()}));
    Navigation().OpenByName("SelfUpdateView");
    Frames(2);
  }

  // Replaces both replies together, which keeps installer and signature in step unless a test
  // means them to differ.
  void Serve(std::string_view body, std::string_view signature) {
    Server().On("GET", "/setup", ScriptedReply::Text(std::string(body)));
    Server().On("GET", "/setup.sig", ScriptedReply::Text(std::string(signature)));
  }
  INavigationService& Navigation() { return *container_.Resolve<INavigationService>(); }
  NavigationService& History() {
    return static_cast<NavigationService&>(*container_.Resolve<INavigationService>());
  }
  // The front of the history is the screen opened in SetUp. The cast is unchecked, so this and
  // View hold only while the update screen is the one in front.
  SelfUpdatePresenter& Presenter() {
    return static_cast<SelfUpdatePresenter&>(*History().History().front().record.presenter);
  }
  SelfUpdateView& View() { return static_cast<SelfUpdateView&>(*History().History().front().record.view); }
  engine::ui::Label& ErrorLabel() { return *View().DocumentRoot()->Q<engine::ui::Label>(SelfUpdateView::kErrorLabel); }
  // Reads the width set on the element itself, in percent, so no layout has to run: a progress of
  // 0.25 is a width of 25.
  float FillPercent() {
    return View().DocumentRoot()->Q(SelfUpdateView::kProgressFill)->InlineStyleValues().width.value().value;
  }
  // The click starts a task and returns; the result can be checked only after that task is done. A
  // click that starts nothing fails here and is not waited for.
  void ClickUpdateAndWait() {
    View().UpdateClicked.Invoke();
    ASSERT_TRUE(Presenter().RunningUpdate().has_value());
    Await(*Presenter().RunningUpdate());
  }
  bool ErrorShown() { return ErrorLabel().ClassListContains(SelfUpdateView::kErrorVisibleClass); }

  KeyPair keys_;
  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<RecordingAnalytics> analytics_ = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<FakeLocalization> localization_ = std::make_shared<FakeLocalization>();
  std::shared_ptr<InlineLayouts> layouts_ = std::make_shared<InlineLayouts>();
  std::shared_ptr<ScreenRegistry> registry_ = std::make_shared<ScreenRegistry>();
  std::shared_ptr<FakeConfig> config_ = std::make_shared<FakeConfig>();
  std::shared_ptr<RecordingOperatingSystem> os_ = std::make_shared<RecordingOperatingSystem>();
  engine::Container container_;
};

TEST_F(SelfUpdatePresenterTest, AVerifiedInstallerIsWrittenPrivatelyStartedAndTheApplicationQuits) {
  EXPECT_EQ(analytics_->screens, std::vector<std::string>{"SelfUpdateView"});
  ClickUpdateAndWait();
  ASSERT_EQ(os_->startedFiles.size(), 1u);
  const auto& file = os_->startedFiles[0];
  // The file is read back from the path handed to the operating system, so the check covers what
  // was written and not just what was downloaded.
  EXPECT_EQ(engine::files::ReadAllText(file), std::string(kInstaller)) << "the verified bytes are the ones started";
  struct stat folder {};
  ASSERT_EQ(::stat(file.parent_path().c_str(), &folder), 0);
  // Only the owner may read, write or enter the folder, so other accounts on the machine cannot
  // change the file between writing and start.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_TRUE(Engine().IsQuitRequested());
  EXPECT_FLOAT_EQ(View().Progress(), 1.0f);
  EXPECT_FALSE(ErrorShown());
  EXPECT_EQ(config_->asked, std::vector<std::string>{std::string(SelfUpdatePresenter::kInstallerLinkKey)});
  ASSERT_EQ(Server().RequestsTo("/setup").size(), 1u);
  EXPECT_EQ(Server().RequestsTo("/setup.sig").size(), 1u);
}

TEST_F(SelfUpdatePresenterTest, TamperedUnsignedOrOlderDownloadsAreRefusedWithAMessage) {
  localization_->texts["en"][std::string(SelfUpdatePresenter::kRefusedKey)] = "Refused.";
  KeyPair other;
  // A correct signature by the right key for the right version, but over other bytes.
  const std::string signedForOther = keys_.SignatureFile("#!/bin/sh\necho another\n", "3.2");
  // Signed as 3.0, then relabelled 3.2. The number now passes the version check, and the refusal
  // has to come from the signature, which was made over the old one.
  nlohmann::json moved = nlohmann::json::parse(keys_.SignatureFile(kInstaller, "3.0"));
  moved["version"] = "3.2";
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"tampered bytes", [&] { Serve("#!/bin/sh\nrm -rf ~\n", keys_.SignatureFile(kInstaller, "3.2")); }},
      {"no signature", [&] { Server().On("GET", "/setup.sig", ScriptedReply::Status(404)); }},
      {"garbage signature", [&] { Server().On("GET", "/setup.sig", ScriptedReply::Text("not base64 at all")); }},
      {"a signature of other bytes", [&] { Serve(kInstaller, signedForOther); }},
      {"another publisher", [&] { Serve(kInstaller, other.SignatureFile(kInstaller, "3.2")); }},
      {"an older version (a downgrade)", [&] { Serve(kInstaller, keys_.SignatureFile(kInstaller, "3.0.9")); }},
      {"a signed version moved to a newer number", [&] { Serve(kInstaller, moved.dump()); }},
      {"a version that is no number", [&] { Serve(kInstaller, keys_.SignatureFile(kInstaller, "4-beta")); }},
      {"a signature file past its limit",
       [&] {
         // Blanks after a JSON value do not change its meaning, so the file would still parse and
         // verify. At exactly one byte over the limit, its size alone is the reason for the
         // refusal.
         const auto valid = keys_.SignatureFile(kInstaller, "3.2");
         Serve(kInstaller, valid + std::string(SelfUpdatePresenter::kMaxSignatureBytes + 1 - valid.size(), ' '));
       }},
  };
  for (const auto& [label, arrange] : cases) {
    SCOPED_TRACE(label);
    // Every turn starts from a valid pair, so the one change made by arrange explains the refusal.
    // The error class is removed as well, or the message of the turn before would satisfy the
    // check.
    Serve(kInstaller, keys_.SignatureFile(kInstaller, "3.2"));
    ErrorLabel().RemoveFromClassList(SelfUpdateView::kErrorVisibleClass);
    arrange();
    ClickUpdateAndWait();
    // The list is not cleared between turns, so it also shows that no earlier case started a file.
    EXPECT_TRUE(os_->startedFiles.empty());
    EXPECT_FALSE(Engine().IsQuitRequested());
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(ErrorLabel().Text(), "Refused.");
    EXPECT_FALSE(Presenter().IsInstalling()) << "the button works again";
  }
  // The running version itself may be installed again.
  Serve(kInstaller, keys_.SignatureFile(kInstaller, "3.1.0"));
  // 3.1.0 is not older than the running 3.1, and a version is refused only when it is older, as
  // 3.0.9 was above.
  ClickUpdateAndWait();
  EXPECT_EQ(os_->startedFiles.size(), 1u);
}

// The trust root is the build's: a key written into the preferences (or any
// other local file) is no key. This build is configured without one.
class SelfUpdateBuildKeyTest : public SelfUpdatePresenterTest {
 protected:
  // Nothing is bound for the publisher key, so the presenter is left with the key of the build.
  void SetUp() override { OpenScreen(false); }
};

TEST_F(SelfUpdateBuildKeyTest, AKeyInThePreferencesIsIgnoredAndWithoutABuildKeyNothingInstalls) {
  if (!UpdatePublisherKey::BuiltIn().Base64.empty()) GTEST_SKIP() << "this build was configured with a publisher key";
  // This is the very key the served installer is signed with. If the preferences were consulted,
  // the update would verify and start.
  engine::PlayerPrefs::SetString("update.publisher_key", keys_.PublicBase64());
  ClickUpdateAndWait();
  EXPECT_TRUE(os_->startedFiles.empty());
  EXPECT_FALSE(Engine().IsQuitRequested());
  EXPECT_TRUE(ErrorShown());
}

class InstallerFileTest : public EngineTest {};

TEST_F(InstallerFileTest, OnlyAPlainNameIsWrittenAndItLandsInAFreshPrivateFolder) {
  const std::vector<std::uint8_t> bytes = {'#', '!', '\n'};
  // Names that are empty, point to a folder or contain a separator are refused, even where the
  // path would resolve harmlessly, as x/.. does. Each refusal must also give a reason.
  for (const char* name : {"", ".", "..", "../x", "a/b", "/abs/x", "a/", "x/.."}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(InstallerFile::WritePrivate(bytes, name, &error));
    EXPECT_FALSE(error.empty());
  }
  std::set<std::filesystem::path> folders;
  for (int i = 0; i < 2; ++i) {
    std::string error;
    auto file = InstallerFile::WritePrivate(bytes, "velmora-setup", &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->filename(), "velmora-setup");
    // The private folder lies directly in the cache folder: the file's parent is the new folder,
    // and the parent of that is the cache.
    EXPECT_EQ(file->parent_path().parent_path(), engine::Application::TemporaryCachePath());
    struct stat folder {};
    ASSERT_EQ(::stat(file->parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(engine::files::ReadAllText(*file), "#!\n");
    folders.insert(file->parent_path());
  }
  // Both files have the same name, so a shared folder would make the second replace the first; the
  // set would then hold one path.
  EXPECT_EQ(folders.size(), 2u) << "every installer gets a folder of its own";
}

TEST_F(SelfUpdatePresenterTest, FailedOrEmptyDownloadsShowTheErrorText) {
  // A server error and a successful but empty answer are treated alike: both end before the
  // signature is requested.
  for (auto reply : {ScriptedReply::Status(500), ScriptedReply::Text("")}) {
    SCOPED_TRACE(reply.status);
    Server().On("GET", "/setup", reply);
    ErrorLabel().RemoveFromClassList(SelfUpdateView::kErrorVisibleClass);
    ClickUpdateAndWait();
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(ErrorLabel().Text(), SelfUpdatePresenter::kErrorFallback) << "the built-in text without a translation";
    EXPECT_TRUE(os_->startedFiles.empty());
    EXPECT_TRUE(Server().RequestsTo("/setup.sig").empty()) << "nothing to verify";
  }
}

// The installer is held in memory: a larger one is not downloaded past the
// limit; one of exactly the limit is installed.
TEST_F(SelfUpdatePresenterTest, AnInstallerPastTheSizeLimitIsStoppedAndOneAtItInstalls) {
  EXPECT_EQ(SelfUpdatePresenter::kMaxInstallerBytes, 256u * 1024 * 1024);
  // The limit is 33 bytes against an installer of 34, so the download goes over it by a single
  // byte.
  Presenter().SetMaxInstallerBytes(kInstaller.size() - 1);
  ClickUpdateAndWait();
  EXPECT_TRUE(ErrorShown());
  EXPECT_TRUE(os_->startedFiles.empty());
  EXPECT_TRUE(Server().RequestsTo("/setup.sig").empty()) << "nothing to verify";
  ASSERT_EQ(log_->Warnings().size(), 1u);
  EXPECT_NE(log_->Warnings()[0].message.find("larger than " + std::to_string(kInstaller.size() - 1) + " bytes"),
            std::string::npos);

  // The same presenter is used again with the limit at 34 bytes. The installer now fits exactly,
  // and the earlier failure does not stand in the way of another click.
  Presenter().SetMaxInstallerBytes(kInstaller.size());
  ClickUpdateAndWait();
  EXPECT_EQ(os_->startedFiles.size(), 1u);
}

// The signature file lies beside the installer's path; the address's query
// (a channel, a version) goes with it, and a fragment is never sent.
TEST_F(SelfUpdatePresenterTest, TheSignatureIsAskedForBesideTheInstallersPathWithItsQuery) {
  // The suffix goes at the end of the path, before the question mark. In the last case the
  // question mark comes after the hash and so belongs to the fragment, which leaves no query to
  // keep.
  const std::pair<const char*, const char*> cases[] = {
      {"https://x.example/setup", "https://x.example/setup.sig"},
      {"https://x.example/setup.run?v=3.2&os=linux", "https://x.example/setup.run.sig?v=3.2&os=linux"},
      {"https://x.example/setup?v=3#notes", "https://x.example/setup.sig?v=3"},
      {"https://x.example/setup#notes?v=3", "https://x.example/setup.sig"},
  };
  for (auto [installer, signature] : cases) EXPECT_EQ(SelfUpdatePresenter::SignatureUrl(installer), signature);

  // The screen is already open when the link changes, so the link must be read at the click and
  // not when the presenter is built.
  config_->links[std::string(SelfUpdatePresenter::kInstallerLinkKey)] = Server().Url("/setup?channel=beta");
  ClickUpdateAndWait();
  EXPECT_EQ(os_->startedFiles.size(), 1u);
  auto asked = Server().RequestsTo("/setup.sig");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].QueryValue("channel"), "beta");
}

TEST_F(SelfUpdatePresenterTest, ASecondClickDuringTheDownloadDoesNothingAndLaterStillOpensHome) {
  // The delay keeps the first download running while the other two clicks arrive.
  Server().On("GET", "/setup", ScriptedReply::Text(std::string(kInstaller)).WithDelay(std::chrono::milliseconds(300)));
  View().UpdateClicked.Invoke();
  // Kept before the second click, so the wait at the end is for the first download whatever the
  // presenter holds by then.
  auto first = *Presenter().RunningUpdate();
  View().UpdateClicked.Invoke();
  EXPECT_TRUE(Presenter().IsInstalling());
  View().LaterClicked.Invoke();
  // The home screen is not registered in this test: the navigation names what it was asked for.
  ASSERT_EQ(log_->Errors().size(), 1u);
  EXPECT_NE(log_->Errors()[0].message.find("'HomeScreenView'"), std::string::npos);
  // Waiting before counting matters: a second download would have had time to show up among the
  // server's requests.
  Await(first);
  EXPECT_EQ(Server().RequestsTo("/setup").size(), 1u);
}

TEST_F(SelfUpdatePresenterTest, ProgressIsClampedToTheBar) {
  // Values outside 0 to 1 stop at the ends of the bar. NaN compares false with either bound, so it
  // is easily let through by a clamp; here it must give an empty bar.
  const std::pair<float, float> cases[] = {{-0.5f, 0.0f}, {0.25f, 25.0f}, {1.5f, 100.0f}, {NAN, 0.0f}};
  for (auto [value, percent] : cases) {
    View().SetProgress(value);
    EXPECT_FLOAT_EQ(FillPercent(), percent) << value;
  }
}

}  // namespace
}  // namespace velmora::testing
