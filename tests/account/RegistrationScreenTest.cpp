#include <gtest/gtest.h>

#include "account/support/CodeScreenTest.h"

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
  FormField(Names::EmailField)->SetValue("ada@exam");
  EXPECT_EQ(form_->ErrorText(), "Please enter a valid e-mail address.");
  EXPECT_TRUE(FormField(Names::EmailField)->ClassListContains(RegistrationView::kInvalidClass));
  FormField(Names::EmailField)->SetValue("ada@example.org");
  FormField(Names::PasswordField)->SetValue("abcdefg1");
  EXPECT_EQ(form_->ErrorText(), "");
  EXPECT_FALSE(FormField(Names::EmailField)->ClassListContains(RegistrationView::kInvalidClass));
  EXPECT_TRUE(submit->EnabledSelf());
}

TEST_F(CodeScreenTest, AnAcceptedRegistrationOpensTheCodeScreenElseTheFormSaysWhy) {
  struct Case {
    RegistrationResult start;
    const char* screen;
    const char* message;
  };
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
    EXPECT_EQ(form_->ErrorText(), c.message);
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
  form_ = std::static_pointer_cast<RegistrationView>(History().History().back().record.view);
  Frames(3);
  form_->DocumentRoot()->Q<engine::ui::Button>(Names::BackButton)->Clicked().Invoke();
  Frames(1);
  EXPECT_EQ(Top(), "HomeScreenView");
  EXPECT_EQ(History().History().size(), 1u);
}

}  // namespace
}  // namespace velmora::testing
