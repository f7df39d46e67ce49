// The sign-in screen in the application's shell over a scripted account
// facade: where each outcome leads and which message it shows.
#include <gtest/gtest.h>

#include "account/AccountScreens.h"
#include "account/SignInPresenter.h"
#include "account/support/AccountFakes.h"
#include "backend/BackendRoutes.h"
#include "backend/CountryCodes.h"
#include "engine/core/Application.h"
#include "engine/core/PreferencesStore.h"
#include "main_viewer/support/ViewerViewTest.h"

namespace velmora::testing {
namespace {

// Stand-ins for the screens the sign-in leads to, under their names.
class HomeScreenView : public ScreenView {};
// Empty classes are enough, but each screen needs a type of its own because navigation opens a
// screen by its view type.
class RegistrationView : public ScreenView {};
class StoriesView : public ScreenView {};
class PasswordResetRequestView : public ScreenView {};

// Runs the real view and presenter with fakes behind them. A test raises an event of the view,
// lets a few frames pass for the handlers to finish, and then reads the screen history, the error
// text and the counters of the fakes.
class SignInPresenterTest : public ViewerShellTest {
 protected:
  SignInPresenterTest() {
    // The fakes are bound before a screen is opened, so the presenter works with the same objects
    // that the tests script and count.
    container_.Bind<IAccountFacade>().FromInstance(account_);
    container_.Bind<IUserStateService>().FromInstance(userState_);
    container_.Bind<ILoadingOverlay>().FromInstance(overlay_);
    container_.Bind<ISupportService>().FromInstance(support_);
    container_.Bind<IStoriesGate>().FromInstance(stories_);
    // The two browser sign-ins get separate fakes, which lets a test tell which of them was
    // cancelled.
    container_.Bind<ILoopbackSignIn>().FromInstance(loopback_);
    container_.Bind<IPkceSignIn>().FromInstance(pkce_);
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
  // One test overrides the reachability, which is static; resetting it here works even when an
  // assertion ends that test early.
  ~SignInPresenterTest() override { engine::Application::SetInternetReachabilityOverride(std::nullopt); }

  // Opens the screen and keeps its view and presenter for the helpers below. The casts are
  // unchecked, so the top of the history has to be the sign-in screen; the test with a signed-in
  // user opens it without this helper because it ends on home.
  void OpenSignIn() {
    Navigation().Open<SignInView>();
    // The pointers are taken before any frame runs, since a navigation in those frames could
    // change the history.
    auto& top = History().History().back().record;
    signIn_ = std::static_pointer_cast<SignInView>(top.view);
    presenter_ = std::static_pointer_cast<SignInPresenter>(top.presenter);
    Frames(3);
  }
  // Names run from the oldest entry to the current screen, so back() is the one the user sees.
  std::vector<std::string> Screens() {
    std::vector<std::string> names;
    for (const auto& entry : History().History()) names.push_back(entry.record.registration->Name());
    return names;
  }
  // Raises the view's event directly and so passes by the form's own check of the address; what
  // the presenter does with raw input can be seen this way.
  void Submit(std::string email = "ada@example.org", std::string password = "pw") {
    signIn_->EmailSignInSubmitted.Invoke(email, password);
    Frames(3);
  }
  std::shared_ptr<engine::ui::VisualElement> Q(std::string_view name) { return signIn_->DocumentRoot()->Q(name); }
  std::shared_ptr<engine::ui::TextField> Field(std::string_view name) {
    return signIn_->DocumentRoot()->Q<engine::ui::TextField>(name);
  }
  // Invokes the click itself, so it goes through even while the button is disabled, which the test
  // of a malformed address relies on.
  void Click(std::string_view name) {
    signIn_->DocumentRoot()->Q<engine::ui::Button>(name)->Clicked().Invoke();
    Frames(2);
  }
  // An element that is not in the document counts as not displayed.
  bool Displayed(std::string_view name) {
    auto element = Q(name);
    return element && element->GetComputedStyle().display != engine::ui::DisplayStyle::None;
  }
  bool SubmitUsable() { return Q(SignInView::Names::SubmitButton)->EnabledSelf(); }

  std::shared_ptr<FakeAccountFacade> account_ = std::make_shared<FakeAccountFacade>();
  std::shared_ptr<FakeUserState> userState_ = std::make_shared<FakeUserState>();
  std::shared_ptr<CountingOverlay> overlay_ = std::make_shared<CountingOverlay>();
  std::shared_ptr<CountingSupport> support_ = std::make_shared<CountingSupport>();
  std::shared_ptr<FixedStoriesGate> stories_ = std::make_shared<FixedStoriesGate>();
  std::shared_ptr<CancellableBrowser> loopback_ = std::make_shared<CancellableBrowser>();
  std::shared_ptr<CancellableBrowser> pkce_ = std::make_shared<CancellableBrowser>();
  std::shared_ptr<SignInView> signIn_;
  std::shared_ptr<SignInPresenter> presenter_;
};

TEST_F(SignInPresenterTest, RefusedEmailSignInsShowTheTextOfTheirKind) {
  OpenSignIn();
  struct Case {
    SignInFailureKind kind;
    const char* text;
  };
  // Only the server's refusal of the credentials says they are wrong; a
  // server that was not reached says so.
  for (const Case& c : {Case{SignInFailureKind::ErrorCodeB, "wrong password"},
                        Case{SignInFailureKind::Unreachable, "no server"},
                        // The localization gives the key itself: the built-in text shows.
                        Case{SignInFailureKind::Failed, "Could not sign in. Please try again."},
                        Case{SignInFailureKind::ErrorCodeA, "confirm first"},
                        Case{SignInFailureKind::Exception, "Could not sign in. Please try again."}}) {
    // One result is queued for each submit, so the cases cannot pass on an earlier answer.
    account_->results.push_back(SignInResult(false, c.kind));
    Submit(" ada@example.org ", " pw ");
    EXPECT_EQ(signIn_->ErrorText(), c.text);
  }
  // The event skipped the form, so it is the presenter that trims the address here. The password
  // keeps its spaces, which may belong to it.
  EXPECT_EQ(account_->emails.front(), (std::pair<std::string, std::string>{"ada@example.org", " pw "}));
  EXPECT_EQ(overlay_->holders, 0) << "every handler released the overlay";
  // Five attempts give five overlay texts; together with no holders left, each attempt took the
  // overlay once and gave it back.
  EXPECT_EQ(overlay_->texts.size(), 5u);
  // No kind of refusal leaves the screen.
  EXPECT_EQ(Screens(), (std::vector<std::string>{"SignInView"}));
}

TEST_F(SignInPresenterTest, AnEscapedFailureIsReadByItsWordsOnlineAndAsNoConnectionOffline) {
  OpenSignIn();
  account_->failure = "SSL handshake failed";
  Submit();
  EXPECT_EQ(signIn_->ErrorText(), "no server");
  // The failure text stays the same and only the reachability changes, so being offline outranks
  // the words of the failure.
  engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
  account_->failure = "SSL handshake failed";
  Submit();
  EXPECT_EQ(signIn_->ErrorText(), "offline");
  // Unlike a refusal that comes back as a result, a failure that escapes is also logged as an
  // error, once for each attempt.
  EXPECT_EQ(log_->Errors().size(), 2u);
  EXPECT_EQ(overlay_->holders, 0);
}

TEST_F(SignInPresenterTest, ARefusedBrowserSignInOpensRegistrationAndARefusedPkceOneStays) {
  OpenSignIn();
  // No result is queued, so the fake gives its default answer, which is a refusal.
  signIn_->BrowserSignInClicked.Invoke();
  Frames(3);
  EXPECT_EQ(Screens(), (std::vector<std::string>{"SignInView", "RegistrationView"}));
  EXPECT_FALSE(signIn_->ErrorText().empty());
  // Returns to the sign-in screen, so the PKCE attempt starts from the same single entry.
  Navigation().NavigateBack();
  Frames(3);
  signIn_->PkceSignInClicked.Invoke();
  Frames(3);
  EXPECT_EQ(Screens(), (std::vector<std::string>{"SignInView"}));
  EXPECT_FALSE(signIn_->ErrorText().empty());
  // Just one warning is logged over both attempts, and it names the kind of failure.
  EXPECT_EQ(log_->Warnings().size(), 1u);
  EXPECT_NE(log_->Warnings()[0].message.find("Failed"), std::string::npos);
}

TEST_F(SignInPresenterTest, ASuccessClearsTheHistoryForHomeAndStoriesFollowOnlyWhenUnseen) {
  // With a screen below the sign-in, the test can tell a cleared history from a replaced top
  // entry: two entries become home alone.
  Navigation().Open<PasswordResetRequestView>();
  OpenSignIn();
  account_->results.push_back(SignInResult(true, SignInFailureKind::None));
  Submit();
  EXPECT_EQ(Screens(), (std::vector<std::string>{"HomeScreenView"}));

  OpenSignIn();
  // The first round ended on home without this flag. Now stories open on top of home, so going
  // back from them leads there.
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
  // The counts of the three ways to sign in are added up; a sum of zero shows that none was tried.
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
  // Asking for support left no entry: registration sits directly above the sign-in screen.
  EXPECT_EQ(Screens(), (std::vector<std::string>{"SignInView", "RegistrationView"}));
}


TEST_F(SignInPresenterTest, TheSignInButtonWaitsForAWellFormedAddressAndAPassword) {
  OpenSignIn();
  using Names = SignInView::Names;
  struct Case {
    const char* email;
    const char* password;
    bool usable;
  };
  // The address needs a dot in its domain, so "ada@example" is not enough, while spaces around a
  // good one do no harm. Three spaces are no password, but a single letter is: the form sets no
  // minimum length.
  for (const Case& c : {Case{"", "secret", false}, Case{"ada@example.org", "", false},
                        Case{"ada@example.org", "   ", false}, Case{"ada@", "secret", false},
                        Case{"ada@example", "secret", false}, Case{" ada@example.org ", "secret", true},
                        Case{"ada@example.org", "s", true}}) {
    // No frame runs between typing and the check, so the button has to follow the change of value
    // at once.
    Field(Names::EmailField)->SetValue(c.email);
    Field(Names::PasswordField)->SetValue(c.password);
    EXPECT_EQ(SubmitUsable(), c.usable) << c.email << " / " << c.password;
  }
  // A malformed address never reaches the backend, even when the button is
  // pressed: the form says why.
  Field(Names::EmailField)->SetValue("ada@exam");
  Field(Names::PasswordField)->SetValue("secret");
  Click(Names::SubmitButton);
  EXPECT_EQ(signIn_->ErrorText(), "Please enter a valid e-mail address.");
  EXPECT_TRUE(account_->emails.empty());
  // A well-formed one goes trimmed, the password as typed.
  Field(Names::EmailField)->SetValue("  ada@example.org ");
  Field(Names::PasswordField)->SetValue(" pw ");
  EXPECT_EQ(signIn_->ErrorText(), "") << "typing clears the message";
  Click(Names::SubmitButton);
  Frames(2);
  ASSERT_EQ(account_->emails.size(), 1u);
  EXPECT_EQ(account_->emails[0], (std::pair<std::string, std::string>{"ada@example.org", " pw "}));
  // The trimmed address is also written back, so the field shows what was sent.
  EXPECT_EQ(Field(Names::EmailField)->Value(), "ada@example.org");
}

TEST_F(SignInPresenterTest, TheRevealTogglesThePasswordAndShowingResetsTheForm) {
  OpenSignIn();
  using Names = SignInView::Names;
  auto password = Field(Names::PasswordField);
  EXPECT_TRUE(password->IsPasswordField());
  Click(Names::RevealButton);
  EXPECT_FALSE(password->IsPasswordField());
  Click(Names::RevealButton);
  EXPECT_TRUE(password->IsPasswordField());

  // Everything is moved away from its initial state first, with the password revealed, both fields
  // filled and an error showing, so each check after Show() proves a real reset.
  Click(Names::RevealButton);
  Field(Names::EmailField)->SetValue("ada@example.org");
  password->SetValue("secret");
  signIn_->ShowError("an earlier failure");
  EXPECT_FALSE(Displayed(Names::EmailPlaceholder));
  EXPECT_TRUE(SubmitUsable());
  // Shows the same view again without building a new one, so old input would still be there if
  // Show() did not clear it.
  signIn_->Show();
  EXPECT_EQ(Field(Names::EmailField)->Value(), "");
  EXPECT_EQ(password->Value(), "");
  EXPECT_TRUE(password->IsPasswordField());
  EXPECT_EQ(signIn_->ErrorText(), "");
  EXPECT_FALSE(Displayed(Names::ErrorLabel));
  EXPECT_FALSE(SubmitUsable());
  EXPECT_TRUE(Displayed(Names::EmailPlaceholder));
  EXPECT_TRUE(Displayed(Names::PasswordPlaceholder));
}

TEST_F(SignInPresenterTest, ExactlyOneBrowserSignInShowsAndTheHomeRegionGetsTheCheckedOne) {
  struct Case {
    const char* stored;
    bool pkce;
  };
  // With no stored country the plain browser sign-in shows, as for "DE". Both spellings of "ru"
  // give the PKCE one, so the comparison ignores case.
  for (const Case& c : {Case{nullptr, false}, Case{"DE", false}, Case{"ru", true}, Case{"RU", true}}) {
    if (c.stored) {
      engine::PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, c.stored);
    } else {
      // Removes a code left from earlier, so this case really has nothing stored.
      engine::PlayerPrefs::DeleteKey(CountryCodes::kCountryCodeKey);
    }
    // The country is stored before the screen opens, and each case gets a new sign-in screen above
    // a single home entry.
    Navigation().ResetAndOpen<HomeScreenView>();
    OpenSignIn();
    EXPECT_EQ(Displayed(SignInView::Names::BrowserButton), !c.pkce) << (c.stored ? c.stored : "none");
    EXPECT_EQ(Displayed(SignInView::Names::PkceButton), c.pkce) << (c.stored ? c.stored : "none");
  }
}

TEST_F(SignInPresenterTest, ABrowserSignInWaitsOnACardThatCancelsItAndFreesTheWait) {
  Navigation().Open<HomeScreenView>();
  OpenSignIn();
  // Keeps the facade's answer back until Complete() is called, so the wait itself can be looked
  // at.
  account_->hold = true;
  signIn_->BrowserSignInClicked.Invoke();
  Frames(2);
  EXPECT_TRUE(Displayed(SignInView::kBrowserWait));
  EXPECT_EQ(overlay_->holders, 0) << "no loading card that cannot be left";
  Click(SignInView::kBrowserWaitCancel);
  EXPECT_EQ(loopback_->cancels, 1);
  // Cancelling only tells the browser fake; the held answer still arrives. It is the same refusal
  // that opens registration when nobody has cancelled, so staying here shows that the cancel
  // counts.
  account_->Complete(SignInResult(false, SignInFailureKind::Failed));
  Frames(2);
  EXPECT_FALSE(Displayed(SignInView::kBrowserWait));
  EXPECT_EQ(Screens(), (std::vector<std::string>{"HomeScreenView", "SignInView"})) << "a cancelled sign-in leads nowhere";
  EXPECT_EQ(signIn_->ErrorText(), "");

  // Leaving the screen while it waits ends the wait too.
  signIn_->PkceSignInClicked.Invoke();
  Frames(2);
  EXPECT_TRUE(Displayed(SignInView::kBrowserWait));
  Navigation().NavigateBack();
  Frames(2);
  EXPECT_EQ(pkce_->cancels, 1);
  // The answer comes after the screen is gone and must neither navigate nor bring the screen back.
  account_->Complete(SignInResult(false, SignInFailureKind::Failed));
  Frames(2);
  EXPECT_EQ(Screens(), (std::vector<std::string>{"HomeScreenView"}));
}

}  // namespace
}  // namespace velmora::testing
