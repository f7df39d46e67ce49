// The last two pages of a password reset in the application's shell: the
// new-password form's checks while typing, where its outcome leads, and the
// password-changed page's way out with the history cleared.
#include <gtest/gtest.h>

#include "account/support/CodeScreenTest.h"

namespace velmora::testing {
namespace {

using Names = NewPasswordView::Names;

// Its helpers work on the view that OpenForm stored last, so a test has to call OpenForm before
// any of them; until then view_ is null.
class NewPasswordScreenTest : public CodeScreenTest {
 protected:
  // Takes the view from the newest history record. The static cast checks nothing, so it relies on
  // the form being the screen just opened. Each call replaces view_, which lets a loop open a new
  // form for each of its rows.
  void OpenForm() {
    Navigation().Open<NewPasswordView>();
    view_ = std::static_pointer_cast<NewPasswordView>(History().History().back().record.view);
    Frames(3);
  }
  std::shared_ptr<engine::ui::TextField> Field(std::string_view name) {
    return view_->DocumentRoot()->Q<engine::ui::TextField>(name);
  }
  std::shared_ptr<engine::ui::Button> Button(std::string_view name) {
    return view_->DocumentRoot()->Q<engine::ui::Button>(name);
  }
  // Sets the password first, so for a moment the new password stands beside the previous
  // repetition. The tests look only after both are set, and no frame runs in between: the form has
  // to check itself as the values change.
  void Type(std::string password, std::string repeat) {
    Field(Names::PasswordField)->SetValue(std::move(password));
    Field(Names::RepeatField)->SetValue(std::move(repeat));
  }
  bool Invalid(std::string_view name) { return Field(name)->ClassListContains(NewPasswordView::kInvalidClass); }
  std::shared_ptr<NewPasswordView> view_;
};

// The form is opened once, so each row starts from the contents of the row before, and its outcome
// may depend only on the values now in the fields.
TEST_F(NewPasswordScreenTest, TheFirstRuleThatAppliesDecidesTheMessageTheMarkAndSave) {
  OpenForm();
  struct Case {
    const char* password;
    const char* repeat;
    const char* message;
    bool passwordInvalid, repeatInvalid, canSave;
  };
  // An empty field is not complained about on its own: "abcd1234" with no repetition gives no
  // message, yet save stays off. "abcdefgh" has eight characters and so passes the length rule,
  // then fails for want of a digit. "abc1234" with "x" breaks two rules, but only the first is
  // told and only the password field is marked.
  const Case cases[] = {
      {"", "", "", false, false, false},
      // Seven characters: too short before the repetition is typed, and
      // ahead of a repetition that differs.
      {"abc1234", "", "The new password needs at least 8 characters.", true, false, false},
      {"abc1234", "x", "The new password needs at least 8 characters.", true, false, false},
      {"abcdefgh", "", "The new password needs a letter and a digit.", true, false, false},
      {"abcd1234", "", "", false, false, false},
      // A repetition that is a prefix of the password still differs.
      {"abcd1234", "abcd123", "The passwords do not match.", false, true, false},
      {"", "abcd1234", "The passwords do not match.", false, true, false},
      {"abcd1234", "abcd1234", "", false, false, true},
  };
  for (const auto& c : cases) {
    Type(c.password, c.repeat);
    EXPECT_EQ(view_->ErrorText(), c.message) << c.password << " / " << c.repeat;
    EXPECT_EQ(Invalid(Names::PasswordField), c.passwordInvalid) << c.password << " / " << c.repeat;
    EXPECT_EQ(Invalid(Names::RepeatField), c.repeatInvalid) << c.password << " / " << c.repeat;
    EXPECT_EQ(Button(Names::SaveButton)->EnabledSelf(), c.canSave) << c.password << " / " << c.repeat;
  }
  // Emptying the repetition after a mismatch clears the message, save stays off.
  Type("abcd1234", "abcd12");
  Field(Names::RepeatField)->SetValue("");
  EXPECT_EQ(view_->ErrorText(), "");
  EXPECT_FALSE(Button(Names::SaveButton)->EnabledSelf());
}

// Both fields start masked. The first field is revealed and masked again while the second is left
// revealed, so a state shared by the two buttons would fail one of the checks.
TEST_F(NewPasswordScreenTest, EachRevealButtonUnmasksOnlyItsOwnFieldAndShowMasksBoth) {
  OpenForm();
  EXPECT_TRUE(Field(Names::PasswordField)->IsPasswordField());
  EXPECT_TRUE(Field(Names::RepeatField)->IsPasswordField());
  Button(Names::RevealButton)->Clicked().Invoke();
  EXPECT_FALSE(Field(Names::PasswordField)->IsPasswordField());
  EXPECT_TRUE(Field(Names::RepeatField)->IsPasswordField());
  Button(Names::RepeatRevealButton)->Clicked().Invoke();
  Button(Names::RevealButton)->Clicked().Invoke();
  EXPECT_TRUE(Field(Names::PasswordField)->IsPasswordField());
  EXPECT_FALSE(Field(Names::RepeatField)->IsPasswordField());
  // Fills both fields while the repetition is still unmasked, so that Show has something to undo:
  // it has to mask the fields, empty them and turn save off, or a reopened form would still hold
  // the old password.
  Type("abcd1234", "abcd1234");
  view_->Show();
  EXPECT_TRUE(Field(Names::RepeatField)->IsPasswordField());
  EXPECT_EQ(Field(Names::PasswordField)->Value(), "");
  EXPECT_FALSE(Button(Names::SaveButton)->EnabledSelf());
  // The layout's close button never shows: this form has no close action.
  EXPECT_FALSE(view_->DocumentRoot()->Q(Names::CloseButton));
}

// The refusals leave the form too, so none of them puts a message on it; where the user ends up is
// the only visible difference from a success.
TEST_F(NewPasswordScreenTest, AChangedPasswordOpensTheChangedPageAndEveryRefusalTheSignInScreen) {
  struct Case {
    NewPasswordResult result;
    const char* screen;
  };
  const Case cases[] = {
      {{true, NewPasswordFailure::None}, "PasswordChangedView"},
      {{false, NewPasswordFailure::MissingInput}, "SignInView"},
      {{false, NewPasswordFailure::NotRegistered}, "SignInView"},
      {{false, NewPasswordFailure::Rejected}, "SignInView"},
  };
  for (const auto& c : cases) {
    reset_->changed = c.result;
    OpenForm();
    // Save does nothing while the form does not allow it.
    Type("abcd1234", "abcd123");
    Button(Names::SaveButton)->Clicked().Invoke();
    Frames(2);
    // The distance of c from the start of the array is the row's index, and each earlier row sent
    // one password. On the third row two are recorded already, and the click on the mismatched
    // form must leave it at two. This needs c to be a reference into cases, not a copy.
    EXPECT_EQ(reset_->passwords.size(), static_cast<std::size_t>(&c - cases));
    // The leading blank is typed in both fields, so they match and save is allowed. It is part of
    // the password: trimming it would set another one than the user typed.
    Type(" abcd1234", " abcd1234");
    Button(Names::SaveButton)->Clicked().Invoke();
    Frames(2);
    EXPECT_EQ(Top(), c.screen);
    EXPECT_EQ(reset_->passwords.back(), " abcd1234") << "sent as typed";
    EXPECT_EQ(view_->ErrorText(), "");
    // Clears the history, so that the next row's form does not open on top of the screens this row
    // left behind.
    Navigation().ResetAndOpen<LoadingScreenView>();
    Frames(2);
  }
  // Each matching line adds one, over all four rows together. The success, the unregistered
  // address and the rejection therefore add no Info line of this member.
  int missing = 0;
  for (const auto& line : log_->At(LevelWords::Info)) missing += line.member == "OnNewPasswordAsync";
  EXPECT_EQ(missing, 1) << "only the missing input is logged";
}

// The account is set before the form opens, and the same reset is then walked through for both
// states; only the page's continue button should lead to different screens.
TEST_F(NewPasswordScreenTest, ThePasswordChangedPageLeadsHomeWhenSignedInAndToSignInOtherwise) {
  for (bool signedIn : {true, false}) {
    userState_->state.Account = signedIn ? std::optional<UserStateAccount>(UserStateAccount{"u1", false, {}}) : std::nullopt;
    OpenForm();
    Type("abcd1234", "abcd1234");
    Button(Names::SaveButton)->Clicked().Invoke();
    Frames(3);
    ASSERT_EQ(Top(), "PasswordChangedView");
    // The copied pointer keeps the page alive while its own button clears the history that also
    // holds it.
    auto page = History().History().back().record.view;
    auto message = page->DocumentRoot()->Q<engine::ui::Label>(PasswordChangedView::Names::MessageLabel);
    EXPECT_EQ(message->Text(), "Your password was changed.");
    page->DocumentRoot()->Q<engine::ui::Button>(PasswordChangedView::Names::ContinueButton)->Clicked().Invoke();
    Frames(2);
    // Comparing the whole list shows that neither the form nor the changed page is left below the
    // new screen, where going back would reach them.
    EXPECT_EQ(Screens(), std::vector<std::string>{signedIn ? "HomeScreenView" : "SignInView"});
  }
}

}  // namespace
}  // namespace velmora::testing
