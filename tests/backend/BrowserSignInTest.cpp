/*
 * Runs the browser sign-ins over real loopback HTTP. A recording desktop keeps the address a
 * browser would open, and the fixture plays the user by posting the form of the authorize page.
 * The redirect it answers reaches the sign-in's listener, which ends the wait with a code or an
 * empty result. A code is then exchanged together with the redirect address and verifier of the
 * same attempt. The endings without a code are covered too, with checks that the port is free
 * again. Tests that change the settings do so before they build the sign-in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/AppLinkAuthorizeLauncher.h"
#include "backend/BackendAddresses.h"
#include "backend/LoopbackRedirectListener.h"
#include "backend/LoopbackSignIn.h"
#include "backend/PkceChallenge.h"
#include "backend/PkceSignIn.h"
#include "backend/support/AccountBackendTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/PreferencesStore.h"
#include "engine/web/LoopbackListener.h"
#include "engine/web/Url.h"
#include "engine/web/WebRequest.h"
#include "support/RawConnection.h"
#include "support/RecordingOperatingSystem.h"

namespace velmora::testing {
namespace {

// The query value of an address; empty when missing.
std::string QueryOf(const std::string& url, std::string_view name) {
  // Without a question mark, npos + 1 wraps to 0 and the whole text is parsed as the query.
  const auto query = url.substr(url.find('?') + 1);
  for (const auto& [key, value] : engine::url::ParseQuery(query)) {
    if (key == name) return value;
  }
  return {};
}

class BrowserSignInTest : public AccountBackendTest {
 protected:
  static constexpr const char* kEmail = "bea@example.org";
  static constexpr const char* kPassword = "secret-2";

  BrowserSignInTest() {
    // The account exists before any sign-in, which is why the session later reports no new user.
    accounts_.AddAccount({kEmail, kPassword, "Bea"});
    settings.authorizeUrl = Server().Url(routes::kAuthorizePath);
    // Port 0 lets the system choose a free port. The real one is known once the listener is bound,
    // so tests read it from the sign-in or the opened address.
    settings.loopbackRedirectUri = "http://127.0.0.1:0/velmora/signin/";
    settings.pkceRedirectUri = "http://127.0.0.1:0/velmora/authorized/";
  }

  // The user's browser: follows an address (the authorize page redirects it
  // back to the listener) and keeps the page it ends on.
  struct Visit {
    // Kept beside its task, so the request stays alive while it is being sent and its page can be
    // read afterwards.
    std::shared_ptr<engine::WebRequest> request;
    engine::Task<void> sent;
    bool Done() const { return sent.IsCompleted(); }
    std::string Page() const { return request->Text(); }
  };
  // Returns without waiting, because the sign-in has to run at the same time to answer the
  // request. Finish does the waiting.
  std::shared_ptr<Visit> Browse(const std::string& url) {
    auto visit = std::make_shared<Visit>();
    visit->request = std::make_shared<engine::WebRequest>(engine::WebRequest::Get(url));
    visit->sent = visit->request->SendAsync();
    return visit;
  }
  // The user signs in on the authorize page the client opened: the page's
  // form goes back to it, and the browser follows the redirect it answers.
  std::shared_ptr<Visit> SignInOnPage(const std::string& url) {
    auto visit = std::make_shared<Visit>();
    visit->request = std::make_shared<engine::WebRequest>(engine::WebRequest::Post(
        settings.authorizeUrl, engine::UploadHandler::Text(TestAccountBackend::AuthorizeForm(url, kEmail, kPassword),
                                                           "application/x-www-form-urlencoded")));
    visit->sent = visit->request->SendAsync();
    return visit;
  }
  void Finish(const std::shared_ptr<Visit>& visit) {
    // A failed ASSERT leaves this helper only; the calling test goes on to its next line.
    ASSERT_TRUE(UntilReal([&] { return visit->Done(); })) << "the browser got no page";
  }
  // The latest address. At least one must have been opened, since back() needs a non-empty list.
  const std::string& OpenedUrl() const { return os_->openedUrls.back(); }

  // The secrets must not be empty: an empty text is found in any line and would fail the check.
  void ExpectNothingSecretLogged(const std::vector<std::string>& secrets) {
    for (const auto& line : log_->lines) {
      for (const auto& secret : secrets) {
        EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
      }
    }
  }

  BrowserSignInSettings settings;
  std::shared_ptr<RecordingOperatingSystem> os_ = std::make_shared<RecordingOperatingSystem>();
};

TEST(PkceChallengeTest, TheChallengeIsTheS256OfTheVerifier) {
  // RFC 7636, Appendix B.
  EXPECT_EQ(PkceChallenge::CreateCodeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  const auto first = PkceSignIn::CreateAuthState();
  const auto second = PkceSignIn::CreateAuthState();
  EXPECT_NE(first, second);
  for (const auto& value : {first, second, PkceChallenge::CreateCodeVerifier()}) {
    // 32 bytes are 256 bits, and at 6 bits a character that makes 43 characters of unpadded
    // Base64url.
    EXPECT_EQ(value.size(), 43u);
    EXPECT_EQ(value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
  }
}

TEST_F(BrowserSignInTest, TheAuthorizePageIsAskedForTheUsersLanguageAndALocalBackendServesIt) {
  std::string language = "ru";
  // A function rather than a value, capturing by reference: clearing the string below changes what
  // the same settings answer.
  settings.uiLanguage = [&] { return language; };
  auto pkce = std::make_shared<PkceSignIn>(log_, os_, settings);
  auto waiting = pkce->PkceSignInAsync();
  // The address is already open when the call returns its task, so it can be read before a frame
  // has run.
  EXPECT_EQ(QueryOf(OpenedUrl(), "ui_locales"), "ru");
  // Nobody answers this sign-in, so the wait is cancelled instead of lasting until its time limit.
  pkce->Listener().Cancel();
  Await(waiting);
  language.clear();
  auto loopback = std::make_shared<LoopbackSignIn>(log_, os_, settings);
  auto plain = loopback->LoopbackSignInAsync();
  EXPECT_EQ(OpenedUrl().find("ui_locales"), std::string::npos) << "no language: none asked for";
  loopback->Listener().Cancel();
  Await(plain);

  // The slash at the end of the backend address must not be doubled in front of the path.
  EXPECT_EQ(BrowserSignInSettings::ForBackend("http://127.0.0.1:4100/").authorizeUrl,
            "http://127.0.0.1:4100" + std::string(routes::kAuthorizePath));
  EXPECT_EQ(BrowserSignInSettings::ForBackend("https://api.velmora.app").authorizeUrl,
            BrowserSignInSettings{}.authorizeUrl) << "a remote backend signs in at the identity provider";
}

TEST_F(BrowserSignInTest, TheLoopbackSignInEndsInASessionOfTheBackend) {
  auto signIn = std::make_shared<LoopbackSignIn>(log_, os_, settings);
  auto code = signIn->LoopbackSignInAsync();
  ASSERT_EQ(os_->openedUrls.size(), 1u);
  const auto url = OpenedUrl();
  EXPECT_TRUE(url.starts_with(settings.authorizeUrl + "?"));
  EXPECT_EQ(QueryOf(url, "redirect_uri"), signIn->RedirectUri());
  EXPECT_TRUE(signIn->RedirectUri().starts_with("http://127.0.0.1:"));
  EXPECT_EQ(QueryOf(url, "state").size(), 43u);
  // The address shows the hash only. The verifier stays with the client until the exchange, where
  // it proves that both steps belong to the same attempt.
  EXPECT_EQ(QueryOf(url, "code_challenge"), PkceChallenge::CreateCodeChallenge(signIn->CodeVerifier()));
  EXPECT_EQ(QueryOf(url, "code_challenge_method"), "S256");

  auto browser = SignInOnPage(url);
  Await(code);
  Finish(browser);
  ASSERT_FALSE(code.Result().empty());
  EXPECT_NE(browser->Page().find("You are signed in"), std::string::npos);

  // The code goes with the redirect address and verifier it was requested with; the next test
  // shows that another verifier is refused.
  auto session = Run(api_->ExchangeLoopbackCodeAsync(code.Result(), signIn->RedirectUri(), signIn->CodeVerifier()));
  ASSERT_TRUE(session.IsSuccess()) << session.Error();
  // The page signed an existing account in.
  EXPECT_FALSE(session.Value().IsNewUser);
  EXPECT_EQ(accounts_.AccountOfAccessToken(session.Value().AccessToken), kEmail);
  ExpectNothingSecretLogged({code.Result(), signIn->CodeVerifier(), QueryOf(url, "state")});
}

TEST_F(BrowserSignInTest, TheStateCheckedSignInGivesARedirectCodeBoundToItsVerifier) {
  auto signIn = std::make_shared<PkceSignIn>(log_, os_, settings);
  // The same object signs in twice. The second round exchanges its code with a freshly made
  // verifier, which the backend refuses with 400.
  for (bool rightVerifier : {true, false}) {
    SCOPED_TRACE(rightVerifier);
    auto result = signIn->PkceSignInAsync();
    auto browser = SignInOnPage(OpenedUrl());
    Await(result);
    const auto state = result.Result();
    // The result holds either a code still to be exchanged or a ready credential; a redirect gives
    // the first.
    ASSERT_TRUE(state.HasRedirectCode());
    EXPECT_FALSE(state.HasCredential());
    EXPECT_EQ(state.RedirectUri(), QueryOf(OpenedUrl(), "redirect_uri"));

    const auto verifier = rightVerifier ? state.CodeVerifier() : PkceChallenge::CreateCodeVerifier();
    auto session = Run(api_->ExchangeRedirectCodeAsync(state.Code(), state.RedirectUri(), verifier));
    EXPECT_EQ(session.IsSuccess(), rightVerifier) << session.Error();
    if (!rightVerifier) EXPECT_EQ(session.StatusCode(), 400);
  }
}

TEST_F(BrowserSignInTest, ARedirectWithoutTheSentStateIsRefusedAndTheRealOneStillSucceeds) {
  auto signIn = std::make_shared<PkceSignIn>(log_, os_, settings);
  auto result = signIn->PkceSignInAsync();
  const auto url = OpenedUrl();
  const auto redirect = QueryOf(url, "redirect_uri");
  auto state = QueryOf(url, "state");
  auto otherCase = state;
  // Swaps the case of the letters and leaves digits and signs alone, so a comparison that ignored
  // case would accept this state.
  for (auto& c : otherCase) c = std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c);

  // The state is in the wrong case, missing, empty beside an error, or one character short, 42
  // instead of 43.
  for (const auto& forged : {redirect + "?code=forged&state=" + engine::url::EscapeDataString(otherCase),
                             redirect + "?code=forged", redirect + "?code=forged&state=&error=x",
                             redirect + "?code=forged&state=" + state.substr(1)}) {
    SCOPED_TRACE(forged);
    auto visit = Browse(forged);
    Finish(visit);
    EXPECT_NE(visit->Page().find("The sign-in did not complete"), std::string::npos);
    // The forged request gets the failure page, but the wait must go on; otherwise any local page
    // could end a sign-in by calling the port.
    EXPECT_FALSE(result.IsCompleted());
  }
  auto real = SignInOnPage(url);
  Await(result);
  EXPECT_TRUE(result.Result().HasRedirectCode());
  EXPECT_NE(result.Result().Code(), "forged");
}

TEST_F(BrowserSignInTest, ClientsThatNeverFinishTheirRequestDoNotHoldUpTheSignIn) {
  auto signIn = std::make_shared<PkceSignIn>(log_, os_, settings);
  auto result = signIn->PkceSignInAsync();
  const auto prefix = signIn->Listener().BoundPrefix();
  const int port = std::stoi(prefix.substr(prefix.rfind(':') + 1));
  // As many as the listener serves at a time, each trickling in a request.
  std::vector<std::unique_ptr<TricklingClient>> slow;
  for (int i = 0; i < engine::LoopbackLimits{}.threads; ++i) {
    // The request line is whole, but the blank line that ends the headers is missing, so the
    // listener cannot treat the request as finished.
    slow.push_back(std::make_unique<TricklingClient>(port, "GET /velmora/authorized/?code=slow HTTP/1.1\r\n"));
  }
  // Comes while the slow clients hold as many connections as the listener has threads, and still
  // has to be answered.
  auto real = SignInOnPage(OpenedUrl());
  Await(result);
  EXPECT_TRUE(result.Result().HasRedirectCode());
  Finish(real);
  EXPECT_NE(real->Page().find("You are signed in"), std::string::npos);
}

TEST_F(BrowserSignInTest, AnErrorOrAMissingCodeWithTheRightStateEndsTheSignIn) {
  auto signIn = std::make_shared<PkceSignIn>(log_, os_, settings);
  struct Case {
    std::string query;
    std::string page;
  };
  // The first case has a code as well as an error, and the error wins. The empty query stands for
  // a redirect without a code.
  for (const auto& [query, page] : std::vector<Case>{{"code=c&error=server_error", "The sign-in did not complete"},
                                                     {"", "The sign-in did not complete"},
                                                     // The user said no on the provider's page.
                                                     {"error=access_denied", "You cancelled the sign-in"}}) {
    SCOPED_TRACE(query);
    auto result = signIn->PkceSignInAsync();
    const auto state = engine::url::EscapeDataString(QueryOf(OpenedUrl(), "state"));
    // The right state is what lets these answers end the wait, unlike the forged ones above. An
    // empty case gives "?&state=...", which is still a valid query.
    auto visit = Browse(QueryOf(OpenedUrl(), "redirect_uri") + "?" + query + "&state=" + state);
    Await(result);
    Finish(visit);
    // The outcome is the same empty result for the three cases; just the page tells the user which
    // one it was.
    EXPECT_EQ(result.Result(), PkceAuthState::Empty());
    EXPECT_NE(visit->Page().find(page), std::string::npos);
  }
}

TEST_F(BrowserSignInTest, NoRedirectWithin120SecondsEndsTheWaitAndFreesThePort) {
  auto signIn = std::make_shared<LoopbackSignIn>(log_, os_, settings);
  auto code = signIn->LoopbackSignInAsync();
  // Half a second before the limit the wait still runs; one more second brings it to 120.5 and
  // past the end.
  Seconds(119.5);
  EXPECT_FALSE(code.IsCompleted());
  Seconds(1.0);
  ASSERT_TRUE(code.IsCompleted());
  EXPECT_EQ(code.Result(), "");
  // Binding the same address again succeeds only if the sign-in has let go of the port.
  // RedirectUri still gives the address after the wait has ended.
  engine::LoopbackListener again;
  EXPECT_TRUE(again.Start(signIn->RedirectUri())) << again.LastError();
}

TEST_F(BrowserSignInTest, ABusyPortEndsTheSignInAtOnceWithoutABrowser) {
  // Holds the port under another path, so the clash is over the port and not over the path.
  engine::LoopbackListener blocker;
  ASSERT_TRUE(blocker.Start("http://127.0.0.1:0/other/"));
  settings.loopbackRedirectUri = "http://127.0.0.1:" + std::to_string(blocker.Port()) + "/velmora/signin/";
  auto signIn = std::make_shared<LoopbackSignIn>(log_, os_, settings);
  auto code = signIn->LoopbackSignInAsync();
  // Checked without running a frame: the failed bind ends the sign-in inside the call, before an
  // address is opened.
  ASSERT_TRUE(code.IsCompleted());
  EXPECT_EQ(code.Result(), "");
  EXPECT_TRUE(os_->openedUrls.empty());
  EXPECT_FALSE(log_->Warnings().empty());
}

TEST_F(BrowserSignInTest, ABrowserThatDoesNotOpenEndsTheWaitAndFreesThePort) {
  // The recording desktop refuses this file address and lists it under the refused ones.
  settings.authorizeUrl = "file:///tmp/authorize";
  auto signIn = std::make_shared<PkceSignIn>(log_, os_, settings);
  auto result = signIn->PkceSignInAsync();
  // One second is far below the 120 of the normal wait, so passing here means the refusal itself
  // ended it.
  ASSERT_TRUE(Until([&] { return result.IsCompleted(); }, 1.0));
  EXPECT_EQ(result.Result(), PkceAuthState::Empty());
  EXPECT_EQ(os_->refusedUrls.size(), 1u);
  engine::LoopbackListener again;
  EXPECT_TRUE(again.Start(signIn->Listener().BoundPrefix())) << again.LastError();
}

// A desktop whose opener starts but then says it could not open the address
// (no browser installed): known only a few frames later.
class LateFailingOperatingSystem final : public RecordingOperatingSystem {
 public:
  // Records the address as the base class does, lets three frames pass and then reports failure.
  // The listener is already waiting by then, so the late answer has to end a running wait.
  engine::Task<bool> OpenUrlAsync(const std::string& url) override {
    OpenUrl(url);
    for (int i = 0; i < 3; ++i) co_await engine::Yield();
    co_return false;
  }
};

TEST_F(BrowserSignInTest, AnOpenerThatFailsAfterStartingEndsBothSignInsAtOnceAndFreesThePort) {
  auto os = std::make_shared<LateFailingOperatingSystem>();
  auto loopback = std::make_shared<LoopbackSignIn>(log_, os, settings);
  auto code = loopback->LoopbackSignInAsync();
  ASSERT_TRUE(Until([&] { return code.IsCompleted(); }, 1.0)) << "no 120 s wait for a browser that never started";
  EXPECT_EQ(code.Result(), "");
  engine::LoopbackListener again;
  EXPECT_TRUE(again.Start(loopback->RedirectUri())) << again.LastError();

  auto pkce = std::make_shared<PkceSignIn>(log_, os, settings);
  auto state = pkce->PkceSignInAsync();
  ASSERT_TRUE(Until([&] { return state.IsCompleted(); }, 1.0));
  EXPECT_EQ(state.Result(), PkceAuthState::Empty());
  // One address for each of the two sign-ins: both got as far as opening a browser before they
  // failed.
  EXPECT_EQ(os->openedUrls.size(), 2u);
}

TEST_F(BrowserSignInTest, TheSettingsOpenerIsAskedInsteadOfTheDesktop) {
  std::vector<std::string> asked;
  // Answers false at once, so the sign-in ends without a redirect. The list is captured by
  // reference and has to outlive the sign-in.
  settings.openBrowser = [&asked](std::string url) {
    asked.push_back(std::move(url));
    return engine::FromResult(false);
  };
  auto signIn = std::make_shared<LoopbackSignIn>(log_, os_, settings);
  auto code = signIn->LoopbackSignInAsync();
  ASSERT_TRUE(Until([&] { return code.IsCompleted(); }, 1.0));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(QueryOf(asked[0], routes::oauth::kRedirectUri), signIn->RedirectUri());
  EXPECT_TRUE(os_->openedUrls.empty());
}

TEST_F(BrowserSignInTest, ACancelledWaitEndsAtOnceAndTheNextSignInGetsTheSamePort) {
  // A fixed port, as the application's redirect addresses have.
  engine::LoopbackListener probe;
  // Borrows a free port from the system and releases it, which gives a fixed number that both
  // sign-ins can use in turn.
  ASSERT_TRUE(probe.Start("http://127.0.0.1:0/probe/"));
  const auto port = probe.Port();
  probe.Stop();
  settings.loopbackRedirectUri = "http://127.0.0.1:" + std::to_string(port) + "/velmora/signin/";
  auto signIn = std::make_shared<LoopbackSignIn>(log_, os_, settings);
  auto first = signIn->LoopbackSignInAsync();
  // A few frames show that the first wait is really running, so the cancel below ends something.
  Frames(3);
  ASSERT_FALSE(first.IsCompleted());
  // The cancel takes effect in the next frame, hence the single frame before the check.
  signIn->Cancel();
  Frames(1);
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_EQ(first.Result(), "");
  // Had the port still been taken, this call would have ended at once, as in the busy-port test.
  // Still waiting after three frames means it was bound again.
  auto second = signIn->LoopbackSignInAsync();
  Frames(3);
  EXPECT_FALSE(second.IsCompleted()) << "the second sign-in listens on the freed port";
  EXPECT_EQ(os_->openedUrls.size(), 2u);
  signIn->Cancel();
  Frames(1);
  EXPECT_TRUE(second.IsCompleted());
}

TEST_F(BrowserSignInTest, OneWaitAtATimeAndWithoutAStateTheFirstRequestDecides) {
  auto listener = std::make_shared<LoopbackRedirectListener>(log_);
  // An empty state switches the state check off. The second call finds the listener busy and ends
  // at once with an empty code, leaving the first wait untouched.
  auto first = listener->WaitForAuthCodeAsync("http://127.0.0.1:0/velmora/plain/", "");
  auto second = listener->WaitForAuthCodeAsync("http://127.0.0.1:0/velmora/plain/", "");
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_EQ(second.Result(), "");
  EXPECT_FALSE(first.IsCompleted());

  // A request without any query carries no code, yet it ends the wait, since there is no state to
  // tell a stray request from the real one.
  auto visit = Browse(listener->BoundPrefix());
  Await(first);
  Finish(visit);
  EXPECT_EQ(first.Result(), "");
  EXPECT_FALSE(listener->IsWaiting());

  // A blank address cannot be bound, so the wait is over before it starts.
  auto blank = listener->WaitForAuthCodeAsync(" ", "");
  EXPECT_TRUE(blank.IsCompleted());
}

TEST_F(BrowserSignInTest, TheCodeWaitListensOnTheLoopbackAddressAndChecksNoState) {
  // The address is given once here, which is why the waits below take no argument.
  auto listener = std::make_shared<LoopbackRedirectListener>(log_, settings.loopbackRedirectUri);
  // A state is accepted without being compared, and an error makes the result empty even when a
  // code comes with it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"code=c-1", "c-1"}, {"code=c-2&state=any", "c-2"}, {"error=access_denied&code=c-3", ""}};
  for (const auto& [query, code] : cases) {
    SCOPED_TRACE(query);
    // The same listener serves the three rounds. The port may differ from round to round, so the
    // prefix is read again after each start.
    auto wait = listener->WaitForCodeAsync();
    ASSERT_FALSE(wait.IsCompleted());
    EXPECT_TRUE(listener->BoundPrefix().ends_with("/velmora/signin/")) << listener->BoundPrefix();
    auto visit = Browse(listener->BoundPrefix() + "?" + query);
    Await(wait);
    Finish(visit);
    EXPECT_EQ(wait.Result(), code);
    EXPECT_FALSE(listener->IsWaiting());
  }
}

TEST(LoopbackRedirectListenerTest, ThePageShowsTheListenersAddressEncoded) {
  const auto page = LoopbackRedirectListener::BuildSignInResultPage(true, "http://127.0.0.1:53682/a<b>/");
  // Host and port are shown and the path is left out, so its angle brackets do not reach the page.
  EXPECT_NE(page.find("<small>127.0.0.1:53682</small>"), std::string::npos);
  // A quote and an angle bracket in the host part have to appear as entities, or they would become
  // markup in the page.
  EXPECT_NE(LoopbackRedirectListener::BuildSignInResultPage(false, "http://x\"<y/").find("x&quot;&lt;y"),
            std::string::npos);
}

TEST(PkceSignInTest, OutsideErrorTextsAreSanitisedBeforeTheyAreLogged) {
  const std::string plain600(600, 'e');
  const std::string plain500(500, 'e');
  // Blank text gets a placeholder. Text that mentions an ID token, in whatever case is used here,
  // is withheld and just its length, 20, is given. 500 characters pass unchanged, while 600 are
  // cut to 500 with dots added.
  EXPECT_EQ(PkceSignIn::SanitizeErrorText("  "), "(no error text)");
  EXPECT_EQ(PkceSignIn::SanitizeErrorText("Invalid ID TOKEN abc"), "(an error text of 20 characters, withheld)");
  EXPECT_EQ(PkceSignIn::SanitizeErrorText(plain500), plain500);
  EXPECT_EQ(PkceSignIn::SanitizeErrorText(plain600), plain500 + "...");
}

TEST_F(BrowserSignInTest, TheOutsideSessionWaitPollsUntilItEnds) {
  auto signIn = std::make_shared<PkceSignIn>(log_, os_, settings);
  int reads = 0;
  int status = PkceSignIn::Running;
  auto wait = [&] {
    // The comma operator counts the look and then returns the current status. Both are captured by
    // reference, so the test can change the status between frames.
    return signIn->WaitForExternalResultAsync([&] { return ++reads, status; }, [] { return std::string("cred"); },
                                              [] { return std::string("extra"); },
                                              [] { return std::string("the password was wrong"); });
  };
  auto pending = wait();
  // Just short of 75 seconds the wait is open; 0.2 seconds later, at 75.1, it has given up with an
  // empty result.
  Seconds(74.9);
  EXPECT_FALSE(pending.IsCompleted());
  Seconds(0.2);
  ASSERT_TRUE(pending.IsCompleted());
  EXPECT_EQ(pending.Result(), PkceAuthState::Empty());
  // One look every 100 ms while less than 75 s have passed, none at 75 s.
  EXPECT_EQ(reads, 750);

  status = PkceSignIn::Running;
  auto completed = wait();
  Seconds(0.5);
  // Changed in the middle of the wait and found by the next look, well inside the 0.2 seconds that
  // follow.
  status = PkceSignIn::Completed;
  Seconds(0.2);
  ASSERT_TRUE(completed.IsCompleted());
  EXPECT_EQ(completed.Result(), PkceAuthState("cred", "extra"));
  EXPECT_TRUE(completed.Result().HasCredential());

  // These statuses are there from the start, so the first look ends the wait before a frame has
  // run, and the plain 9 is treated like the two named ones.
  for (int end : {int{PkceSignIn::Cancelled}, int{PkceSignIn::Failed}, 9}) {
    status = end;
    auto ended = wait();
    ASSERT_TRUE(ended.IsCompleted());
    EXPECT_EQ(ended.Result(), PkceAuthState::Empty());
  }
  // The error text handed to the wait must not turn up in the log.
  ExpectNothingSecretLogged({"the password was wrong"});
}

TEST_F(BrowserSignInTest, TheAppLinkPageCarriesTheChallengeAndRedirectsIntoTheApplication) {
  // Created as a component of a game object, so its services arrive through Construct, which has
  // to come before the first use.
  auto launcher = engine::GameObject::Create("sign-in")->AddComponent<AppLinkAuthorizeLauncher>();
  launcher->Construct(log_, os_);
  EXPECT_FALSE(launcher->OpenAppLinkAuthorizePage()) << "no sign-in page is configured";
  EXPECT_TRUE(os_->openedUrls.empty());
  // Written after Construct and still honoured, so the launcher looks the address up when it opens
  // the page.
  engine::PlayerPrefs::SetString(BackendAddresses::kAuthorizeUrlKey, settings.authorizeUrl);
  ASSERT_TRUE(launcher->OpenAppLinkAuthorizePage());
  const auto verifier = launcher->CodeVerifier();
  EXPECT_EQ(QueryOf(OpenedUrl(), "code_challenge"), PkceChallenge::CreateCodeChallenge(verifier));
  // The source value is the Base64 form of the literal text, braces included.
  EXPECT_EQ(QueryOf(OpenedUrl(), "redirect_uri"), "velmora://auth/callback?source=" +
                                                      engine::crypto::Base64Encode(std::string_view("{velmora-desktop}")));
  // Replaces the verifier, so a code requested with the earlier challenge no longer matches the
  // one the launcher holds.
  launcher->PreparePkcePair();
  EXPECT_NE(launcher->CodeVerifier(), verifier);
}

}  // namespace
}  // namespace velmora::testing
