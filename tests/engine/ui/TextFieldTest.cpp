// The text field as a desktop user works it: pasting, copying and cutting
// through the clipboard, what a paste may put in a field (one line, digits,
// the length limit), Return pressing the form's button, Tab between the
// fields, and a one-line field that stays one line and scrolls its text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Clipboard.h"
#include "engine/ui/ApproximateTextMeasurer.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "engine/ui/VisualTreeAsset.h"

namespace {

using namespace engine::ui;
using engine::Clipboard;
using engine::Rect;
using engine::Vector2;

// A form as the account screens lay theirs out: two fields that press the
// main button, a disabled and a hidden field, the main button, and a
// second form with a button of the same name.
constexpr const char* kForms = R"(<ui:UXML xmlns:ui="velmora.ui">
  <ui:VisualElement name="sign-in" style="width: 400px;">
    <ui:TextField name="email" max-length="254" submit-button="submit" style="height: 30px;" />
    <ui:TextField name="off" enabled="false" style="height: 30px;" />
    <ui:TextField name="gone" style="height: 30px; display: none;" />
    <ui:TextField name="password" password="true" max-length="128" submit-button="submit" style="height: 30px;" />
    <ui:Button name="submit" text="Sign in" />
    <ui:TextField name="plain" style="height: 30px;" />
  </ui:VisualElement>
  <ui:VisualElement name="code-form" style="width: 400px;">
    <ui:TextField name="code" digits-only="true" max-length="4" submit-button="submit" style="height: 30px;" />
    <ui:Button name="submit" text="Confirm" />
  </ui:VisualElement>
</ui:UXML>)";

class TextFieldTest : public velmora::testing::UiTest {
 protected:
  TextFieldTest() {
    Clipboard::SetText("");
    Clipboard::SetPrimarySelection("");
  }
  ~TextFieldTest() override {
    Clipboard::SetText("");
    Clipboard::SetPrimarySelection("");
  }

  void LoadForms() {
    auto asset = VisualTreeAsset::Parse(kForms, "Forms.uxml");
    ASSERT_NE(asset, nullptr);
    ASSERT_TRUE(asset->Problems().empty());
    asset->CloneTree(Root());
    UpdatePanel();
  }
  std::shared_ptr<TextField> Field(std::string_view name) { return Root().Q<TextField>(name); }
  // Counts the clicks of every button of that name.
  std::vector<int>& CountClicks(std::string_view name) {
    for (auto& button : Root().Query<Button>(name)) {
      auto index = clicks_.size();
      clicks_.push_back(0);
      button->Clicked().Add([this, index] { ++clicks_[index]; });
    }
    return clicks_;
  }
  void Key(KeyCode key, unsigned modifiers = ModifierNone) { GetTestPanel().ProcessKeyDown(key, 0, modifiers); }
  void PressAt(Vector2 point, int button) {
    PointerData pointer;
    pointer.position = point;
    pointer.button = button;
    GetTestPanel().ProcessPointerDown(pointer);
    GetTestPanel().ProcessPointerUp(pointer);
  }

  std::vector<int> clicks_;
};

TEST_F(TextFieldTest, APasteKeepsWhatTheFieldTakes) {
  struct Case {
    const char* label;
    bool multiline;
    bool digitsOnly;
    int maxLength;
    const char* before;  // the value, the caret at its end
    const char* pasted;
    const char* after;
  };
  const Case cases[] = {
      {"one line: the first line", false, false, -1, "", "ada@example.org\nsecond line", "ada@example.org"},
      {"one line: line breaks before it skipped", false, false, -1, "", "\r\n\nada\r\nlovelace", "ada"},
      {"control characters dropped, tabs kept", false, false, -1, "", "a\tb\x01" "c\x7f", "a\tbc"},
      {"multi-line keeps its lines", true, false, -1, "", "one\r\ntwo\nthree", "one\ntwo\nthree"},
      {"cut at the length limit", false, false, 10, "", "ada@example.org", "ada@exampl"},
      {"the limit counts what is there", false, false, 10, "mail: ", "ada@example.org", "mail: ada@"},
      {"the limit counts UTF-16 units", false, false, 3, "", "ёж😀", "ёж"},
      {"a full field takes nothing", false, false, 3, "abc", "d", "abc"},
      {"a code: four digits", false, true, 4, "", "1234", "1234"},
      {"a code: spaced digits", false, true, 4, "", "12 34", "1234"},
      {"a code: digits out of a sentence, cut to four", false, true, 4, "", "Your code: 98-76-54\n", "9876"},
      {"a code: the rest of the room", false, true, 4, "9", "1234", "9123"},
      {"a code: no digits, no change", false, true, 4, "12", "abc", "12"},
      {"a code: digits of any script", false, true, 4, "", "4\u0662x", "4\u0662"},
  };
  auto field = AddChild<TextField>(Root(), "field");
  field->Style().width = 300;
  UpdatePanel();
  field->Focus();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    field->SetMultiline(c.multiline);
    field->SetDigitsOnly(c.digitsOnly);
    field->SetMaxLength(-1);
    field->SetValueWithoutNotify(c.before);
    field->SetMaxLength(c.maxLength);
    field->SelectRange(1000, 1000);
    Clipboard::SetText(c.pasted);
    Key(KeyCode::V, ModifierControl);
    EXPECT_EQ(field->Value(), c.after);
    EXPECT_EQ(field->CursorIndex(), field->SelectIndex());
  }
  // A value set by code is cut the same way.
  field->SetMultiline(false);
  field->SetDigitsOnly(true);
  field->SetValue("12 34");
  EXPECT_EQ(field->Value(), "1234");
}

TEST_F(TextFieldTest, PasteCopyCutAndSelectAllByTheirKeys) {
  LoadForms();
  auto email = Field("email");
  email->Focus();
  // Ctrl+V, Command+V and Shift+Insert paste the clipboard in place of the selection.
  Clipboard::SetText("ada");
  Key(KeyCode::V, ModifierControl);
  Key(KeyCode::V, ModifierCommand);
  Key(KeyCode::Insert, ModifierShift);
  Key(KeyCode::Insert);
  EXPECT_EQ(email->Value(), "adaadaada") << "Insert alone pastes nothing";
  Key(KeyCode::A, ModifierControl);
  EXPECT_EQ(email->SelectedText(), "adaadaada");
  Clipboard::SetText("ada@example.org");
  Key(KeyCode::V, ModifierControl);
  EXPECT_EQ(email->Value(), "ada@example.org");

  // Ctrl+C copies the selection; Ctrl+X copies and removes it.
  email->SelectRange(3, 0);
  Clipboard::SetText("before");
  Key(KeyCode::C, ModifierControl);
  EXPECT_EQ(Clipboard::GetText(), "ada");
  EXPECT_EQ(email->Value(), "ada@example.org");
  email->SelectRange(4, 15);
  Key(KeyCode::X, ModifierControl);
  EXPECT_EQ(Clipboard::GetText(), "example.org");
  EXPECT_EQ(email->Value(), "ada@");
  Key(KeyCode::C, ModifierControl);
  EXPECT_EQ(Clipboard::GetText(), "example.org") << "nothing selected, nothing copied";

  // A password field takes a paste but gives nothing out.
  auto password = Field("password");
  password->Focus();
  Clipboard::SetText("s3cret pass");
  Key(KeyCode::V, ModifierControl);
  EXPECT_EQ(password->Value(), "s3cret pass");
  Key(KeyCode::A, ModifierControl);
  Key(KeyCode::C, ModifierControl);
  Clipboard::SetText("kept");
  Key(KeyCode::C, ModifierControl);
  Key(KeyCode::X, ModifierControl);
  EXPECT_EQ(Clipboard::GetText(), "kept");
  EXPECT_EQ(password->Value(), "s3cret pass") << "a cut leaves the password";
  EXPECT_FALSE(password->CopySelection());

  // A middle press pastes the primary selection where it points.
  auto plain = Field("plain");
  plain->SetValueWithoutNotify("ab");
  Clipboard::SetPrimarySelection("X");
  Rect box = plain->WorldBound();
  Rect content = plain->ContentRect();
  float advance = 12.0f * ApproximateTextMeasurer::kAdvance;  // the default font size
  PressAt({box.x + content.x + advance * 1.2f, box.y + box.height / 2}, 2);
  EXPECT_TRUE(plain->HasFocus());
  EXPECT_EQ(plain->Value(), "aXb");
  PressAt({box.x + content.x + advance * 0.2f, box.y + box.height / 2}, 1);
  EXPECT_EQ(plain->Value(), "aXb") << "the right button pastes nothing";
}

TEST_F(TextFieldTest, ReturnPressesTheFormsButtonOnlyWhenItIsEnabledAndShown) {
  LoadForms();
  auto& clicks = CountClicks("submit");  // [sign-in form, code form]
  ASSERT_EQ(clicks.size(), 2u);
  auto email = Field("email");
  email->Focus();
  Key(KeyCode::Return);
  Key(KeyCode::KeypadEnter);
  EXPECT_EQ(clicks, (std::vector<int>{2, 0})) << "the button of the field's own form";
  Field("code")->Focus();
  Key(KeyCode::Return);
  EXPECT_EQ(clicks, (std::vector<int>{2, 1}));

  auto submit = Root().Q<Button>("submit");
  submit->SetEnabled(false);
  Field("password")->Focus();
  Key(KeyCode::Return);
  EXPECT_EQ(clicks[0], 2) << "a disabled button is not pressed";
  submit->SetEnabled(true);
  submit->Style().display = DisplayStyle::None;
  UpdatePanel();
  Key(KeyCode::Return);
  EXPECT_EQ(clicks[0], 2) << "a hidden button is not pressed";
  submit->Style().display = DisplayStyle::Flex;
  UpdatePanel();
  Key(KeyCode::Return);
  EXPECT_EQ(clicks[0], 3);

  // A field that names no button lets Return go on to its parents; a
  // multi-line one takes it as a line break.
  int reachedForm = 0;
  Root().Q("sign-in")->RegisterCallback<KeyDownEvent>([&](KeyDownEvent& e) {
    if (e.GetKeyCode() == KeyCode::Return) ++reachedForm;
  });
  auto plain = Field("plain");
  plain->Focus();
  Key(KeyCode::Return);
  EXPECT_EQ(reachedForm, 1);
  email->SetMultiline(true);
  email->SetValueWithoutNotify("a");
  email->Focus();
  email->SelectRange(1, 1);
  Key(KeyCode::Return);
  EXPECT_EQ(email->Value(), "a\n");
  EXPECT_EQ(clicks[0], 3);
  EXPECT_EQ(reachedForm, 1);
}

TEST_F(TextFieldTest, TabWalksTheFieldsOfTheDocumentInOrderPastDisabledAndHiddenOnes) {
  LoadForms();
  // Another screen's document on the same panel.
  auto other = std::make_shared<VisualElement>("other-screen");
  other->AddToClassList("velmora-document-root");
  auto elsewhere = std::make_shared<TextField>();
  elsewhere->SetName("elsewhere");
  other->Add(elsewhere);
  GetTestPanel().AttachDocument(other, 1);
  UpdatePanel();

  auto focused = [&] { return GetTestPanel().FocusedElement()->Name(); };
  Field("email")->Focus();
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    Key(KeyCode::Tab);
    order.push_back(focused());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"password", "plain", "code", "email"}))
      << "fields only (Return presses the button), the first after the last";
  Key(KeyCode::Tab, ModifierShift);
  EXPECT_EQ(focused(), "code");
  Key(KeyCode::Tab, ModifierShift);
  EXPECT_EQ(focused(), "plain");
  // From a button Tab walks every focusable element of the panel.
  Root().Q<Button>("submit")->Focus();
  Key(KeyCode::Tab);
  EXPECT_EQ(focused(), "plain");
}

TEST_F(TextFieldTest, AOneLineFieldStaysOneLineAndScrollsToItsCaret) {
  auto field = AddChild<TextField>(Root(), "field");
  field->Style().width = 110;  // 100 units inside its paddings
  field->Style().paddingLeft = 5;
  field->Style().paddingRight = 5;
  UpdatePanel();
  const float lineHeight = field->Layout().height;
  const float advance = 12.0f * ApproximateTextMeasurer::kAdvance;  // 6 units a character
  field->Focus();
  Clipboard::SetText(std::string(10000, 'x'));
  Key(KeyCode::V, ModifierControl);
  UpdatePanel();
  ASSERT_EQ(field->Value().size(), 10000u);
  EXPECT_FLOAT_EQ(field->Layout().height, lineHeight) << "no second line";

  // The caret at the end stands at the right edge of the content box.
  const float width = 100.0f, room = width - 1.0f, textWidth = 10000 * advance;
  EXPECT_FLOAT_EQ(field->ScrollOffset(), textWidth - room);
  // Moving within the view does not scroll; past its left edge it does.
  for (int i = 0; i < 16; ++i) Key(KeyCode::LeftArrow);
  EXPECT_FLOAT_EQ(field->ScrollOffset(), textWidth - room);
  Key(KeyCode::LeftArrow);
  EXPECT_FLOAT_EQ(field->ScrollOffset(), (10000 - 17) * advance) << "the caret at the left edge";
  // A press finds the character under it in the scrolled text.
  Rect box = field->WorldBound();
  PointerData press;
  press.position = {box.x + 5 + 2 * advance + 1, box.y + box.height / 2};
  press.button = 0;
  GetTestPanel().ProcessPointerDown(press);
  EXPECT_EQ(field->CursorIndex(), 10000 - 17 + 2);
  Key(KeyCode::Home);
  EXPECT_FLOAT_EQ(field->ScrollOffset(), 0.0f);
  // Deleting the text brings the scroll back to what is left.
  Key(KeyCode::End);
  EXPECT_FLOAT_EQ(field->ScrollOffset(), textWidth - room);
  field->SelectRange(10000, 5);
  Key(KeyCode::Backspace);
  EXPECT_FLOAT_EQ(field->ScrollOffset(), 0.0f) << "five characters fit";
  // Nor does a field the layout sizes to its content grow with its value.
  auto row = AddChild(Root(), "row");
  row->Style().flexDirection = FlexDirection::Row;
  auto sized = AddChild<TextField>(*row, "sized");
  UpdatePanel();
  const Vector2 empty{sized->Layout().width, sized->Layout().height};
  sized->SetValue(std::string(10000, 'x'));
  UpdatePanel();
  EXPECT_FLOAT_EQ(sized->Layout().width, empty.x);
  EXPECT_FLOAT_EQ(sized->Layout().height, empty.y);

  // A multi-line field grows instead and never scrolls.
  field->SetMultiline(true);
  field->SetValue(std::string(100, 'x') + " " + std::string(10, 'y'));
  UpdatePanel();
  EXPECT_GT(field->Layout().height, lineHeight);
  EXPECT_FLOAT_EQ(field->ScrollOffset(), 0.0f);
}

}  // namespace
