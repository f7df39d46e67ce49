// The code screen in a window with the application's texts, in English and
// Russian. With VELMORA_SCREENSHOT_DIR set, the frames are also written
// there (code-en.png, code-ru.png, and likewise for the other forms).
#include "WindowSession.h"
#include "account/support/CodeScreenTest.h"

namespace velmora::testing {
namespace {

// Runs the CodeScreenTest fixture in a window, so a test can check both the text of an element and
// the pixels drawn for it.
class CodeWindowTest : public WindowShellTest<CodeScreenTest, LoadingScreenView> {
 protected:
  CodeWindowTest() : WindowShellTest(true) {}
  // Runs ten frames first, so that the latest change is laid out and drawn before the picture is
  // taken. The language code is added to the name, so "code" becomes "code-en" and the two
  // languages do not overwrite each other.
  std::shared_ptr<engine::Texture2D> Capture(const std::string& name) {
    Frames(10);
    return WindowSession::Capture(name + "-" + Language().LanguageCode());
  }
  ILocalizationService& Language() { return *container_.Resolve<ILocalizationService>(); }
  // Takes frame coordinates; the tests pass positions from WorldBound straight in.
  engine::Color At(const engine::Texture2D& frame, float x, float y) {
    return WindowSession::At(frame, x, y);
  }

};

TEST_F(CodeWindowTest, TheCodeScreenShowsItsTextsAndDigitsInEnglishAndRussian) {
  // A successful check would leave for the new password screen; the rejection keeps the four
  // digits and the error on show for the picture.
  reset_->check = CodeCheckResult(false, CodeCheckFailure::Rejected);
  for (std::string language : {"en", "ru"}) {
    // Set before the screen opens, so the screen is built with the texts of this language.
    Language().SetLanguage(language);
    OpenCodeScreen();
    code_->TypeCode("4821");
    auto frame = Capture("code");
    // Fatal, since the frame is dereferenced for the pixel checks below.
    ASSERT_TRUE(frame);
    const bool ru = language == "ru";
    EXPECT_EQ(std::static_pointer_cast<engine::ui::Label>(CodeQ("code-title"))->Text(),
              ru ? "Введите код" : "Enter the code");
    EXPECT_EQ(ButtonText(VerificationCodeView::Names::ResendButton),
              ru ? "Повторить через 1:00" : "Send again in 1:00");
    EXPECT_EQ(code_->ErrorText(), ru ? "Код неверный. Проверьте его и попробуйте ещё раз."
                                     : "This code is not correct. Please check it and try again.");
    // The four cells sit in one row, left to right, inside the card.
    auto first = CodeQ("code-digit-0")->WorldBound(), last = CodeQ("code-digit-3")->WorldBound();
    EXPECT_NEAR(first.y, last.y, 0.5f);
    // The right edge of the first cell must lie left of the last cell.
    EXPECT_LT(first.x + first.width, last.x);
    auto card = CodeQ("code-card")->WorldBound();
    EXPECT_GE(first.x, card.x);
    EXPECT_LE(last.x + last.width, card.x + card.width);
    // A cell is drawn apart from the card around it.
    EXPECT_NE(At(*frame, first.x + 3, first.y + 3), At(*frame, card.x + 4, first.y + first.height / 2));
    // The next language opens a new screen, whose countdown starts at 1:00 again.
    Navigation().NavigateBack();
    Frames(3);
  }
}

TEST_F(CodeWindowTest, TheRegistrationFormShowsItsTextsAndErrorsInEnglishAndRussian) {
  for (std::string language : {"en", "ru"}) {
    Language().SetLanguage(language);
    OpenRegistration();
    FormField(RegistrationView::Names::NameField)->SetValue("Ada");
    // The domain has no dot, so the address is not valid. The error must appear from the typing
    // alone: the submit button is never clicked here.
    FormField(RegistrationView::Names::EmailField)->SetValue("ada@exam");
    auto frame = Capture("registration");
    ASSERT_TRUE(frame);
    const bool ru = language == "ru";
    auto submit = form_->DocumentRoot()->Q<engine::ui::Button>(RegistrationView::Names::SubmitButton);
    EXPECT_EQ(submit->Text(), ru ? "Создать аккаунт" : "Create the account");
    EXPECT_EQ(form_->ErrorText(), ru ? "Введите правильный адрес электронной почты."
                                     : "Please enter a valid e-mail address.");
    // The e-mail field at fault is framed in the danger colour, the name field is not.
    auto email = FormField(RegistrationView::Names::EmailField)->WorldBound();
    auto name = FormField(RegistrationView::Names::NameField)->WorldBound();
    // Half a unit below the top edge and at mid-width, the sample hits the frame line and stays
    // away from the corners.
    auto bad = At(*frame, email.x + email.width / 2, email.y + 0.5f);
    auto good = At(*frame, name.x + name.width / 2, name.y + 0.5f);
    // The exact colour is not fixed here: the frame only has to be more red than blue and differ
    // from that of the valid field.
    EXPECT_GT(bad.r, bad.b);
    EXPECT_NE(bad, good);
    Navigation().NavigateBack();
    Frames(3);
  }
}

TEST_F(CodeWindowTest, TheLastTwoResetPagesShowTheirTextsInEnglishAndRussian) {
  for (std::string language : {"en", "ru"}) {
    Language().SetLanguage(language);
    const bool ru = language == "ru";
    Navigation().Open<NewPasswordView>();
    // The page just opened is the last history entry. The cast is unchecked, so it relies on the
    // Open call directly above.
    auto form = std::static_pointer_cast<NewPasswordView>(History().History().back().record.view);
    Frames(3);
    auto root = form->DocumentRoot();
    root->Q<engine::ui::TextField>(NewPasswordView::Names::PasswordField)->SetValue("abcd1234");
    // "abcd12" differs from "abcd1234", so the mismatch is reported before anything is saved.
    root->Q<engine::ui::TextField>(NewPasswordView::Names::RepeatField)->SetValue("abcd12");
    auto frame = Capture("new-password");
    ASSERT_TRUE(frame);
    EXPECT_EQ(root->Q<engine::ui::Label>("new-password-title")->Text(), ru ? "Новый пароль" : "A new password");
    EXPECT_EQ(root->Q<engine::ui::Button>(NewPasswordView::Names::SaveButton)->Text(), ru ? "Сохранить" : "Save");
    EXPECT_EQ(form->ErrorText(), ru ? "Пароли не совпадают." : "The passwords do not match.");
    // The repetition at fault is framed in the danger colour, the password is not.
    auto repeat = root->Q(NewPasswordView::Names::RepeatField)->WorldBound();
    auto password = root->Q(NewPasswordView::Names::PasswordField)->WorldBound();
    auto bad = At(*frame, repeat.x + repeat.width / 2, repeat.y + 0.5f);
    EXPECT_GT(bad.r, bad.b);
    EXPECT_NE(bad, At(*frame, password.x + password.width / 2, password.y + 0.5f));

    // With equal passwords the save goes through, because reset_->changed is a success by default,
    // and the confirmation page opens.
    root->Q<engine::ui::TextField>(NewPasswordView::Names::RepeatField)->SetValue("abcd1234");
    root->Q<engine::ui::Button>(NewPasswordView::Names::SaveButton)->Clicked().Invoke();
    Frames(3);
    // Fatal, because the lines below look up elements that exist only on this page.
    ASSERT_EQ(Top(), "PasswordChangedView");
    auto page = History().History().back().record.view->DocumentRoot();
    frame = Capture("password-changed");
    ASSERT_TRUE(frame);
    EXPECT_EQ(page->Q<engine::ui::Label>(PasswordChangedView::Names::MessageLabel)->Text(),
              ru ? "Пароль изменён." : "Your password was changed.");
    auto button = page->Q<engine::ui::Button>(PasswordChangedView::Names::ContinueButton);
    EXPECT_EQ(button->Text(), ru ? "Продолжить" : "Continue");
    // The message sits above its button, both inside the card.
    auto message = page->Q(PasswordChangedView::Names::MessageLabel)->WorldBound();
    auto card = page->Q("password-changed-card")->WorldBound();
    // The bottom edge of the message must be above the top edge of the button.
    EXPECT_LT(message.y + message.height, button->WorldBound().y);
    EXPECT_GE(message.x, card.x);
    // Drops the history of this pass, so the second language starts from the loading screen too.
    Navigation().ResetAndOpen<LoadingScreenView>();
    Frames(3);
  }
}

}  // namespace
}  // namespace velmora::testing
