// A first-time user's journey through the full application against the real
// velmora-backend program on loopback, with nothing else running: the
// server is started as run.sh starts it, the application's addresses are
// pointed at it the same way, and every step goes through the screens as a
// user would take it — typing into fields and clicking buttons — on the
// simulated clock, waiting for the network between frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/IUserStateService.h"
#include "account/RegistrationView.h"
#include "account/SignInView.h"
#include "account/VerificationCodeView.h"
#include "app/logging/FileLogService.h"
#include "backend/IAuthTokenProvider.h"
#include "backend/CountryCodes.h"
#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiEvents.h"
#include "learning/IEntryCatalog.h"
#include "lesson_screen/LessonScreenPresenter.h"
#include "lesson_screen/LessonScreenView.h"
#include "root/FullApplicationScene.h"
#include "sample_backend/server/ClientPreferences.h"
#include "sample_backend/support/BackendProcess.h"
#include "sections/AnnouncementsView.h"
#include "sections/EntryListView.h"
#include "telemetry/AnalyticsEventLog.h"
#include "telemetry/AnalyticsSdkBridge.h"
#include "telemetry/support/SupportReportService.h"
#include "support/TempDir.h"
#include "support/WebTest.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/navigation/NavigationService.h"

namespace velmora {
namespace {

constexpr const char* kEmail = "first.user@example.org";
constexpr const char* kPassword = "firstuser1";

class FirstUserJourneyTest : public testing::WebTest {
 protected:
  FirstUserJourneyTest() : backend_(backendData_.Path()) {
    FileLogService::ResetProcessState();
    // The addresses go into the preferences file of a fresh data folder as
    // run.sh writes them; the runtime started on that folder reads them.
    options_.persistentDataPath = DataDir() / "app";
    std::string error;
    EXPECT_TRUE(sample_backend::ClientPreferences::Point(options_.persistentDataPath / "preferences.json",
                                                         backend_.BaseUrl(), error))
        << error;
    RestartEngine();
    // The region is settled, so the start asks nobody where it is.
    engine::PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, "DE");
  }
  ~FirstUserJourneyTest() override {
    scene_.reset();
    FileLogService::ResetProcessState();
  }

  void Launch() {
    scene_ = FullApplicationScene::Load();
    ASSERT_TRUE(UntilReal(
        [&] {
          auto shown = scene_->ShownScreenName();
          return scene_->Launcher()->Outcome() != LaunchOutcome::Running && !shown.empty() &&
                 shown != "LoadingScreenView";
        },
        30.0))
        << "shown: " << scene_->ShownScreenName();
  }

  template <class T>
  std::shared_ptr<T> Get() {
    return scene_->Container().Resolve<T>();
  }
  const NavigationService::Entry& Top() {
    auto navigation = std::dynamic_pointer_cast<NavigationService>(Get<INavigationService>());
    return navigation->History().back();
  }
  template <class View>
  std::shared_ptr<View> TopView() {
    return std::dynamic_pointer_cast<View>(Top().record.view);
  }
  engine::ui::VisualElement* Root() { return Top().record.view->DocumentRoot().get(); }

  // Runs until the named screen is shown on top.
  void WaitFor(std::string_view name, double realSeconds = 15.0) {
    ASSERT_TRUE(UntilReal([&] { return scene_->ShownScreenName() == name; }, realSeconds))
        << "waiting for " << name << ", shown: " << scene_->ShownScreenName();
  }
  void Click(std::string_view name) {
    auto button = Root()->Q<engine::ui::Button>(name);
    ASSERT_NE(button, nullptr) << name << " on " << scene_->ShownScreenName();
    ASSERT_TRUE(button->EnabledSelf()) << name << " is disabled";
    button->Clicked().Invoke();
    Frames(1);
  }
  // A first start's registration through the screens, from the announcements
  // to the home screen with a session; the code the server sent (it prints
  // it), or nothing when a step failed.
  std::string RegisterThroughTheScreens() {
    WaitFor("AnnouncementsView");
    if (auto announcements = TopView<sections::AnnouncementsView>()) announcements->Close.Invoke();
    WaitFor("RegistrationView");
    Type(RegistrationView::Names::NameField, "First User");
    Type(RegistrationView::Names::EmailField, kEmail);
    Type(RegistrationView::Names::PasswordField, kPassword);
    Click(RegistrationView::Names::SubmitButton);
    WaitFor("VerificationCodeView");
    std::string code;
    EXPECT_TRUE(UntilReal([&] { return !(code = backend_.LastCode(kEmail)).empty(); }, 10.0)) << backend_.Log();
    auto codeView = TopView<VerificationCodeView>();
    if (!codeView || code.empty()) return {};
    codeView->TypeCode(code);
    WaitFor("HomeScreenView");
    return code;
  }

  // The section bar's items are plain elements that answer clicks.
  void ClickSection(std::string_view item) {
    auto element = Root()->Q(item);
    ASSERT_NE(element, nullptr) << item << " on " << scene_->ShownScreenName();
    element->SendEvent(*std::make_unique<engine::ui::ClickEvent>());
    Frames(1);
  }
  void Type(std::string_view field, const std::string& text) {
    auto input = Root()->Q<engine::ui::TextField>(field);
    ASSERT_NE(input, nullptr) << field << " on " << scene_->ShownScreenName();
    input->SetValue(text);
    Frames(1);
  }

  testing::TempDir backendData_{"velmora-journey-backend"};
  testing::BackendProcess backend_;
  std::unique_ptr<FullApplicationScene> scene_;
};

TEST_F(FirstUserJourneyTest, AFirstTimeUserRegistersConfirmsTheCodeIsSignedInAndOpensALessonFromTheCatalogue) {
  Launch();
  ASSERT_EQ(scene_->Launcher()->Outcome(), LaunchOutcome::Started) << "the start reached the local server";
  // The first start shows the announcements of the server's configuration
  // once; closing them leads a new user to the registration form, and the
  // code the server sent (read from its log) confirms it.
  ASSERT_FALSE(RegisterThroughTheScreens().empty());
  auto account = Get<IUserStateService>()->GetState().Account;
  ASSERT_TRUE(account) << "signed in after the code";

  // A lesson from the catalogue: searched for by its title and opened.
  auto entries = Get<learning::IEntryCatalog>();
  learning::CatalogEntryPtr lesson;
  for (const auto& entry : entries->Entries()) {
    if (entry->IsEnabled() && !entry->Body.empty() && !entry->Title.empty()) {
      lesson = entry;
      break;
    }
  }
  ASSERT_NE(lesson, nullptr) << "the server's catalogue has a lesson";
  ClickSection(SectionNavBar::CatalogueItem);
  WaitFor("EntryListView");
  Type(sections::EntryListView::Names::SearchField, lesson->Title);
  auto list = TopView<sections::EntryListView>();
  ASSERT_TRUE(UntilReal([&] { return list->RowsById().count(lesson->Id) > 0; }, 5.0)) << lesson->Title;
  // The row would open the lesson through the loading screen, which first
  // loads the lesson's model parts; the full application carries no model
  // content, so the lesson screen is opened as the loading screen opens it.
  Get<INavigationService>()->OpenByName("LessonScreenView", {lesson->Id});
  WaitFor("LessonScreenView", 30.0);
  auto lessonScreen = std::dynamic_pointer_cast<LessonScreenPresenter>(Top().record.presenter);
  ASSERT_NE(lessonScreen, nullptr);
  ASSERT_TRUE(UntilReal([&] { return lessonScreen->CurrentItem() != nullptr; }, 15.0));
  EXPECT_EQ(lessonScreen->CurrentItem()->Id, lesson->Id);
  EXPECT_EQ(Root()->Q<engine::ui::TextElement>(LessonScreenView::kTitleLabel)->Text(), lesson->Title);
  EXPECT_TRUE(Get<IUserStateService>()->GetState().Account) << "the session outlives the screens";
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Whether the code stands in the text as a number of its own: not a piece of
// a longer number or word, of a time ("09:12:34.567"), a date or a line
// number ("(Loader.Load:1234)").
bool HoldsCode(const std::string& text, const std::string& code) {
  auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  for (auto at = text.find(code); at != std::string::npos; at = text.find(code, at + 1)) {
    const char before = at == 0 ? ' ' : text[at - 1];
    const char after = at + code.size() >= text.size() ? ' ' : text[at + code.size()];
    if (alnum(before) || alnum(after)) continue;
    if (before == ':' || before == '.' || before == '-' || after == ':' || after == '-') continue;
    return true;
  }
  return false;
}

TEST_F(FirstUserJourneyTest, NothingPrivateReachesTheLogTheSupportReportOrTheAnalytics) {
  // Everything is logged, as while the backend asks for a device's log: the
  // support service switches the full log off whenever the user state
  // carries no such request, so it is switched on again at once.
  FileLogService::SetFileLoggingEnabled(true);
  auto fullLog = Engine().AddFrameHook(engine::FramePhase::Input, [] { FileLogService::SetFileLoggingEnabled(true); });
  Launch();
  ASSERT_EQ(scene_->Launcher()->Outcome(), LaunchOutcome::Started);
  Get<IUserStateService>()->StateChanged().Add([](const UserState&) { FileLogService::SetFileLoggingEnabled(true); });
  const std::string code = RegisterThroughTheScreens();
  ASSERT_FALSE(code.empty());
  auto tokens = Get<IAuthTokenProvider>();
  auto access = tokens->GetAccessTokenAsync();
  ASSERT_TRUE(UntilReal([&] { return access.IsCompleted(); }, 10.0));
  const std::string accessToken = access.Result();
  const std::string refreshToken = tokens->GetRefreshToken();
  ASSERT_FALSE(accessToken.empty());
  ASSERT_FALSE(refreshToken.empty());

  // A user's report to the server, the full report a log request sends,
  // and the analytics uploaded to the server.
  auto support = Get<SupportReportService>();
  support->SendUserReport();
  ASSERT_TRUE(support->LastUserReport());
  auto userReport = *support->LastUserReport();
  ASSERT_TRUE(UntilReal([&] { return userReport.IsCompleted(); }, 20.0));
  ASSERT_TRUE(support->Identity());
  auto fullReport = SupportReportService::BuildSupportReport(*support->Identity());
  AnalyticsSdkBridge::FlushEvents();
  std::vector<std::filesystem::path> serverFiles;
  ASSERT_TRUE(UntilReal(
      [&] {
        serverFiles.clear();
        for (const auto& item : std::filesystem::recursive_directory_iterator(backendData_.Path())) {
          const auto path = item.path().string();
          const bool kept = path.find("/support/") != std::string::npos || path.find("/analytics/") != std::string::npos;
          if (item.is_regular_file() && kept) serverFiles.push_back(item.path());
        }
        return serverFiles.size() >= 2;
      },
      20.0))
      << "the server kept the report and the events";
  AnalyticsEventLog::WriteCollected();
  Engine().RemoveFrameHook(engine::FramePhase::Input, fullLog);

  std::vector<std::pair<std::string, std::string>> texts = {
      {"the log file", engine::files::ReadAllText(FileLogService::GetLogFilePath()).value_or("")},
      {"the full support report", std::string(fullReport.begin(), fullReport.end())},
      {"the analytics file", engine::files::ReadAllText(AnalyticsEventLog::FilePath()).value_or("")},
      {"the older analytics file", engine::files::ReadAllText(AnalyticsEventLog::RotatedFilePath()).value_or("")},
  };
  for (const auto& file : serverFiles) texts.emplace_back(file.string(), engine::files::ReadAllText(file).value_or(""));
  ASSERT_NE(texts[0].second.find("HTTP 200"), std::string::npos) << "the log holds the run's requests";
  ASSERT_NE(texts[2].second.find("\"call\":\"event\""), std::string::npos);
  const std::pair<const char*, std::string> secrets[] = {
      {"e-mail address", kEmail},          {"escaped e-mail address", "first.user%40example.org"},
      {"password", kPassword},             {"access token", accessToken},
      {"refresh token", refreshToken},
  };
  for (const auto& [where, text] : texts) {
    SCOPED_TRACE(where);
    for (const auto& [what, secret] : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << what;
    EXPECT_FALSE(HoldsCode(text, code)) << "the confirmation code " << code;
  }
}

}  // namespace
}  // namespace velmora
