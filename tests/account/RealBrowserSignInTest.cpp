// The browser sign-in with a real browser: chromium, headless, is what the
// operating system opens; the user fills in and submits (or cancels) the
// sample backend's authorize page, the browser is sent back to the loopback
// listener, and the user is signed in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/AuthService.h"
#include "account/support/AccountFakes.h"
#include "backend/AuthSessionStore.h"
#include "backend/BackendRoutes.h"
#include "backend/LoopbackSignIn.h"
#include "backend/UserRecord.h"
#include "backend/support/AccountBackendTest.h"
#include "support/HeadlessBrowser.h"

namespace velmora::testing {
namespace {

class RealBrowserSignInTest : public AccountBackendTest {
 protected:
  void SetUp() override {
    if (HeadlessBrowser::Program().empty()) {
      GTEST_SKIP() << "chromium is not installed (cmake/packages.txt lists it; the set-up installs it)";
    }
    browser_ = std::make_shared<HeadlessBrowser>();
    accounts_.AddAccount({"ada@example.org", "secret-1", "Ada"});
    settings_.authorizeUrl = Server().Url(routes::kAuthorizePath);
    settings_.loopbackRedirectUri = "http://127.0.0.1:0/velmora/signin/";
    settings_.uiLanguage = [this] { return language_; };
    auto loopback = std::make_shared<LoopbackSignIn>(log_, browser_, settings_);
    auth_ = std::make_shared<AuthService>(api_, loopback, std::make_shared<NoBrowserSignIn>(), tokens_, log_);
  }

  // The page's form, as the user sees it.
  void WaitForTheForm() {
    ASSERT_TRUE(browser_->WaitFor("document.forms.length > 0 && document.forms[0].email")) << browser_->PageText();
  }
  // Presses one of the form's buttons after typing the credentials.
  void Press(std::string_view button, const std::string& email, const std::string& password) {
    browser_->Evaluate("(() => { const form = document.forms[0];"
                       " form.email.value = " + engine::json::Dump(engine::json::Json(email)) + ";"
                       " form.password.value = " + engine::json::Dump(engine::json::Json(password)) + ";"
                       " form.querySelector('" + std::string(button) + "').click(); return true; })()");
  }

  BrowserSignInSettings settings_;
  std::string language_ = "en";
  std::shared_ptr<HeadlessBrowser> browser_;
  std::shared_ptr<AuthSessionStore> tokens_ = std::make_shared<AuthSessionStore>(log_, api_);
  std::shared_ptr<AuthService> auth_;
};

TEST_F(RealBrowserSignInTest, TheUserSignsInOnTheAuthorizePageAndTheRedirectSignsTheApplicationIn) {
  auto signedIn = auth_->SignInWithBrowserAsync();
  EXPECT_EQ(browser_->OpenedCount(), 1);
  WaitForTheForm();
  EXPECT_NE(browser_->PageText().find("Sign in"), std::string::npos);
  // A wrong password keeps the user on the page, which says so.
  Press("button:not([name=cancel])", "ada@example.org", "wrong");
  ASSERT_TRUE(browser_->WaitFor("document.body.innerText.includes('wrong')")) << browser_->PageText();
  EXPECT_FALSE(signedIn.IsCompleted());

  Press("button:not([name=cancel])", "ada@example.org", "secret-1");
  Await(signedIn, 20.0);
  EXPECT_TRUE(signedIn.Result());
  EXPECT_TRUE(tokens_->HasSession());
  ASSERT_TRUE(auth_->CurrentUser());
  EXPECT_EQ(auth_->CurrentUser()->Email, "ada@example.org");
  ASSERT_TRUE(browser_->WaitFor("document.body.innerText.includes('You are signed in')")) << browser_->PageText();
  EXPECT_TRUE(browser_->Location().starts_with("http://127.0.0.1:")) << "the listener answered the browser";
}

TEST_F(RealBrowserSignInTest, ACancelOnTheRussianPageIsAClearRefusal) {
  language_ = "ru";
  auto signedIn = auth_->SignInWithBrowserAsync();
  WaitForTheForm();
  EXPECT_NE(browser_->PageText().find("Войти"), std::string::npos) << "the page speaks the user's language";
  Press("button[name=cancel]", "", "");
  Await(signedIn, 20.0);
  EXPECT_FALSE(signedIn.Result());
  EXPECT_FALSE(tokens_->HasSession());
  ASSERT_TRUE(browser_->WaitFor("document.body.innerText.includes('You cancelled the sign-in')")) << browser_->PageText();
  bool told = false;
  for (const auto& line : log_->lines) told = told || line.message.find("cancelled the browser sign-in") != std::string::npos;
  EXPECT_TRUE(told);
}

}  // namespace
}  // namespace velmora::testing
