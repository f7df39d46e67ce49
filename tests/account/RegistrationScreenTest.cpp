/*
 * Checks the registration form from its bare field rules up to the screens it leads to. The plain
 * tests call the view's static functions with texts; the others open the form and work it through
 * its fields and buttons, while the fixture's fakes answer for registration, sign-in and support.
 * Such a fake gets its answer before the click, and frames run before the outcome is read from the
 * top screen and the error line. The country code in the preferences decides which of the two
 * browser sign-ins is offered, so it is set before the form opens.
 */
#include <gtest/gtest.h>

#include "account/support/CodeScreenTest.h"
#include "backend/CountryCodes.h"
#include "engine/core/PreferencesStore.h"

namespace velmora::testing {
namespace {

using Names = RegistrationView::Names;

TEST(RegistrationFormCheck, EmptyFieldsStaySilentButKeepTheButtonOff) {
  struct Case {
    const char* name;
    const char* email;
    const char* password;
    std::vector<std::string_view> keys;
    bool canSubmit;
  };
  // Empty and blank differ: "" gives no message, while "   " is reported as a blank name.
  // "abcdefg1" passes with eight characters, and "abcdefgh" is long enough but has no digit. The
  // last case fails in all three fields and fixes the order of the keys: name, e-mail, password.
  // Its "1" gives the length message alone.
  const Case cases[] = {
      {"", "", "", {}, false},
      {"Ada", "ada@example.org", "abcdefg1", {}, true},
      {"   ", "ada@example.org", "abcdefg1", {"forms.register.name_blank"}, false},
      {"Ada", "ada@", "abcdefg1", {"forms.register.email_invalid"}, false},
      // Seven characters are too short; the pattern message waits for the length.
      {"Ada", "ada@example.org", "abcdef1", {"forms.register.password_short"}, false},
      {"Ada", "ada@example.org", "abcdefgh", {"forms.register.password_pattern"}, false},
      {" ", "x", "1", {"forms.register.name_blank", "forms.register.email_invalid", "forms.register.password_short"},
       false},
  };
  for (const auto& c : cases) {
    auto check = RegistrationView::Validate(c.name, c.email, c.password);
    EXPECT_EQ(check.messageKeys, c.keys) << c.name << "|" << c.email << "|" << c.password;
    EXPECT_EQ(check.canSubmit, c.canSubmit) << c.name << "|" << c.email << "|" << c.password;
  }
}

TEST_F(CodeScreenTest, TheFormChecksWhileTypingAndMarksTheFieldAtFault) {
  OpenRegistration();
  auto submit = form_->DocumentRoot()->Q(Names::SubmitButton);
  EXPECT_FALSE(submit->EnabledSelf());
  FormField(Names::NameField)->SetValue("Ada");
  // The password is still empty here, yet only the address is reported, because an empty field
  // adds no message of its own.
  FormField(Names::EmailField)->SetValue("ada@exam");
  EXPECT_EQ(form_->ErrorText(), "Please enter a valid e-mail address.");
  EXPECT_TRUE(FormField(Names::EmailField)->ClassListContains(RegistrationView::kInvalidClass));
  FormField(Names::EmailField)->SetValue("ada@example.org");
  FormField(Names::PasswordField)->SetValue("abcdefg1");
  EXPECT_EQ(form_->ErrorText(), "");
  EXPECT_FALSE(FormField(Names::EmailField)->ClassListContains(RegistrationView::kInvalidClass));
  // The button comes on only now that all three fields pass; a form without messages is not
  // enough, as the empty form at the start shows.
  EXPECT_TRUE(submit->EnabledSelf());
}

TEST_F(CodeScreenTest, AnAcceptedRegistrationOpensTheCodeScreenElseTheFormSaysWhy) {
  struct Case {
    RegistrationResult start;
    const char* screen;
    const char* message;
  };
  // The failure code picks the text: 1 is an address already in use, 2 a code that could not be
  // sent. Both keep the user on the form.
  const Case cases[] = {
      {RegistrationResult::Success(), "VerificationCodeView", ""},
      {RegistrationResult::Failure(1), "RegistrationView", "An account with this e-mail already exists. Please sign in."},
      {RegistrationResult::Failure(2), "RegistrationView", "The code could not be sent. Please try again."},
  };
  for (const auto& c : cases) {
    registration_->start = c.start;
    OpenRegistration();
    FormField(Names::NameField)->SetValue("Ada");
    FormField(Names::EmailField)->SetValue("ada@example.org");
    FormField(Names::PasswordField)->SetValue("abcdefg1");
    form_->DocumentRoot()->Q<engine::ui::Button>(Names::SubmitButton)->Clicked().Invoke();
    Frames(2);
    EXPECT_EQ(Top(), c.screen);
    // The form is read even after the code screen has taken its place; the shared pointer in form_
    // keeps the view alive.
    EXPECT_EQ(form_->ErrorText(), c.message);
    // The overlay must be let go after a failure as well as after a success, or it would stay over
    // the next screen.
    EXPECT_EQ(overlay_->holders, 0);
    Navigation().ResetAndOpen<LoadingScreenView>();
    Frames(2);
  }
}

TEST_F(CodeScreenTest, BackGoesToTheScreenBelowOrToTheHomeScreenWhenThereIsNone) {
  Navigation().Open<HomeScreenView>();
  OpenRegistration();
  form_->DocumentRoot()->Q<engine::ui::Button>(Names::BackButton)->Clicked().Invoke();
  Frames(1);
  EXPECT_EQ(Top(), "HomeScreenView");

  // Opened alone (a cleared history), it does not keep the user.
  Navigation().ResetAndOpen<RegistrationView>();
  // The form was opened without the fixture's helper, so form_ would still point to the view from
  // the first half. The cast is unchecked and relies on the newest history record being the
  // registration screen.
  form_ = std::static_pointer_cast<RegistrationView>(History().History().back().record.view);
  Frames(3);
  form_->DocumentRoot()->Q<engine::ui::Button>(Names::BackButton)->Clicked().Invoke();
  Frames(1);
  EXPECT_EQ(Top(), "HomeScreenView");
  // One entry: the home screen takes the form's place, so going back cannot return to it.
  EXPECT_EQ(History().History().size(), 1u);
}

// Reads the computed style, so hiding by a style sheet counts as well as hiding inline. A missing
// element counts as not displayed; the parents are not asked.
bool IsDisplayed(const std::shared_ptr<engine::ui::VisualElement>& element) {
  return element && element->GetComputedStyle().display != engine::ui::DisplayStyle::None;
}

TEST_F(CodeScreenTest, ExactlyOneBrowserSignInShowsTheCheckedOneInTheHomeRegion) {
  struct Case {
    const char* stored;
    bool pkce;
  };
  // No stored code and a foreign one give the same button. "ru" is in small letters here and "RU"
  // in a later test, so the case of the code does not matter.
  for (const Case& c : {Case{nullptr, false}, Case{"DE", false}, Case{"ru", true}}) {
    if (c.stored) {
      engine::PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, c.stored);
    } else {
      engine::PlayerPrefs::DeleteKey(CountryCodes::kCountryCodeKey);
    }
    OpenRegistration();
    auto root = form_->DocumentRoot();
    EXPECT_EQ(IsDisplayed(root->Q(Names::BrowserButton)), !c.pkce) << (c.stored ? c.stored : "none");
    EXPECT_EQ(IsDisplayed(root->Q(Names::PkceButton)), c.pkce) << (c.stored ? c.stored : "none");
    Navigation().ResetAndOpen<LoadingScreenView>();
    Frames(2);
  }
}

TEST_F(CodeScreenTest, TheRegistrationsBrowserSignInLeadsHomeOrSaysWhyAndTheOtherOneIsNotTaken) {
  Navigation().Open<HomeScreenView>();
  OpenRegistration();
  // The fake's answer for the next sign-in; it has to be there before the click.
  account_->results.push_back(SignInResult(false, SignInFailureKind::Failed));
  form_->DocumentRoot()->Q<engine::ui::Button>(Names::BrowserButton)->Clicked().Invoke();
  Frames(2);
  EXPECT_EQ(form_->ErrorText(), "Browser sign-in did not complete. Please try again.");
  EXPECT_EQ(Top(), "RegistrationView");
  // Outside the home region the checked sign-in is not offered: no sign-in.
  form_->PkceSignInRequested.Invoke();
  Frames(2);
  // The event was raised on the view itself, because the button is hidden. A count of 0 shows that
  // hiding the button is not the only guard: the request is also turned down when it arrives.
  EXPECT_EQ(account_->pkce, 0);
  EXPECT_FALSE(IsDisplayed(form_->DocumentRoot()->Q(Names::PkceButton)));
  // A success clears the history for the home screen.
  account_->results.push_back(SignInResult(true, SignInFailureKind::None));
  form_->DocumentRoot()->Q<engine::ui::Button>(Names::BrowserButton)->Clicked().Invoke();
  Frames(2);
  // Two browser sign-ins: the failed one above and this one.
  EXPECT_EQ(account_->browser, 2);
  ASSERT_EQ(History().History().size(), 1u);
  EXPECT_EQ(Top(), "HomeScreenView");

  // In the home region the checked one signs in, and a user cancels it.
  engine::PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, "RU");
  OpenRegistration();
  // Keeps the sign-in pending until Complete is called, so that the waiting panel and its cancel
  // button can be used in between.
  account_->hold = true;
  form_->DocumentRoot()->Q<engine::ui::Button>(Names::PkceButton)->Clicked().Invoke();
  Frames(2);
  EXPECT_TRUE(IsDisplayed(form_->DocumentRoot()->Q(RegistrationView::kBrowserWait)));
  form_->DocumentRoot()->Q<engine::ui::Button>(RegistrationView::kBrowserWaitCancel)->Clicked().Invoke();
  EXPECT_EQ(pkce_->cancels, 1);
  // The same result as in the first part of the test, where it brought an error text. After a
  // cancel it must only close the waiting panel.
  account_->Complete(SignInResult(false, SignInFailureKind::Failed));
  Frames(2);
  EXPECT_FALSE(IsDisplayed(form_->DocumentRoot()->Q(RegistrationView::kBrowserWait)));
  EXPECT_EQ(form_->ErrorText(), "") << "a cancel is no failure";
  EXPECT_EQ(Top(), "RegistrationView");
}

TEST_F(CodeScreenTest, SupportOpensTheSupportPage) {
  OpenRegistration();
  form_->DocumentRoot()->Q<engine::ui::Button>(Names::SupportButton)->Clicked().Invoke();
  EXPECT_EQ(support_->pages, 1);
  EXPECT_EQ(support_->reports, 0);
}

TEST_F(CodeScreenTest, AnAddressWithBlanksRoundItIsCheckedAndSentWithoutThem) {
  OpenRegistration();
  FormField(Names::NameField)->SetValue("Ada");
  FormField(Names::EmailField)->SetValue("  ada@example.org\t");
  FormField(Names::PasswordField)->SetValue("abcdefg1");
  EXPECT_EQ(form_->ErrorText(), "");
  EXPECT_FALSE(FormField(Names::EmailField)->ClassListContains(RegistrationView::kInvalidClass));
  auto submit = form_->DocumentRoot()->Q<engine::ui::Button>(Names::SubmitButton);
  ASSERT_TRUE(submit->EnabledSelf());
  submit->Clicked().Invoke();
  Frames(2);
  ASSERT_EQ(registration_->starts.size(), 1u);
  // The address goes out without its two leading blanks and the tab, so what is sent is the same
  // text that passed the check.
  EXPECT_EQ(registration_->starts[0], (std::vector<std::string>{"Ada", "ada@example.org", "abcdefg1"}));
}

TEST(RegistrationTitleTest, TheTitleIsShownOnOneLineWithoutBlanksRoundIt) {
  // Each run of blanks, tabs and line breaks becomes one blank and the ends are cut: the line
  // break and blank after "an" leave a single blank, as do the two tabs in the Russian title. An
  // empty title stays empty.
  for (auto [text, shown] : std::initializer_list<std::pair<const char*, const char*>>{
           {"Create an account", "Create an account"},
           {"  Create an\n account \n", "Create an account"},
           {"Создать\t\tаккаунт", "Создать аккаунт"},
           {"", ""}}) {
    EXPECT_EQ(RegistrationView::CleanTitle(text), shown) << text;
  }
}

}  // namespace
}  // namespace velmora::testing
