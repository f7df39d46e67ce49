// What every account form shares: the placeholder over a blank field, and
// the panel kept above an on-screen keyboard with the title sliding away
// while it is up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/support/CodeScreenTest.h"
#include "ui/layout/OnScreenKeyboard.h"

namespace velmora::testing {
namespace {

// Reads the computed style, so a rule from a style sheet counts as well as an inline value. A null
// element counts as not displayed.
bool IsDisplayed(const std::shared_ptr<engine::ui::VisualElement>& element) {
  return element && element->GetComputedStyle().display != engine::ui::DisplayStyle::None;
}

class AccountFormsTest : public CodeScreenTest {
 protected:
  // The keyboard state is static and outlives the fixture, so it is reset here, even after a
  // failed assertion, and can't lift the panels of the next test.
  ~AccountFormsTest() override { OnScreenKeyboard::SetState(false, 0.0f); }

  template <class View>
  std::shared_ptr<View> OpenForm() {
    Navigation().Open<View>();
    // Takes the newest history entry as the form just opened. The cast is unchecked, so this
    // relies on Open having put a view of that type at the end.
    auto view = std::static_pointer_cast<View>(History().History().back().record.view);
    // Lets a few frames pass before the caller looks at the form's elements and styles.
    Frames(3);
    return view;
  }
  // Each form's fields with their placeholders: the label by its name, or
  // the field's own.
  struct Field {
    std::string_view field;
    // Empty when the placeholder has no name of its own; it is then searched for inside the field
    // by its class.
    std::string_view placeholder;
  };
  // Takes each field through blank, "x", a single space and blank again. An ASSERT failing here
  // leaves only this helper, so the calling test goes on with its next form.
  void ExpectPlaceholdersFollowTheFields(AccountFormView& view, const std::vector<Field>& fields) {
    auto root = view.DocumentRoot();
    for (const auto& f : fields) {
      auto field = root->Q<engine::ui::TextField>(f.field);
      ASSERT_NE(field, nullptr) << f.field;
      auto label = f.placeholder.empty() ? field->Q({}, AccountFormView::kPlaceholderClass) : root->Q(f.placeholder);
      ASSERT_NE(label, nullptr) << f.field;
      EXPECT_TRUE(IsDisplayed(label)) << f.field << " is blank";
      EXPECT_FALSE(std::static_pointer_cast<engine::ui::Label>(label)->Text().empty());
      field->SetValue("x");
      EXPECT_FALSE(IsDisplayed(label)) << f.field << " has a value";
      // A space is not an empty string, so this step separates a test for blankness from a test
      // for emptiness.
      field->SetValue(" ");
      EXPECT_TRUE(IsDisplayed(label)) << f.field << " holds only a blank";
      field->SetValue("");
      EXPECT_TRUE(IsDisplayed(label)) << f.field << " is blank again";
    }
  }
};

TEST_F(AccountFormsTest, APlaceholderShowsOverEachFieldWhileItIsBlank) {
  using R = RegistrationView::Names;
  ExpectPlaceholdersFollowTheFields(*OpenForm<RegistrationView>(), {{R::NameField, R::NamePlaceholder},
                                                                     {R::EmailField, R::EmailPlaceholder},
                                                                     {R::PasswordField, R::PasswordPlaceholder}});
  using P = PasswordResetRequestView::Names;
  ExpectPlaceholdersFollowTheFields(*OpenForm<PasswordResetRequestView>(), {{P::EmailField, P::EmailPlaceholder}});
  using N = NewPasswordView::Names;
  // These two fields have unnamed placeholders, so the empty names select the search by class.
  ExpectPlaceholdersFollowTheFields(*OpenForm<NewPasswordView>(), {{N::PasswordField, {}}, {N::RepeatField, {}}});
}

TEST_F(AccountFormsTest, WhileAKeyboardIsUpThePanelIsLiftedAndTheTitleSlidesAway) {
  auto form = OpenForm<RegistrationView>();
  auto root = form->DocumentRoot();
  auto title = root->Q(RegistrationView::Names::TitleLabel);
  auto email = root->Q<engine::ui::TextField>(RegistrationView::Names::EmailField);
  // Asserted first because everything below dereferences it.
  ASSERT_NE(form->Avoider(), nullptr);

  // A desktop has no on-screen keyboard: the focus changes nothing.
  email->Focus();
  // The wait gives a change time to show up; checking at once could pass merely because nothing
  // had moved yet.
  Seconds(0.5);
  EXPECT_FALSE(form->Avoider()->KeyboardShown());
  EXPECT_FLOAT_EQ(title->GetComputedStyle().opacity, 1.0f);
  EXPECT_FLOAT_EQ(form->Avoider()->CurrentLift(), 0.0f);

  // A touch screen's keyboard over the lower 300 px of 800.
  OnScreenKeyboard::SetState(true, 300.0f);
  Seconds(0.5);
  EXPECT_TRUE(form->Avoider()->KeyboardShown());
  // Strictly more than the keyboard's 300: a lift of exactly 300 would mean that the extra offset
  // is missing.
  EXPECT_GT(form->Avoider()->CurrentLift(), 300.0f) << "the keyboard's share and the offset";
  EXPECT_FLOAT_EQ(title->GetComputedStyle().opacity, 0.0f);

  // Hiding the keyboard must undo everything: the lift returns to 0 and the title to full opacity,
  // without the form being reopened.
  OnScreenKeyboard::SetState(false, 0.0f);
  Seconds(0.5);
  EXPECT_FALSE(form->Avoider()->KeyboardShown());
  EXPECT_FLOAT_EQ(form->Avoider()->CurrentLift(), 0.0f);
  EXPECT_FLOAT_EQ(title->GetComputedStyle().opacity, 1.0f);
}

TEST_F(AccountFormsTest, TheCodeScreenAndTheOtherFormsKeepTheirFieldsAboveTheKeyboardToo) {
  // Set before any form is opened, so each one has to pick up a keyboard that is already showing,
  // not just react to a change as in the test above.
  OnScreenKeyboard::SetState(true, 300.0f);
  // Functions rather than ready views: each form is opened only when the loop reaches it, and the
  // different view types fit one list through their common base.
  const std::vector<std::pair<std::function<std::shared_ptr<AccountFormView>()>, std::string_view>> forms = {
      {[&] { return OpenForm<VerificationCodeView>(); }, VerificationCodeView::Names::CodeField},
      {[&] { return OpenForm<PasswordResetRequestView>(); }, PasswordResetRequestView::Names::EmailField},
      {[&] { return OpenForm<NewPasswordView>(); }, NewPasswordView::Names::RepeatField},
  };
  for (const auto& [open, fieldName] : forms) {
    auto form = open();
    ASSERT_NE(form->Avoider(), nullptr) << fieldName;
    // The field is focused while the keyboard is up; for the new password form it is the repeat
    // field that must stay above it.
    form->DocumentRoot()->Q<engine::ui::TextField>(fieldName)->Focus();
    Seconds(0.5);
    EXPECT_TRUE(form->Avoider()->KeyboardShown()) << fieldName;
    // Only some lift is required here, since the forms are laid out differently; the comparison
    // with the keyboard's height is made for the registration form.
    EXPECT_GT(form->Avoider()->CurrentLift(), 0.0f) << fieldName;
    // Moves off the form before the next one is opened, so every round starts from the same
    // screen.
    Navigation().ResetAndOpen<LoadingScreenView>();
    Frames(2);
  }
}

}  // namespace
}  // namespace velmora::testing
