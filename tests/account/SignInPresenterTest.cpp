// The sign-in screen in the application's shell over a scripted account
// facade: where each outcome leads and which message it shows.
#include <gtest/gtest.h>

#include "account/AccountScreens.h"
#include "account/SignInPresenter.h"
#include "account/support/AccountFakes.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Application.h"
#include "main_viewer/support/ViewerViewTest.h"

namespace velmora::testing {
namespace {

// Stand-ins for the screens the sign-in leads to, under their names.
class HomeScreenView : public ScreenView {};
class RegistrationView : public ScreenView {};
class StoriesView : public ScreenView {};
class PasswordResetRequestView : public ScreenView {};

class SignInPresenterTest : public ViewerShellTest {
 protected:
  SignInPresenterTest() {
    container_.Bind<IAccountFacade>().FromInstance(account_);
    container_.Bind<IUserStateService>().FromInstance(userState_);
    container_.Bind<ILoadingOverlay>().FromInstance(overlay_);
    container_.Bind<ISupportService>().FromInstance(support_);
    container_.Bind<IStoriesGate>().FromInstance(stories_);
    registry_->Add(ScreenRegistration::RegisterScreenPair<SignInView, SignInPresenter>("SignInView"));
    registry_->Add(ScreenRegistration::RegisterScreenPair<HomeScreenView, PresenterOf<HomeScreenView>>("stand-in"));
    registry_->Add(
        ScreenRegistration::RegisterScreenPair<RegistrationView, PresenterOf<RegistrationView>>("stand-in"));
    registry_->Add(ScreenRegistration::RegisterScreenPair<StoriesView, PresenterOf<StoriesView>>("stand-in"));
    registry_->Add(ScreenRegistration::RegisterScreenPair<PasswordResetRequestView, PresenterOf<PasswordResetRequestView>>("stand-in"));
    layouts_->layouts["stand-in"] = std::string(kTestLayout);
    for (auto [key, text] : {std::pair{routes::keywords::kInvalidCredentialsKey, "wrong password"},
                             std::pair{routes::keywords::kEmailNotConfirmedKey, "confirm first"}}) {
      localization_->texts["en"][std::string(key)] = text;
    }
    localization_->texts["en"]["account.error.connection"] = "no server";
    localization_->texts["en"]["account.error.no_connection"] = "offline";
    localization_->texts["en"]["account.signin.failed"] = "account.signin.failed";  // the key itself
  }
  ~SignInPresenterTest() override { engine::Application::SetInternetReachabilityOverride(std::nullopt); }

  void OpenSignIn() {
    Navigation().Open<SignInView>();
    auto& top = History().History().back().record;
    signIn_ = std::static_pointer_cast<SignInView>(top.view);
    presenter_ = std::static_pointer_cast<SignInPresenter>(top.presenter);
    Frames(3);
  }
  std::vector<std::string> Screens() {
    std::vector<std::string> names;
    for (const auto& entry : History().History()) names.push_back(entry.record.registration->Name());
    return names;
  }
  void Submit(std::string email = "ada@example.org", std::string password = "pw") {
    signIn_->EmailSignInSubmitted.Invoke(email, password);
    Frames(3);
  }

  std::shared_ptr<FakeAccountFacade> account_ = std::make_shared<FakeAccountFacade>();
  std::shared_ptr<FakeUserState> userState_ = std::make_shared<FakeUserState>();
  std::shared_ptr<CountingOverlay> overlay_ = std::make_shared<CountingOverlay>();
  std::shared_ptr<CountingSupport> support_ = std::make_shared<CountingSupport>();
  std::shared_ptr<FixedStoriesGate> stories_ = std::make_shared<FixedStoriesGate>();
  std::shared_ptr<SignInView> signIn_;
  std::shared_ptr<SignInPresenter> presenter_;
};

TEST_F(SignInPresenterTest, RefusedEmailSignInsShowTheTextOfTheirKind) {
  OpenSignIn();
  struct Case {
    SignInFailureKind kind;
    const char* text;
  };
  for (const Case& c : {Case{SignInFailureKind::ErrorCodeB, "wrong password"},
                        Case{SignInFailureKind::Failed, "wrong password"},
                        Case{SignInFailureKind::ErrorCodeA, "confirm first"},
                        // The localization gives the key itself: the built-in text shows.
                        Case{SignInFailureKind::Exception, "Could not sign in. Please try again."}}) {
    account_->results.push_back(SignInResult(false, c.kind));
    Submit(" ada@example.org ", " pw ");
    EXPECT_EQ(signIn_->ErrorText(), c.text);
  }
  EXPECT_EQ(account_->emails.front(), (std::pair<std::string, std::string>{"ada@example.org", " pw "}));
  EXPECT_EQ(overlay_->holders, 0) << "every handler released the overlay";
  EXPECT_EQ(overlay_->texts.size(), 4u);
  EXPECT_EQ(Screens(), (std::vector<std::string>{"SignInView"}));
}

TEST_F(SignInPresenterTest, AnEscapedFailureIsReadByItsWordsOnlineAndAsNoConnectionOffline) {
  OpenSignIn();
  account_->failure = "SSL handshake failed";
  Submit();
  EXPECT_EQ(signIn_->ErrorText(), "no server");
  engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
  account_->failure = "SSL handshake failed";
  Submit();
  EXPECT_EQ(signIn_->ErrorText(), "offline");
  EXPECT_EQ(log_->Errors().size(), 2u);
  EXPECT_EQ(overlay_->holders, 0);
}

TEST_F(SignInPresenterTest, ARefusedBrowserSignInOpensRegistrationAndARefusedPkceOneStays) {
  OpenSignIn();
  signIn_->BrowserSignInClicked.Invoke();
  Frames(3);
  EXPECT_EQ(Screens(), (std::vector<std::string>{"SignInView", "RegistrationView"}));
  EXPECT_FALSE(signIn_->ErrorText().empty());
  Navigation().NavigateBack();
  Frames(3);
  signIn_->PkceSignInClicked.Invoke();
  Frames(3);
  EXPECT_EQ(Screens(), (std::vector<std::string>{"SignInView"}));
  EXPECT_FALSE(signIn_->ErrorText().empty());
  EXPECT_EQ(log_->Warnings().size(), 1u);
  EXPECT_NE(log_->Warnings()[0].message.find("Failed"), std::string::npos);
}

TEST_F(SignInPresenterTest, ASuccessClearsTheHistoryForHomeAndStoriesFollowOnlyWhenUnseen) {
  Navigation().Open<PasswordResetRequestView>();
  OpenSignIn();
  account_->results.push_back(SignInResult(true, SignInFailureKind::None));
  Submit();
  EXPECT_EQ(Screens(), (std::vector<std::string>{"HomeScreenView"}));

  OpenSignIn();
  stories_->unseen = true;
  account_->results.push_back(SignInResult(true, SignInFailureKind::None));
  signIn_->PkceSignInClicked.Invoke();
  Frames(3);
  EXPECT_EQ(Screens(), (std::vector<std::string>{"HomeScreenView", "StoriesView"}));
  EXPECT_EQ(overlay_->holders, 0);
}

TEST_F(SignInPresenterTest, ASignedInUserGoesHomeWithoutSigningInAgain) {
  userState_->state = FakeUserState::SignedIn("ada@example.org");
  Navigation().Open<SignInView>();
  Frames(3);
  EXPECT_EQ(Screens(), (std::vector<std::string>{"HomeScreenView"}));
  EXPECT_EQ(account_->browser + account_->pkce + static_cast<int>(account_->emails.size()), 0);
}

TEST_F(SignInPresenterTest, TheOtherButtonsLeadToTheirScreens) {
  OpenSignIn();
  signIn_->ForgotPasswordClicked.Invoke();
  Frames(2);
  EXPECT_EQ(Screens().back(), "PasswordResetRequestView");
  Navigation().NavigateBack();
  Frames(2);
  signIn_->SupportClicked.Invoke();
  EXPECT_EQ(support_->reports, 1);
  signIn_->RegisterClicked.Invoke();
  Frames(2);
  EXPECT_EQ(Screens(), (std::vector<std::string>{"SignInView", "RegistrationView"}));
}

}  // namespace
}  // namespace velmora::testing
