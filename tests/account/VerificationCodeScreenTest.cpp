/*
 * Drives the code screen through its real view and presenter while scripted services answer, and
 * checks texts, buttons, recorded calls and the screen on top. A test sets the fakes' answers
 * first, opens the screen, types a code, steps the frames and only then reads the result. The
 * pending record starts as a password reset, so a test that sets no purpose exercises reset_, and
 * one that sets Registration exercises registration_. Tests that loop over cases go back to the
 * loading screen after each one, because the fakes and the navigation history are shared by the
 * whole test.
 */
#include <gtest/gtest.h>

#include "account/support/CodeScreenTest.h"

namespace velmora::testing {
namespace {

using Names = VerificationCodeView::Names;

// Runs each confirmation result through a fresh code screen. A success or a kind 3 failure leaves
// the screen; kinds 1, 2 and 4 stay on it with their own message.
TEST_F(CodeScreenTest, RegistrationOutcomesLeadToTheirScreenOrMessage) {
  struct Case {
    RegistrationResult result;
    const char* screen;
    const char* message;
  };
  const Case cases[] = {
      {RegistrationResult::Success(), "HomeScreenView", ""},
      {RegistrationResult::Failure(1), "VerificationCodeView", "The registration has expired. Please register again."},
      {RegistrationResult::Failure(2), "VerificationCodeView", "This code is not correct. Please check it and try again."},
      // The account exists: the user goes on to sign in.
      {RegistrationResult::Failure(3), "SignInView", "Your account was created. Please sign in."},
      // The right code for an address that has an account: no wrong-code notice.
      {RegistrationResult::Failure(4), "VerificationCodeView", "An account already uses this e-mail. Please sign in."},
  };
  for (const auto& c : cases) {
    record_->purpose = CodePurpose::Registration;
    registration_->confirm = c.result;
    OpenCodeScreen();
    // The letter is dropped, so "12a34" becomes "1234". Those four digits are sent at once: the
    // confirm button is not pressed in this test.
    code_->TypeCode("12a34");
    Frames(2);
    EXPECT_EQ(Top(), c.screen) << c.result.FailureKind;
    EXPECT_EQ(code_->ErrorText(), c.message);
    EXPECT_EQ(registration_->codes.back(), "1234");
    // Whatever the outcome, the overlay must have no holder left, or it would stay over the next
    // screen.
    EXPECT_EQ(overlay_->holders, 0);
    // A failed case leaves its code screen open, so the history is reset before the next one.
    Navigation().ResetAndOpen<LoadingScreenView>();
    Frames(2);
  }
  // A registration code must go to the registration service alone.
  EXPECT_TRUE(reset_->codes.empty());
  // The sign-in screen is told why it opened.
  EXPECT_EQ(status_->notices, std::vector<std::string>{"Your account was created. Please sign in."});
}

TEST_F(CodeScreenTest, AResetCodeOpensTheNewPasswordScreenOrIsRejected) {
  OpenCodeScreen();
  // A plain rejection: auth_->lastCodeFailure is not set here, which gives the general wrong-code
  // text.
  reset_->check = CodeCheckResult(false, CodeCheckFailure::Rejected);
  code_->TypeCode("9876");
  Frames(2);
  EXPECT_EQ(Top(), "VerificationCodeView");
  EXPECT_EQ(code_->ErrorText(), "This code is not correct. Please check it and try again.");
  reset_->check = CodeCheckResult(true, CodeCheckFailure::None);
  // The rejected digits stay in the field, so the button sends the same code again without new
  // typing. That is why "9876" is recorded twice below.
  std::static_pointer_cast<engine::ui::Button>(CodeQ(Names::ConfirmButton))->Clicked().Invoke();
  Frames(2);
  EXPECT_EQ(Top(), "NewPasswordView");
  EXPECT_EQ(reset_->codes, (std::vector<std::string>{"9876", "9876"}));
  EXPECT_TRUE(registration_->codes.empty());
}

TEST_F(CodeScreenTest, AFailureThatEscapesIsShownAndLoggedNotThrown) {
  record_->purpose = CodePurpose::Registration;
  // ScriptedRegistration throws this text instead of returning a result. It does not speak of the
  // connection, so the general message is expected.
  registration_->failure = "settings could not be saved";
  OpenCodeScreen();
  code_->TypeCode("1234");
  Frames(2);
  EXPECT_EQ(code_->ErrorText(), "Something went wrong. Please try again.");
  // The exception path must release the overlay just as a normal answer does.
  EXPECT_EQ(overlay_->holders, 0);
}

TEST_F(CodeScreenTest, ResendIsLockedForAMinuteAndAFailedResendKeepsItOpen) {
  OpenCodeScreen();
  auto resend = std::static_pointer_cast<engine::ui::Button>(CodeQ(Names::ResendButton));
  // OpenCodeScreen has already run three frames, and the label still shows the full minute.
  EXPECT_EQ(resend->Text(), "Send again in 1:00");
  EXPECT_FALSE(resend->EnabledSelf());
  Seconds(60.0);
  EXPECT_EQ(resend->Text(), "Send the code again");
  // The click below is invoked directly on the event, so the enabled state has to be checked on
  // its own.
  ASSERT_TRUE(resend->EnabledSelf());

  // The sender answers false here rather than throwing: a refused resend, not an escaped error.
  sender_->sent = false;
  resend->Clicked().Invoke();
  Frames(2);
  EXPECT_EQ(code_->ErrorText(), "The code could not be sent again. Please try later.");
  // Only a sent code starts the countdown again; after a refusal the user can retry at once.
  EXPECT_TRUE(resend->EnabledSelf());
  // A fatal check, because the next line reads the first element.
  ASSERT_EQ(sender_->requests.size(), 1u);
  // The purpose sent along follows the pending record, which is a password reset by default.
  EXPECT_EQ(sender_->requests[0].purpose, SignInProvider::PasswordReset);

  // This time the resend succeeds, so the lock starts again from the full minute.
  sender_->sent = true;
  resend->Clicked().Invoke();
  Frames(2);
  EXPECT_EQ(resend->Text(), "Send again in 1:00");
  EXPECT_FALSE(resend->EnabledSelf());
}

TEST_F(CodeScreenTest, TheDigitCellsShowTheFilteredCodeAndConfirmWaitsForFour) {
  OpenCodeScreen();
  // U+0662 is the Arabic-Indic digit two, which takes two bytes in UTF-8. The filter keeps it as a
  // digit and drops the "x", leaving two characters in three bytes, so cells must be filled by
  // character and not by byte.
  code_->TypeCode("4\u0662x");
  Frames(1);
  auto cell = [&](int i) {
    return std::static_pointer_cast<engine::ui::Label>(CodeQ(std::string(Names::DigitPrefix) + std::to_string(i)))->Text();
  };
  EXPECT_EQ(cell(0), "4");
  EXPECT_EQ(cell(1), "\u0662");
  EXPECT_EQ(cell(2), "");
  // The field itself is rewritten to the filtered text, so the cells and the value agree.
  EXPECT_EQ(std::static_pointer_cast<engine::ui::TextField>(CodeQ(Names::CodeField))->Value(), "4\u0662");
  // Two digits of four: the button stays off and nothing is sent.
  EXPECT_FALSE(CodeQ(Names::ConfirmButton)->EnabledSelf());
  EXPECT_TRUE(reset_->codes.empty());
}

// The message is chosen from the text of the exception, without regard to case: "TIMED OUT" counts
// as a connection failure, while the settings text falls back to the general message. Three texts
// and two purposes make six runs.
TEST_F(CodeScreenTest, AFailureNamingTheConnectionSaysTheServerWasNotReached) {
  struct Case {
    const char* failure;
    const char* message;
  };
  for (const Case& c : {Case{"Connection refused", "The server could not be reached. Please check your connection."},
                        Case{"Operation TIMED OUT after 30000 ms",
                             "The server could not be reached. Please check your connection."},
                        Case{"settings could not be saved", "Something went wrong. Please try again."}}) {
    for (auto purpose : {CodePurpose::Registration, CodePurpose::PasswordReset}) {
      record_->purpose = purpose;
      // The same failure is set on all three fakes, so the expected text holds whichever of them
      // the purpose leads to.
      registration_->failure = c.failure;
      auth_->failure = c.failure;
      reset_->failure = c.failure;
      OpenCodeScreen();
      code_->TypeCode("1234");
      Frames(2);
      EXPECT_EQ(code_->ErrorText(), c.message) << c.failure;
      EXPECT_EQ(overlay_->holders, 0);
      Navigation().ResetAndOpen<LoadingScreenView>();
      Frames(2);
    }
  }
}

// The answer stays a wrong-code result throughout; only auth_->lastCodeFailure changes, and it
// decides the text and whether the resend is unlocked. Both purposes must behave alike.
TEST_F(CodeScreenTest, ACodeUsedUpByWrongTriesSaysSoAndTheResendIsReadyAtOnce) {
  for (auto purpose : {CodePurpose::Registration, CodePurpose::PasswordReset}) {
    record_->purpose = purpose;
    registration_->confirm = RegistrationResult::Failure(2);
    reset_->check = CodeCheckResult(false, CodeCheckFailure::Rejected);
    OpenCodeScreen();
    auto resend = std::static_pointer_cast<engine::ui::Button>(CodeQ(Names::ResendButton));
    // The later checks mean something only if the countdown is running at this point.
    ASSERT_FALSE(resend->EnabledSelf()) << "the countdown runs";
    // A wrong code is only wrong: the countdown goes on.
    auth_->lastCodeFailure = std::string(routes::keywords::kCodeInvalid);
    code_->TypeCode("1111");
    Frames(2);
    EXPECT_EQ(code_->ErrorText(), "This code is not correct. Please check it and try again.");
    EXPECT_FALSE(resend->EnabledSelf());
    // The fifth is answered "used up": only a new code helps.
    auth_->lastCodeFailure = std::string(routes::keywords::kCodeAttemptsExceeded);
    // A rejected code stays in the field, so it is emptied before the next four digits are typed.
    code_->TypeCode("");
    code_->TypeCode("2222");
    Frames(2);
    EXPECT_EQ(code_->ErrorText(),
              "Too many wrong codes: this code can no longer be used. Please ask for a new code.");
    EXPECT_TRUE(resend->EnabledSelf());
    EXPECT_EQ(resend->Text(), "Send the code again");
    // Long enough for a countdown still running to write its next second over the label.
    Seconds(2.0);
    EXPECT_EQ(resend->Text(), "Send the code again") << "no countdown writes over it";
    // An expired code says so.
    auth_->lastCodeFailure = std::string(routes::keywords::kCodeExpired);
    code_->TypeCode("");
    code_->TypeCode("3333");
    Frames(2);
    EXPECT_EQ(code_->ErrorText(), "This code has expired. Please ask for a new code.");
    // After the code was used up the backend has none for the address.
    auth_->lastCodeFailure = std::string(routes::keywords::kCodeMissing);
    code_->TypeCode("");
    code_->TypeCode("4444");
    Frames(2);
    EXPECT_EQ(code_->ErrorText(), "This code can no longer be used. Please ask for a new code.");
    Navigation().ResetAndOpen<LoadingScreenView>();
    Frames(2);
  }
}

TEST_F(CodeScreenTest, TheCaretBlinksInTheCellOfTheNextDigitWhileTheFieldHasTheFocus) {
  OpenCodeScreen();
  auto field = std::static_pointer_cast<engine::ui::TextField>(CodeQ(Names::CodeField));
  // Collects the indexes of all cells whose caret is displayed, so a caret in a wrong cell or in
  // two cells at once fails the comparison.
  auto shownCarets = [&] {
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
      if (CodeQ(std::string(Names::CaretPrefix) + std::to_string(i))->GetComputedStyle().display !=
          engine::ui::DisplayStyle::None) {
        shown.push_back(i);
      }
    }
    return shown;
  };
  EXPECT_TRUE(shownCarets().empty()) << "no caret without the focus";
  field->Focus();
  // The blink starts with its off phase, then turns every half second
  // (looked at in the middle of each phase).
  Seconds(0.25);
  EXPECT_TRUE(shownCarets().empty());
  Seconds(0.5);
  EXPECT_EQ(shownCarets(), std::vector<int>{0});
  Seconds(0.5);
  EXPECT_TRUE(shownCarets().empty());
  Seconds(0.5);
  EXPECT_EQ(shownCarets(), std::vector<int>{0});
  // The caret's cell equals the number of digits typed: two digits put it in cell 2, three in cell
  // 3, and four leave no cell for it.
  code_->TypeCode("12");
  Frames(1);
  EXPECT_EQ(shownCarets(), std::vector<int>{2}) << "where the third digit goes";
  code_->TypeCode("123");
  Frames(1);
  EXPECT_EQ(shownCarets(), std::vector<int>{3});
  // By default the check succeeds and would open the new password screen; a rejection keeps this
  // one in place.
  reset_->check = CodeCheckResult(false, CodeCheckFailure::Rejected);
  code_->TypeCode("1234");
  Frames(1);
  EXPECT_TRUE(shownCarets().empty()) << "a full code has no next digit";
  // Back to two digits, so that a free cell exists and only the lost focus can explain the missing
  // caret.
  code_->TypeCode("12");
  field->Blur();
  Frames(1);
  EXPECT_TRUE(shownCarets().empty()) << "no caret once the focus left";
  // A full second spans both blink phases, so a blink still running would have turned the caret
  // on.
  Seconds(1.0);
  EXPECT_TRUE(shownCarets().empty());
}

}  // namespace
}  // namespace velmora::testing
