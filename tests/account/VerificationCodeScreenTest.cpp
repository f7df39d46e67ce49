#include <gtest/gtest.h>

#include "account/support/CodeScreenTest.h"

namespace velmora::testing {
namespace {

using Names = VerificationCodeView::Names;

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
    code_->TypeCode("12a34");
    Frames(2);
    EXPECT_EQ(Top(), c.screen) << c.result.FailureKind;
    EXPECT_EQ(code_->ErrorText(), c.message);
    EXPECT_EQ(registration_->codes.back(), "1234");
    EXPECT_EQ(overlay_->holders, 0);
    Navigation().ResetAndOpen<LoadingScreenView>();
    Frames(2);
  }
  EXPECT_TRUE(reset_->codes.empty());
  // The sign-in screen is told why it opened.
  EXPECT_EQ(status_->notices, std::vector<std::string>{"Your account was created. Please sign in."});
}

TEST_F(CodeScreenTest, AResetCodeOpensTheNewPasswordScreenOrIsRejected) {
  OpenCodeScreen();
  reset_->check = CodeCheckResult(false, CodeCheckFailure::Rejected);
  code_->TypeCode("9876");
  Frames(2);
  EXPECT_EQ(Top(), "VerificationCodeView");
  EXPECT_EQ(code_->ErrorText(), "This code is not correct. Please check it and try again.");
  reset_->check = CodeCheckResult(true, CodeCheckFailure::None);
  std::static_pointer_cast<engine::ui::Button>(CodeQ(Names::ConfirmButton))->Clicked().Invoke();
  Frames(2);
  EXPECT_EQ(Top(), "NewPasswordView");
  EXPECT_EQ(reset_->codes, (std::vector<std::string>{"9876", "9876"}));
  EXPECT_TRUE(registration_->codes.empty());
}

TEST_F(CodeScreenTest, AFailureThatEscapesIsShownAndLoggedNotThrown) {
  record_->purpose = CodePurpose::Registration;
  registration_->failure = "settings could not be saved";
  OpenCodeScreen();
  code_->TypeCode("1234");
  Frames(2);
  EXPECT_EQ(code_->ErrorText(), "Something went wrong. Please try again.");
  EXPECT_EQ(overlay_->holders, 0);
}

TEST_F(CodeScreenTest, ResendIsLockedForAMinuteAndAFailedResendKeepsItOpen) {
  OpenCodeScreen();
  auto resend = std::static_pointer_cast<engine::ui::Button>(CodeQ(Names::ResendButton));
  EXPECT_EQ(resend->Text(), "Send again in 1:00");
  EXPECT_FALSE(resend->EnabledSelf());
  Seconds(60.0);
  EXPECT_EQ(resend->Text(), "Send the code again");
  ASSERT_TRUE(resend->EnabledSelf());

  sender_->sent = false;
  resend->Clicked().Invoke();
  Frames(2);
  EXPECT_EQ(code_->ErrorText(), "The code could not be sent again. Please try later.");
  EXPECT_TRUE(resend->EnabledSelf());
  ASSERT_EQ(sender_->requests.size(), 1u);
  EXPECT_EQ(sender_->requests[0].purpose, SignInProvider::PasswordReset);

  sender_->sent = true;
  resend->Clicked().Invoke();
  Frames(2);
  EXPECT_EQ(resend->Text(), "Send again in 1:00");
  EXPECT_FALSE(resend->EnabledSelf());
}

TEST_F(CodeScreenTest, TheDigitCellsShowTheFilteredCodeAndConfirmWaitsForFour) {
  OpenCodeScreen();
  code_->TypeCode("4\u0662x");
  Frames(1);
  auto cell = [&](int i) {
    return std::static_pointer_cast<engine::ui::Label>(CodeQ(std::string(Names::DigitPrefix) + std::to_string(i)))->Text();
  };
  EXPECT_EQ(cell(0), "4");
  EXPECT_EQ(cell(1), "\u0662");
  EXPECT_EQ(cell(2), "");
  EXPECT_EQ(std::static_pointer_cast<engine::ui::TextField>(CodeQ(Names::CodeField))->Value(), "4\u0662");
  EXPECT_FALSE(CodeQ(Names::ConfirmButton)->EnabledSelf());
  EXPECT_TRUE(reset_->codes.empty());
}

}  // namespace
}  // namespace velmora::testing
