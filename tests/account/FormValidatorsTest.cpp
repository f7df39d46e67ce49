// The canvas sign-in and sign-up forms: which inputs are accepted, which
// messages show in which labels, and when the submit button is enabled.
#include <gtest/gtest.h>

#include "account/SignInFormValidator.h"
#include "account/SignUpFormValidator.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScanSteps.h"
#include "engine/ui/canvas/Button.h"
#include "support/EngineTest.h"
#include "support/RepeatedText.h"
#include "ui/ShellTestSupport.h"
#include "ui/widgets/FieldLimits.h"

namespace velmora::testing {
namespace {

using engine::canvas::InputField;
using engine::canvas::Text;

TEST(FormValidatorPatternsTest, EmailPatternsOfBothForms) {
  struct Case {
    const char* text;
    bool signIn;
    bool signUp;
  };
  const Case cases[] = {
      {"ada@example.org", true, true},
      {"first.last+tag@mail.example.co", true, true},
      {"ada@example", false, false},
      {"@example.org", false, false},
      {"ada@@example.org", false, false},
      {"ada @example.org", false, false},
      {"", false, false},
      // The sign-in form only keeps slips away; the sign-up form asks for a
      // real top-level part and the usual characters.
      {"ada@example.o", true, false},
      {"адa@пример.рф", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SignInFormValidator::IsValidEmail(c.text), c.signIn) << c.text;
    EXPECT_EQ(SignUpFormValidator::IsValidEmail(c.text), c.signUp) << c.text;
  }
}

// The keys are compared as a list, because their order decides which message gets a label first.
// An empty password breaks both rules and reports both, and "пароль1a" passes with eight units
// although it takes 14 bytes.
TEST(FormValidatorPatternsTest, PasswordLengthAndPatternGiveTheirKeysInOrder) {
  using Keys = std::vector<std::string>;
  const std::string shortKey(SignUpFormValidator::kPasswordTooShortKey);
  const std::string patternKey(SignUpFormValidator::kPasswordPatternKey);
  struct Case {
    const char* text;
    Keys keys;
  };
  const Case cases[] = {
      {"abcdef12", {}},                       // exactly eight characters
      {"abcde12", {shortKey}},                // seven
      {"abcdefgh", {patternKey}},             // no digit
      {"12345678", {patternKey}},             // no letter
      {"abcdefg", {shortKey, patternKey}},    // both, too short first
      {"", {shortKey, patternKey}},
      {"пароль1a", {}},                       // eight UTF-16 units, not bytes
  };
  for (const auto& c : cases) {
    auto check = SignUpFormValidator::ValidatePassword(c.text);
    EXPECT_EQ(check.messageKeys, c.keys) << c.text;
    // The flag must agree with the list in each row: a password is accepted exactly when there is
    // no key.
    EXPECT_EQ(check.ok, c.keys.empty()) << c.text;
  }
}

// Pasted text used to overflow the stack of the pattern match (50 KB of
// e-mail, 100 KB of password); the limits count characters, not bytes.
TEST(FormValidatorPatternsTest, TextOverTheFieldLimitIsRefusedHoweverLong) {
  const std::string domain = "@example.org";
  // The domain has 12 characters, so a local part of the limit minus 12 gives an address exactly
  // at the limit, and one more letter goes over it. The rows with "я" take two bytes for each such
  // letter; sign-in accepts the one at the limit, which a count of bytes would refuse.
  const std::size_t local = FieldLimits::kEmail - domain.size();
  struct EmailCase {
    std::string text;
    bool signIn;
    bool signUp;
  };
  const EmailCase emails[] = {
      {Repeated("a", local) + domain, true, true},
      {Repeated("a", local + 1) + domain, false, false},
      {Repeated("я", local) + domain, true, false},
      {Repeated("я", local + 1) + domain, false, false},
      {Repeated("a", 50 * 1024) + domain, false, false},
  };
  for (const auto& c : emails) {
    EXPECT_EQ(SignInFormValidator::IsValidEmail(c.text), c.signIn) << c.text.size();
    EXPECT_EQ(SignUpFormValidator::IsValidEmail(c.text), c.signUp) << c.text.size();
  }
  using Keys = std::vector<std::string>;
  const std::string longKey(SignUpFormValidator::kPasswordTooLongKey);
  // Each password starts or ends with what the pattern asks for, so length alone can add a key.
  // "a1" with the limit minus 2 letters is exactly at the limit; one letter more gives the
  // too-long key and no other.
  const std::pair<std::string, Keys> passwords[] = {
      {"a1" + Repeated("a", FieldLimits::kPassword - 2), {}},
      {"a1" + Repeated("a", FieldLimits::kPassword - 1), {longKey}},
      {"a1" + Repeated("п", FieldLimits::kPassword - 2), {}},
      {Repeated("a", 100 * 1024) + "1", {longKey}},
  };
  for (const auto& [text, keys] : passwords) {
    EXPECT_EQ(SignUpFormValidator::ValidatePassword(text).messageKeys, keys) << text.size();
  }
}

// The checks read each character once: a text within the limit costs at most
// its length; one far over it is refused without being read.
TEST(FormValidatorPatternsTest, ChecksReadTheirTextOnce) {
  // Repeated separators are the hard inputs for a pattern match, as each one is a new place to try
  // a split. The texts stay within the e-mail limit, so the checks have to read them and cannot
  // refuse by length.
  const std::string withinLimit[] = {Repeated("a@", FieldLimits::kEmail / 2), Repeated("a.", FieldLimits::kEmail / 2),
                                     "a@" + Repeated(".a", FieldLimits::kEmail / 2 - 1)};
  for (const auto& text : withinLimit) {
    // Take returns the steps counted so far and starts again from zero, so this call only drops
    // what earlier checks have left.
    engine::ScanSteps::Take();
    SignInFormValidator::IsValidEmail(text);
    SignUpFormValidator::IsValidEmail(text);
    // Cut to the password limit, because a longer text would be refused unread and would add
    // nothing to the count.
    SignUpFormValidator::ValidatePassword(text.substr(0, FieldLimits::kPassword));
    const std::size_t steps = engine::ScanSteps::Take();
    // Shows that the checks do count their steps; without it the upper bound would also hold for a
    // counter that never moves.
    EXPECT_GT(steps, 0u) << text;
    // Three checks share the count, and each may read a character once. For a text of 100
    // characters that allows 300 steps, far below what repeated matching would take.
    EXPECT_LE(steps, 3 * text.size()) << text;
  }
  engine::ScanSteps::Take();
  SignInFormValidator::IsValidEmail(Repeated("a@", 50 * 1024));
  SignUpFormValidator::IsValidEmail(Repeated("a.", 50 * 1024));
  SignUpFormValidator::ValidatePassword(Repeated("a1", 50 * 1024));
  // Zero steps for three texts of 100 KB: the length is looked at before the scan begins.
  EXPECT_EQ(engine::ScanSteps::Take(), 0u);
}

class FormValidatorTest : public EngineTest {
 protected:
  // Gives each message key a text of its own, so a label shows which key was looked up. The
  // too-long key has no text here; a test that expects it in a label has to add it first.
  FormValidatorTest() {
    for (auto key : {SignInFormValidator::kInvalidEmailKey, SignUpFormValidator::kInvalidEmailKey,
                     SignUpFormValidator::kPasswordTooShortKey, SignUpFormValidator::kPasswordPatternKey}) {
      localization_->texts["en"][std::string(key)] = "msg:" + std::string(key);
    }
  }
  std::shared_ptr<InputField> Field(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<InputField>();
  }
  std::shared_ptr<Text> Label(const char* name) { return engine::GameObject::Create(name)->AddComponent<Text>(); }
  // Has to build the text the same way as the constructor does, since labels are compared with it.
  static std::string Msg(std::string_view key) { return "msg:" + std::string(key); }

  std::shared_ptr<FakeLocalization> localization_ = std::make_shared<FakeLocalization>();
};

TEST_F(FormValidatorTest, SignInShowsTheEmailMessageAfterEditingAndClearsItWhileTyping) {
  auto object = engine::GameObject::Create("form");
  auto validator = object->AddComponent<SignInFormValidator>();
  validator->Construct(localization_);
  validator->emailField = Field("email");
  validator->passwordField = Field("password");
  validator->submitButton = engine::GameObject::Create("submit")->AddComponent<engine::canvas::Button>();
  validator->errorLabel = Label("error");
  // Set before the form has had its first frame, so the empty label below shows that the form
  // clears its label at the start.
  validator->errorLabel->SetText("left over");
  Frames(2);
  EXPECT_EQ(validator->errorLabel->GetText(), "");
  EXPECT_FALSE(validator->submitButton->Interactable());

  // An empty e-mail left by editing shows nothing and keeps the button off.
  validator->emailField->OnEndEdit().Invoke("");
  EXPECT_EQ(validator->errorLabel->GetText(), "");
  validator->emailField->SetText("ada@example");
  // The test raises the end of editing itself, after setting the text, as leaving the field would
  // do. The message appears only with this event.
  validator->emailField->OnEndEdit().Invoke("ada@example");
  EXPECT_EQ(validator->errorLabel->GetText(), Msg(SignInFormValidator::kInvalidEmailKey));
  // The address is still wrong, yet the message goes: any change of the text clears it, and it is
  // judged again when editing ends.
  validator->emailField->SetText("ada@example.");
  EXPECT_EQ(validator->errorLabel->GetText(), "");

  validator->emailField->SetText("ada@example.org");
  validator->passwordField->SetText("   ");
  EXPECT_FALSE(validator->submitButton->Interactable()) << "a password of blanks";
  // One character is enough. The length and pattern rules belong to the sign-up form and must not
  // lock out a password at sign-in.
  validator->passwordField->SetText("x");
  EXPECT_TRUE(validator->submitButton->Interactable());
}

class SignUpFormTest : public FormValidatorTest {
 protected:
  // The object is inactive while the fields, the button and the labels are assigned, so the form
  // finds them when it is activated. The number of labels is a parameter because it limits how
  // many messages can show at once.
  void Build(int labels) {
    auto object = engine::GameObject::Create("form");
    object->SetActive(false);
    validator_ = object->AddComponent<SignUpFormValidator>();
    validator_->Construct(localization_);
    validator_->nameField = Field("name");
    validator_->emailField = Field("email");
    validator_->passwordField = Field("password");
    validator_->submitButton = engine::GameObject::Create("submit")->AddComponent<engine::canvas::Button>();
    for (int i = 0; i < labels; ++i) validator_->errorLabels.push_back(Label("label"));
    object->SetActive(true);
    Frames(2);
  }
  // Sets the text first, so that the field and the event agree, and a check that reads the field
  // sees the same value as one that takes the argument.
  void EndEdit(const std::shared_ptr<InputField>& field, std::string text) {
    field->SetText(text);
    field->OnEndEdit().Invoke(text);
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> texts;
    for (const auto& label : validator_->errorLabels) texts.push_back(label->GetText());
    return texts;
  }
  std::shared_ptr<SignUpFormValidator> validator_;
};

// Seven letters without a digit break both password rules. The messages take the first two of
// three labels in the order of their keys and the third stays empty.
TEST_F(SignUpFormTest, BothPasswordMessagesFillTheFreeLabelsAndLeaveWhenThePasswordIsValid) {
  Build(3);
  EndEdit(validator_->passwordField, "abcdefg");
  const std::string shortMsg = Msg(SignUpFormValidator::kPasswordTooShortKey);
  const std::string patternMsg = Msg(SignUpFormValidator::kPasswordPatternKey);
  EXPECT_EQ(Labels(), (std::vector<std::string>{shortMsg, patternMsg, ""}));
  EXPECT_TRUE(validator_->PasswordLiveCheckOn());
  // Live: typing re-checks without an end of editing; the name is still blank.
  validator_->passwordField->SetText("abcdefg1");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"", "", ""}));
  // The password is valid now, but the button also waits for the name and the e-mail, and neither
  // has been filled in.
  EXPECT_FALSE(validator_->submitButton->Interactable());
}

// Follows two labels through a shortage. The e-mail message takes the first and the too-short
// message the second, so the pattern message for "short" has nowhere to go until the corrected
// e-mail frees a label.
TEST_F(SignUpFormTest, AThirdMessageWaitsForAFreeLabelAndAValidFormClearsAll) {
  Build(2);
  EndEdit(validator_->emailField, "ada@example");
  EndEdit(validator_->passwordField, "short");
  const std::string emailMsg = Msg(SignUpFormValidator::kInvalidEmailKey);
  const std::string shortMsg = Msg(SignUpFormValidator::kPasswordTooShortKey);
  EXPECT_EQ(Labels(), (std::vector<std::string>{emailMsg, shortMsg})) << "the pattern message found no label";
  validator_->emailField->SetText("ada@example.org");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"", shortMsg}));
  // "shortish" has eight letters and no digit, so only the pattern rule is broken now. Its message
  // takes the free first label.
  validator_->passwordField->SetText("shortish");
  EXPECT_EQ(Labels(), (std::vector<std::string>{Msg(SignUpFormValidator::kPasswordPatternKey), shortMsg}))
      << "the freed label takes the pattern message; the other stays until the password is valid";

  EndEdit(validator_->nameField, "Ada");
  // Eight characters with letters and digits, which ends both password messages at once. The name
  // was filled in just before, so the button comes on with this change.
  validator_->passwordField->SetText("longer12");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(validator_->submitButton->Interactable());
}

// The first failure adds a listener for typing. A valid text turns the live check off but leaves
// that listener in place, so the next failure must use it again instead of adding another.
TEST_F(SignUpFormTest, ALiveCheckRunsOnceForEveryChangeHoweverOftenTheFieldFailed) {
  Build(3);
  int checks = 0;
  validator_->emailField->OnValueChanged().AddListener([&](const std::string&) { ++checks; });
  EndEdit(validator_->emailField, "a@b");       // fails: live check on
  validator_->emailField->SetText("a@b.org");   // valid: flag off
  EndEdit(validator_->emailField, "a@b");       // fails again
  // Two is the form's one listener plus the one added above. A second listener from the form would
  // make it three and run the check twice for each change.
  EXPECT_EQ(validator_->emailField->OnValueChanged().GetListenerCount(), 2u) << "ours and the test's";
  // The edits above were counted as well, so the count starts again before the single change that
  // matters.
  checks = 0;
  validator_->emailField->SetText("a@b.c");
  EXPECT_EQ(checks, 1);
}

}  // namespace
}  // namespace velmora::testing
