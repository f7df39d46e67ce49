// The account road through the full application in a real window, against
// the real velmora-backend program on loopback: a new user registers (no
// dialog on the way), confirms the code, finds the name and the e-mail on the
// profile, signs out, resets the password with the code the server printed,
// signs in with the new password and, after a restart, is still signed in
// with the profile shown; in English and in Russian. And a staff account
// reaches the voice-over tool and approves one clip. Everything goes through
// the screens as a user would take it, on the simulated clock, waiting for
// the network between frames; the frames drawn are looked at.
#include <gtest/gtest.h>

#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "account/NewPasswordView.h"
#include "account/PasswordChangedView.h"
#include "account/PasswordResetRequestView.h"
#include "account/ProfileView.h"
#include "account/RegistrationView.h"
#include "account/SignInView.h"
#include "account/VerificationCodeView.h"
#include "app/logging/FileLogService.h"
#include "backend/AccountBodies.h"
#include "backend/BackendAddresses.h"
#include "backend/BackendRoutes.h"
#include "backend/CountryCodes.h"
#include "backend/IUserStateService.h"
#include "engine/core/Json.h"
#include "engine/core/PreferencesStore.h"
#include "engine/desktop/DesktopTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiEvents.h"
#include "home/HomeScreenView.h"
#include "root/FullApplicationScene.h"
#include "sample_backend/server/ServerPaths.h"
#include "sample_backend/support/BackendProcess.h"
#include "sections/AnnouncementsView.h"
#include "sections/StoriesView.h"
#include "support/TempDir.h"
#include "support/WebTest.h"
#include "telemetry/AnalyticsEventLog.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/navigation/NavigationService.h"
#include "ui/status/IStatusPanel.h"
#include "voice_over/VoiceOverToolView.h"

namespace velmora {
namespace {

namespace ui = engine::ui;

class AccountJourneyWindowTest : public testing::DesktopTest {
 protected:
  // The length of a simulated frame where the test only lets time pass:
  // every frame is drawn at the window's size, so fewer of them are quicker.
  static constexpr double kLongFrame = 0.25;

  void SetUp() override {
    SetUpSized(1280, 800);
    if (IsSkipped() || HasFatalFailure()) return;
    FileLogService::ResetProcessState();
    backend_ = std::make_unique<testing::BackendProcess>(backendData_.Path());
    PointAtTheBackend();
  }
  void TearDown() override {
    app_.reset();
    FileLogService::ResetProcessState();
    DesktopTest::TearDown();
  }

  // As run.sh points the application at the server, and a settled region.
  void PointAtTheBackend() {
    const auto base = backend_->BaseUrl();
    engine::PlayerPrefs::SetString(BackendAddresses::kPrimaryBaseUrlKey, base);
    engine::PlayerPrefs::SetString(BackendAddresses::kSecondaryBaseUrlKey, base);
    engine::PlayerPrefs::SetString(BackendAddresses::kBannerUrlKey, base + std::string(routes::kBannerPath));
    engine::PlayerPrefs::SetString(BackendAddresses::kBannerEventUrlKey, base + std::string(routes::kBannerEventPath));
    for (auto key : BackendAddresses::kLookupUrlKeys) engine::PlayerPrefs::SetString(key, base + std::string(sample_backend::paths::kCountryLookupPath));
    engine::PlayerPrefs::DeleteKey(AnalyticsEventLog::kUploadUrlKey);
    engine::PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, "DE");
    engine::PlayerPrefs::Save();
  }

  bool UntilReal(const std::function<bool()>& predicate, double realSeconds = 15.0) {
    return testing::RunFramesUntil(Engine(), predicate, realSeconds);
  }
  void Launch() {
    app_ = FullApplicationScene::Load();
    ASSERT_TRUE(UntilReal(
        [&] {
          auto shown = app_->ShownScreenName();
          return app_->Launcher()->Outcome() != LaunchOutcome::Running && !shown.empty() &&
                 shown != "LoadingScreenView";
        },
        30.0))
        << "shown: " << app_->ShownScreenName();
  }
  // The application quits and starts again on the same data folder.
  void Restart() {
    app_.reset();
    RestartEngine();
    Open(Sized());
    PointAtTheBackend();
    Launch();
  }
  static engine::DesktopOptions Sized() {
    auto options = Options();
    options.width = 1280;
    options.height = 800;
    return options;
  }

  template <class T>
  std::shared_ptr<T> Get() {
    return app_->Container().Resolve<T>();
  }
  const NavigationService::Entry& Top() {
    auto navigation = std::dynamic_pointer_cast<NavigationService>(Get<INavigationService>());
    return navigation->History().back();
  }
  template <class View>
  std::shared_ptr<View> TopView() {
    return std::dynamic_pointer_cast<View>(Top().record.view);
  }
  ui::VisualElement* Root() { return Top().record.view->DocumentRoot().get(); }

  void WaitFor(std::string_view name, double realSeconds = 15.0) {
    ASSERT_TRUE(UntilReal([&] { return app_->ShownScreenName() == name; }, realSeconds))
        << "waiting for " << name << ", shown: " << app_->ShownScreenName();
  }
  // No notice or dialog covers the screen.
  void ExpectNoDialog(std::string_view where) {
    EXPECT_FALSE(Get<IStatusPanel>()->TryHidePanel()) << "a dialog was shown " << where;
  }
  void Click(std::string_view name) {
    auto button = Root()->Q<ui::Button>(name);
    ASSERT_NE(button, nullptr) << name << " on " << app_->ShownScreenName();
    ASSERT_TRUE(button->EnabledInHierarchy()) << name << " is disabled on " << app_->ShownScreenName();
    button->Clicked().Invoke();
    Frames(1);
  }
  // The configuration's announcements and stories come once over the first
  // screens; the user closes them.
  void CloseTheCards() {
    for (int i = 0; i < 4; ++i) {
      const auto shown = app_->ShownScreenName();
      if (shown == "AnnouncementsView") {
        TopView<sections::AnnouncementsView>()->Close.Invoke();
      } else if (shown == "StoriesView") {
        TopView<sections::StoriesView>()->Close.Invoke();
      } else {
        return;
      }
      Frames(2);
    }
  }
  void ClickSection(std::string_view item) {
    CloseTheCards();
    auto element = Root()->Q(item);
    ASSERT_NE(element, nullptr) << item << " on " << app_->ShownScreenName();
    element->SendEvent(*std::make_unique<ui::ClickEvent>());
    Frames(1);
  }
  void Type(std::string_view field, const std::string& text) {
    auto input = Root()->Q<ui::TextField>(field);
    ASSERT_NE(input, nullptr) << field << " on " << app_->ShownScreenName();
    input->SetValue(text);
    Frames(1);
  }
  std::string TextOf(std::string_view name) {
    auto element = Root()->Q<ui::TextElement>(name);
    return element ? element->Text() : "<missing " + std::string(name) + ">";
  }
  // A new code the server printed for the address (not `previous`).
  std::string NextCode(const std::string& email, const std::string& previous = {}) {
    std::string code;
    EXPECT_TRUE(UntilReal([&] { return (code = backend_->LastCode(email)) != previous && !code.empty(); }, 10.0))
        << backend_->Log();
    return code;
  }
  void EnterCode(const std::string& code) {
    ASSERT_NE(TopView<VerificationCodeView>(), nullptr) << app_->ShownScreenName();
    TopView<VerificationCodeView>()->TypeCode(code);
    Frames(1);
  }

  // Opens the profile from the section bar and waits until it shows the
  // account; the frame drawn then, checked for the name and the e-mail.
  void ExpectProfileOf(const std::string& name, const std::string& email, const std::string& shot) {
    ClickSection(SectionNavBar::ProfileItem);
    WaitFor("ProfileView");
    ASSERT_TRUE(UntilReal([&] { return TextOf(ProfileView::Names::HeaderName) == name; }, 10.0))
        << "shown: " << TextOf(ProfileView::Names::HeaderName);
    EXPECT_EQ(TextOf(ProfileView::Names::HeaderEmail), email);
    EXPECT_EQ(TextOf(ProfileView::Names::EmailValue), email);
    // The loading overlay of the profile's refresh stays up for 3 s at least:
    // waited out in a few long frames, since only the frame after it is looked at.
    Engine().AdvanceSeconds(3.5, kLongFrame);
    auto frame = testing::WindowSession::Capture(shot);
    ASSERT_NE(frame, nullptr);
    for (auto label : {ProfileView::Names::HeaderName, ProfileView::Names::HeaderEmail, ProfileView::Names::NameValue}) {
      EXPECT_GT(InkIn(*frame, *Root(), label), 20) << label << " is drawn";
    }
  }
  void SignOutFromTheProfile() {
    Click(ProfileView::Names::SignOutButton);
    WaitFor("SignInView");
    EXPECT_FALSE(Get<IUserStateService>()->GetState().Account);
  }
  void SignIn(const std::string& email, const std::string& password) {
    Type(SignInView::Names::EmailField, email);
    Type(SignInView::Names::PasswordField, password);
    Click(SignInView::Names::SubmitButton);
    WaitFor("HomeScreenView");
    ExpectNoDialog("after the sign-in");
  }

  // The account road of one language.
  void Journey(const std::string& language, const std::string& name, const std::string& email) {
    const std::string password = "journey-" + language + "-1";
    const std::string newPassword = "journey-" + language + "-2";
    Launch();
    ASSERT_EQ(app_->Launcher()->Outcome(), LaunchOutcome::Started);
    Get<ILocalizationService>()->SetLanguage(language);
    Frames(2);
    // The first start's announcements lead a new user to the registration form.
    CloseTheCards();
    if (app_->ShownScreenName() != "RegistrationView") Get<INavigationService>()->OpenByName("RegistrationView", {});
    WaitFor("RegistrationView");

    Type(RegistrationView::Names::NameField, name);
    Type(RegistrationView::Names::EmailField, email);
    Type(RegistrationView::Names::PasswordField, password);
    Click(RegistrationView::Names::SubmitButton);
    WaitFor("VerificationCodeView");
    ExpectNoDialog("on the way to the code");
    const auto registrationCode = NextCode(email);
    EnterCode(registrationCode);
    WaitFor("HomeScreenView");
    ExpectNoDialog("after the code");
    ExpectProfileOf(name, email, "account-profile-" + language);

    // The password is forgotten: reset with the code from the server.
    SignOutFromTheProfile();
    Click(SignInView::Names::ForgotButton);
    WaitFor("PasswordResetRequestView");
    Type(PasswordResetRequestView::Names::EmailField, email);
    Click(PasswordResetRequestView::Names::SendButton);
    WaitFor("VerificationCodeView");
    ExpectNoDialog("after the reset request");
    EnterCode(NextCode(email, registrationCode));
    WaitFor("NewPasswordView");
    Type(NewPasswordView::Names::PasswordField, newPassword);
    Type(NewPasswordView::Names::RepeatField, newPassword);
    Click(NewPasswordView::Names::SaveButton);
    WaitFor("PasswordChangedView");
    Click(PasswordChangedView::Names::ContinueButton);
    WaitFor("HomeScreenView");

    // Signed out once more, the new password signs in; the old one no more.
    ClickSection(SectionNavBar::ProfileItem);
    WaitFor("ProfileView");
    SignOutFromTheProfile();
    Type(SignInView::Names::EmailField, email);
    Type(SignInView::Names::PasswordField, password);
    Click(SignInView::Names::SubmitButton);
    ASSERT_TRUE(UntilReal([&] { return !TextOf(SignInView::Names::ErrorLabel).empty(); }, 10.0));
    EXPECT_EQ(app_->ShownScreenName(), "SignInView");
    Get<IStatusPanel>()->TryHidePanel();
    SignIn(email, newPassword);

    // A restart keeps the session and the profile.
    Restart();
    ASSERT_TRUE(Get<IUserStateService>()->GetState().Account) << "signed in after the restart";
    Get<ILocalizationService>()->SetLanguage(language);
    Frames(2);
    ExpectProfileOf(name, email, "account-profile-restarted-" + language);
  }

  testing::TempDir backendData_{"velmora-account-journey"};
  std::unique_ptr<testing::BackendProcess> backend_;
  std::unique_ptr<FullApplicationScene> app_;
};

TEST_F(AccountJourneyWindowTest, RegisterResetThePasswordAndKeepTheSessionInEnglish) {
  Journey("en", "Ada Lovelace", "ada.journey@example.org");
}

TEST_F(AccountJourneyWindowTest, RegisterResetThePasswordAndKeepTheSessionInRussian) {
  Journey("ru", "Ада Лавлейс", "ada.ru.journey@example.org");
}

TEST_F(AccountJourneyWindowTest, SignedOutTheProfilesSignInLeadsBackHomeAndHasTheSectionBar) {
  Launch();
  CloseTheCards();
  Get<INavigationService>()->ResetAndOpen<HomeScreenView>();
  WaitFor("HomeScreenView");
  ClickSection(SectionNavBar::ProfileItem);
  WaitFor("SignInView", 20.0);
  auto navigation = std::dynamic_pointer_cast<NavigationService>(Get<INavigationService>());
  for (const auto& entry : navigation->History()) {
    EXPECT_NE(entry.record.registration->Name(), "ProfileView") << "the profile left the history";
  }
  Engine().AdvanceSeconds(3.5, kLongFrame);
  auto frame = testing::WindowSession::Capture("account-sign-in-from-profile");
  ASSERT_NE(frame, nullptr);
  EXPECT_GT(InkIn(*frame, *Root(), SectionNavBar::HomeItem), 20) << "the section bar is drawn";
  EXPECT_EQ(Root()->Q(SignInView::Names::BrowserButton)->GetComputedStyle().display, ui::DisplayStyle::Flex);
  EXPECT_EQ(Root()->Q(SignInView::Names::PkceButton)->GetComputedStyle().display, ui::DisplayStyle::None);
  // Back leaves the account screens for the screen before the profile.
  Click(SignInView::Names::BackButton);
  WaitFor("HomeScreenView");
  Engine().AdvanceSeconds(4.0, kLongFrame);
  EXPECT_EQ(app_->ShownScreenName(), "HomeScreenView") << "the profile did not open the sign-in again";
  // From the registration too, the section bar leads home.
  ClickSection(SectionNavBar::ProfileItem);
  WaitFor("SignInView", 20.0);
  Click(SignInView::Names::RegisterButton);
  WaitFor("RegistrationView");
  ClickSection(SectionNavBar::HomeItem);
  WaitFor("HomeScreenView");
}

TEST_F(AccountJourneyWindowTest, FiveWrongCodesSayTheCodeIsUsedUpAndANewOneGoesThroughInRussian) {
  const std::string email = "five.codes@example.org";
  Launch();
  Get<ILocalizationService>()->SetLanguage("ru");
  Frames(2);
  CloseTheCards();
  Get<INavigationService>()->OpenByName("RegistrationView", {});
  WaitFor("RegistrationView");
  Type(RegistrationView::Names::NameField, "Пять Кодов");
  Type(RegistrationView::Names::EmailField, " " + email + " ");
  Type(RegistrationView::Names::PasswordField, "five-codes-1");
  Click(RegistrationView::Names::SubmitButton);
  WaitFor("VerificationCodeView");
  const auto code = NextCode(email);
  // Four wrong codes are only wrong; the fifth uses the code up.
  int typed = 0;
  for (int wrong = 0; typed < 5; ++wrong) {
    char text[8];
    std::snprintf(text, sizeof text, "%04d", wrong);
    if (code == text) continue;
    EnterCode("");
    EnterCode(text);
    ++typed;
    ASSERT_TRUE(UntilReal([&] { return !TextOf(VerificationCodeView::Names::ErrorLabel).empty(); }, 10.0));
    if (typed < 5) {
      EXPECT_EQ(TextOf(VerificationCodeView::Names::ErrorLabel), "Код неверный. Проверьте его и попробуйте ещё раз.");
      Get<IStatusPanel>()->TryHidePanel();
      TopView<VerificationCodeView>()->ShowError({});
    }
  }
  EXPECT_EQ(TextOf(VerificationCodeView::Names::ErrorLabel),
            "Слишком много неверных попыток: этот код больше не действует. Запросите новый код.");
  ExpectNoDialog("after the code was used up");
  auto resend = Root()->Q<ui::Button>(VerificationCodeView::Names::ResendButton);
  EXPECT_TRUE(resend->EnabledInHierarchy()) << "the resend is ready";
  Engine().AdvanceSeconds(3.5, kLongFrame);
  auto frame = testing::WindowSession::Capture("account-code-used-up-ru");
  ASSERT_NE(frame, nullptr);
  EXPECT_GT(InkIn(*frame, *Root(), VerificationCodeView::Names::ErrorLabel), 20);
  // A new code confirms the registration.
  Click(VerificationCodeView::Names::ResendButton);
  const auto fresh = NextCode(email, code);
  EnterCode("");
  EnterCode(fresh);
  WaitFor("HomeScreenView");
  ExpectNoDialog("after the new code");
}

TEST_F(AccountJourneyWindowTest, AStaffAccountReachesTheVoiceOverToolAndApprovesOneClip) {
  // The account, made on the server as any registration would make it, then made staff.
  const std::string email = "voice@example.org", password = "voice-over-1";
  httplib::Client server("127.0.0.1", backend_->Port());
  auto post = [&](std::string_view path, const auto& body) {
    auto answer = server.Post(std::string(path), engine::json::Dump(engine::json::ToJson(body)), "application/json");
    return answer ? answer->status : 0;
  };
  ASSERT_EQ(post(routes::kRegistrationCodePath, CodeRequestBody{email, "en"}), 200);
  const auto code = NextCode(email);
  ASSERT_EQ(post(routes::kRegisterWithCodePath, RegistrationWithCodeBody{email, password, "Voice", code, "d", "s", "1"}),
            200);
  std::string output;
  ASSERT_EQ(testing::BackendProcess::RunCommand({"--data-dir", backendData_.Path().string(), "--make-staff", email},
                                                output),
            0)
      << output;

  Launch();
  CloseTheCards();
  Get<INavigationService>()->OpenByName("SignInView", {});
  WaitFor("SignInView");
  SignIn(email, password);
  ClickSection(SectionNavBar::ProfileItem);
  WaitFor("ProfileView");
  ASSERT_TRUE(UntilReal([&] { return TextOf(ProfileView::Names::HeaderName) == "Voice"; }, 10.0));
  auto row = Root()->Q(ProfileView::Names::VoiceOverButton);
  ASSERT_NE(row, nullptr);
  EXPECT_NE(row->GetComputedStyle().display, ui::DisplayStyle::None) << "the staff's row";
  Click(ProfileView::Names::VoiceOverButton);
  WaitFor("VoiceOverToolView");

  using Names = VoiceOverToolView::Names;
  ASSERT_TRUE(UntilReal([&] { return TextOf(Names::Summary).find("of 49") != std::string::npos; }, 15.0))
      << TextOf(Names::Summary) << " / " << TextOf(Names::Message);
  ASSERT_TRUE(UntilReal([&] { return Root()->Q<ui::Button>(Names::Generate)->EnabledInHierarchy(); }, 10.0))
      << TextOf(Names::Service);
  const auto key = TextOf(Names::Key);
  Click(Names::Generate);
  ASSERT_TRUE(UntilReal([&] { return Root()->Q<ui::Button>(Names::Approve)->EnabledInHierarchy() &&
                                     TextOf(Names::Message).find("Playing") != std::string::npos; },
                        20.0))
      << TextOf(Names::Message);
  Click(Names::Approve);
  ASSERT_TRUE(UntilReal([&] { return TextOf(Names::Summary).starts_with("Approved 1 of 49"); }, 15.0))
      << TextOf(Names::Summary) << " / " << TextOf(Names::Message);
  EXPECT_NE(TextOf(Names::Key), key) << "the next item is selected";
  Engine().AdvanceSeconds(3.5, kLongFrame);
  auto frame = testing::WindowSession::Capture("account-voice-over-approved");
  ASSERT_NE(frame, nullptr);
  EXPECT_GT(InkIn(*frame, *Root(), Names::Summary), 20);
  EXPECT_GT(InkIn(*frame, *Root(), Names::Item), 20) << "the item list shows the next item";
}

}  // namespace
}  // namespace velmora
