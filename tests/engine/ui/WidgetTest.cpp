/*
 * Drives text fields, toggles, sliders, dropdowns, scroll views and labels through the panel's own
 * pointer, key, wheel and text input, and checks the values, events, selection and layout that
 * result; images and progress bars are checked by their numbers alone. The tests place widgets at
 * fixed spots under the document root and update the panel before they aim at them, since hits and
 * bounds rest on the layout. Callbacks append to local vectors, so a test can compare which
 * changes were reported, in what order, and which stayed silent. GoogleTest builds the fixture
 * anew for each test, so no widget or focus carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/scene/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/DropdownField.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"

namespace {

using namespace engine::ui;
using engine::Rect;
using engine::Vector2;

// Adds placement and pointer helpers to the panel fixture. The pointer helpers go through the
// panel and not the widget, so picking, capture and focus take part in what a test sees.
class WidgetTest : public velmora::testing::UiTest {
 protected:
  // Absolute placement takes the element out of the flow, so one widget never shifts another and
  // the pointer coordinates in a test can be read straight off these numbers. The layout follows
  // only with the next panel update.
  template <class T>
  std::shared_ptr<T> Place(const std::string& name, float left, float top, float width, float height) {
    auto e = AddChild<T>(Root(), name);
    e->Style().position = Position::Absolute;
    e->Style().left = left;
    e->Style().top = top;
    e->Style().width = width;
    e->Style().height = height;
    return e;
  }
  void Down(Vector2 p, int id = 0) {
    PointerData d;
    d.pointerId = id;
    d.position = p;
    GetTestPanel().ProcessPointerDown(d);
  }
  void Move(Vector2 p, int id = 0) {
    PointerData d;
    d.pointerId = id;
    d.position = p;
    // A move presses nothing, so it carries -1 in place of a button number; Down and Up keep the
    // default button.
    d.button = -1;
    GetTestPanel().ProcessPointerMove(d);
  }
  void Up(Vector2 p, int id = 0) {
    PointerData d;
    d.pointerId = id;
    d.position = p;
    GetTestPanel().ProcessPointerUp(d);
  }
};

TEST_F(WidgetTest, TextFieldEditsItsValueWithEventsCaretAndLimits) {
  auto field = Place<TextField>("field", 0, 0, 200, 30);
  UpdatePanel();
  std::vector<std::pair<std::string, std::string>> changes;
  field->RegisterValueChangedCallback(
      [&](ChangeEvent<std::string>& e) { changes.emplace_back(e.PreviousValue(), e.NewValue()); });
  field->SetValueWithoutNotify("abc");
  EXPECT_TRUE(changes.empty());
  field->SetValue("abc");
  EXPECT_TRUE(changes.empty()) << "no change, no event";
  // The event's previous value is "abc", although that value was set without notice.
  field->SetValue("abd");
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], std::make_pair(std::string("abc"), std::string("abd")));

  // Typing goes to the focused field at the caret.
  field->Focus();
  field->SelectRange(3, 3);
  GetTestPanel().ProcessTextInput("é!");
  EXPECT_EQ(field->Value(), "abdé!");
  // The caret counts characters, not UTF-8 bytes: "é!" takes three bytes but moves the caret from
  // 3 to 5.
  EXPECT_EQ(field->CursorIndex(), 5);
  // The first Left puts the caret at 4, before "!"; the second, with Shift, goes to 3 and leaves 3
  // to 4 selected, which is "é". The text typed next replaces that selection.
  GetTestPanel().ProcessKeyDown(KeyCode::LeftArrow);
  GetTestPanel().ProcessKeyDown(KeyCode::LeftArrow, 0, ModifierShift);
  EXPECT_EQ(field->SelectedText(), "é");
  GetTestPanel().ProcessTextInput("e");
  EXPECT_EQ(field->Value(), "abde!");
  // Backspace removes the "e" just typed, giving "abd!"; Home and Delete then take the "a" from
  // the front.
  GetTestPanel().ProcessKeyDown(KeyCode::Backspace);
  GetTestPanel().ProcessKeyDown(KeyCode::Home);
  GetTestPanel().ProcessKeyDown(KeyCode::Delete);
  EXPECT_EQ(field->Value(), "bd!");
  GetTestPanel().ProcessKeyDown(KeyCode::A, 0, ModifierControl);
  EXPECT_EQ(field->SelectedText(), "bd!");

  // Three characters are there and four are allowed, so only the "x" of "xyz" finds room.
  field->SetMaxLength(4);
  field->SelectRange(3, 3);
  GetTestPanel().ProcessTextInput("xyz");
  EXPECT_EQ(field->Value(), "bd!x") << "cut at the maximum length";
  GetTestPanel().ProcessTextInput("\n");
  EXPECT_EQ(field->Value(), "bd!x") << "single line";
  field->SetIsReadOnly(true);
  EXPECT_FALSE(field->InsertText("q"));
  field->Blur();
  field->SetIsReadOnly(false);
  GetTestPanel().ProcessTextInput("q");
  EXPECT_EQ(field->Value(), "bd!x") << "not focused";
}

TEST_F(WidgetTest, TextFieldMasksPasswordsAndShowsThePlaceholder) {
  auto field = Place<TextField>("field", 0, 0, 200, 30);
  field->SetPlaceholder("E-mail");
  EXPECT_TRUE(field->ShowsPlaceholder());
  field->SetIsPasswordField(true);
  field->SetValueWithoutNotify("sécret");
  EXPECT_FALSE(field->ShowsPlaceholder());
  // One mask character stands for each character, not each byte: "sécret" is seven bytes and shows
  // six marks.
  EXPECT_EQ(field->DisplayedText().PlainText(), "******");
  field->SetMaskChar(U'•');
  EXPECT_EQ(field->DisplayedText().PlainText(), "••••••");
  EXPECT_EQ(field->Value(), "sécret");
  // The value must be empty again, or the text itself would already hide the placeholder and the
  // focus would prove nothing.
  field->SetValueWithoutNotify("");
  field->SetHidePlaceholderOnFocus(true);
  UpdatePanel();
  field->Focus();
  EXPECT_FALSE(field->ShowsPlaceholder());
}

TEST_F(WidgetTest, ToggleSliderAndDropdownChangeByInput) {
  auto toggle = Place<Toggle>("toggle", 0, 0, 100, 20);
  auto slider = Place<Slider>("slider", 0, 40, 200, 20);
  auto dropdown = Place<DropdownField>("dropdown", 0, 80, 100, 20);
  UpdatePanel();
  std::vector<bool> toggles;
  toggle->RegisterValueChangedCallback([&](ChangeEvent<bool>& e) { toggles.push_back(e.NewValue()); });
  Down({10, 10});
  Up({10, 10});
  EXPECT_TRUE(toggle->Value());
  EXPECT_NE(toggle->PseudoStates() & PseudoChecked, 0u);
  // Keys go to the focused element. Space flips the toggle back, so the click and the key report
  // true, then false.
  toggle->Focus();
  GetTestPanel().ProcessKeyDown(KeyCode::Space);
  EXPECT_EQ(toggles, (std::vector<bool>{true, false}));

  // The range is set before the callback is registered, so only changes made by the pointer are
  // recorded.
  slider->SetLowValue(0.4f);
  slider->SetHighValue(2.0f);
  std::vector<float> values;
  slider->RegisterValueChangedCallback([&](ChangeEvent<float>& e) { values.push_back(e.NewValue()); });
  // The track is 200 wide: x = 50 is a quarter of it, and 0.4 + 0.25 * 1.6 = 0.8. The move to 250
  // lies past the end and stops at 2.0; the release at the same point adds no third event.
  Down({50, 50});
  Move({250, 50});
  Up({250, 50});
  ASSERT_EQ(values.size(), 2u);
  EXPECT_FLOAT_EQ(values[0], 0.8f);
  EXPECT_FLOAT_EQ(values[1], 2.0f) << "clamped at the end";
  slider->SetValue(99);
  EXPECT_FLOAT_EQ(slider->Value(), 2.0f);

  dropdown->SetChoices({"Русский", "English", "Deutsch"});
  std::vector<std::string> chosen;
  dropdown->RegisterValueChangedCallback([&](ChangeEvent<std::string>& e) { chosen.push_back(e.NewValue()); });
  dropdown->SetIndex(1);
  EXPECT_EQ(dropdown->Value(), "English");
  Down({10, 90});
  Up({10, 90});
  EXPECT_TRUE(dropdown->IsMenuOpen());
  dropdown->ChooseFromMenu(2);
  EXPECT_FALSE(dropdown->IsMenuOpen());
  EXPECT_EQ(dropdown->Index(), 2);
  // A value that is not among the choices leaves no index, and this setter adds nothing to the
  // recorded changes.
  dropdown->SetValueWithoutNotify("Unknown");
  EXPECT_EQ(dropdown->Index(), -1);
  EXPECT_EQ(chosen, (std::vector<std::string>{"English", "Deutsch"}));
}

TEST_F(WidgetTest, TheDropdownMenuLiesOverTheDocumentChoosesByClickAndClosesOutside) {
  // The update after the release lays out a menu that has just opened, so its bounds and items can
  // be read right away.
  auto click = [&](Vector2 p) {
    Down(p);
    Up(p);
    UpdatePanel();
  };
  auto centre = [](const VisualElement& e) {
    auto r = e.WorldBound();
    return Vector2{r.x + r.width / 2, r.y + r.height / 2};
  };
  auto dropdown = Place<DropdownField>("dropdown", 10, 10, 120, 20);
  auto below = Place<Button>("below", 10, 40, 120, 20);
  int belowClicks = 0;
  below->Clicked().Add([&] { ++belowClicks; });
  dropdown->SetChoices({"Alpha", "Beta", "Gamma"});
  UpdatePanel();
  // Counted while the menu is closed; the menu is a child of the document root, so an open one
  // shows as one more.
  const auto documentChildren = Root().Children().size();

  click({20, 20});
  ASSERT_TRUE(dropdown->IsMenuOpen());
  ASSERT_NE(dropdown->Menu(), nullptr);
  EXPECT_EQ(Root().Children().size(), documentChildren + 1) << "the menu lies over the document";
  const auto menu = dropdown->Menu()->WorldBound();
  EXPECT_FLOAT_EQ(menu.x, 10);
  EXPECT_FLOAT_EQ(menu.y, 30) << "right below the field";
  EXPECT_FLOAT_EQ(menu.width, 120);
  auto items = dropdown->Menu()->ContentContainer()->Children();
  ASSERT_EQ(items.size(), 3u);
  // The choice lies where the button below the field is: the menu takes the click.
  click(centre(*items[1]));
  EXPECT_FALSE(dropdown->IsMenuOpen());
  EXPECT_EQ(dropdown->Value(), "Beta");
  EXPECT_EQ(belowClicks, 0);
  EXPECT_EQ(Root().Children().size(), documentChildren);

  // A click outside closes the menu and changes nothing.
  click({20, 20});
  ASSERT_TRUE(dropdown->IsMenuOpen());
  click({700, 500});
  EXPECT_FALSE(dropdown->IsMenuOpen());
  EXPECT_EQ(dropdown->Value(), "Beta");

  // Without room below, the menu opens above the field; leaving the panel closes it.
  auto low = Place<DropdownField>("low", 10, 570, 120, 20);
  low->SetChoices({"1", "2", "3", "4"});
  UpdatePanel();
  click({20, 580});
  ASSERT_TRUE(low->IsMenuOpen());
  EXPECT_LE(low->Menu()->WorldBound().YMax(), 570.5f);
  low->RemoveFromHierarchy();
  EXPECT_FALSE(low->IsMenuOpen());
  // The count is back to that of the first two widgets, so both the field and its menu have left
  // the root.
  EXPECT_EQ(Root().Children().size(), documentChildren);

  // An empty list never opens.
  auto empty = Place<DropdownField>("empty", 300, 10, 120, 20);
  UpdatePanel();
  click({310, 20});
  EXPECT_FALSE(empty->IsMenuOpen());
}

TEST_F(WidgetTest, ScrollViewLimitsTheOffsetAndReportsItThroughTheScroller) {
  auto list = Place<ScrollView>("list", 0, 0, 200, 100);
  std::vector<std::shared_ptr<VisualElement>> rows;
  for (int i = 0; i < 10; ++i) {
    auto row = std::make_shared<VisualElement>("row" + std::to_string(i));
    row->Style().height = 40.0f;
    list->Add(row);
    rows.push_back(row);
  }
  std::vector<float> reported;
  list->VerticalScroller().ValueChanged().Add([&](float v) { reported.push_back(v); });
  // The range is still zero here, so the offset stays at zero and the scroller reports nothing.
  list->SetScrollOffset({0, 50});
  EXPECT_EQ(list->ScrollOffset(), Vector2(0, 0)) << "no range before the layout";
  Frames(1);
  EXPECT_FLOAT_EQ(list->ContentContainerElement().Layout().height, 400);
  EXPECT_FLOAT_EQ(list->ContentViewport().Layout().height, 100);
  // Ten rows of 40 make 400, less the viewport's 100. Nothing overflows sideways, so the x of 30
  // asked for below becomes 0.
  EXPECT_EQ(list->ScrollRange(), Vector2(0, 300));
  EXPECT_EQ(list->VerticalScroller().GetComputedStyle().display, DisplayStyle::Flex) << "shown: there is a range";
  list->SetScrollOffset({30, 500});
  EXPECT_EQ(list->ScrollOffset(), Vector2(0, 300));
  // Row 9 starts at 360 in the content, and 360 - 300 = 60.
  EXPECT_EQ(rows[9]->WorldBound().y, 60) << "the content moves up";
  // Row 1 lies above the view, so its top, 40, becomes the offset. Row 2 spans 80 to 120 within
  // the view of 40 to 140. Row 3 ends at 160, so its lower edge sets the offset: 160 - 100 = 60.
  list->ScrollTo(*rows[1]);
  EXPECT_EQ(list->ScrollOffset(), Vector2(0, 40));
  list->ScrollTo(*rows[2]);
  EXPECT_EQ(list->ScrollOffset(), Vector2(0, 40)) << "already in view";
  list->ScrollTo(*rows[3]);
  EXPECT_EQ(list->ScrollOffset(), Vector2(0, 60)) << "the least scroll that shows it whole";
  list->SetScrollOffset({0, 40});
  // One wheel step moves the content 18 units, from 40 to 58.
  GetTestPanel().ProcessWheel({10, 10}, {0, 1});
  EXPECT_EQ(list->ScrollOffset(), Vector2(0, 58));
  // Only real changes are reported: the call before the layout and the one for row 2, already in
  // view, leave no entry.
  EXPECT_EQ(reported, (std::vector<float>{300, 40, 60, 40, 58}));
  // The rows scrolled out of the viewport are not picked.
  EXPECT_EQ(GetTestPanel().Pick({10, 10}), rows[1].get());
  EXPECT_EQ(GetTestPanel().Pick({10, 150}), &Root()) << "the rows below the viewport are clipped";
  list->SetVerticalScrollerVisibility(ScrollerVisibility::Hidden);
  EXPECT_EQ(list->VerticalScroller().GetComputedStyle().display, DisplayStyle::None);
}

TEST_F(WidgetTest, LabelSelectionAndLinkEvents) {
  auto label = Place<Label>("label", 0, 0, 300, 40);
  label->Style().fontSize = 10.0f;  // 5 px per character
  // Tags take no room and no index: the text reads "See the heart now", with the link on
  // characters 4 to 12.
  label->SetText("See <link=\"heart\"><color=#00f>the heart</color></link> now");
  UpdatePanel();
  std::vector<std::string> links;
  label->RegisterCallback<PointerUpLinkTagEvent>([&](PointerUpLinkTagEvent& e) { links.push_back(e.LinkId()); });
  Down({27, 5});
  Up({27, 5});  // the 6th character: 'h' of "the heart"
  Down({2, 5});
  Up({2, 5});  // 'S': no link
  EXPECT_EQ(links, (std::vector<std::string>{"heart"}));

  label->Selection().SetSelectable(true);
  // At 5 units a character, x = 20 is index 4 and x = 65 is index 13, the two ends of "the heart".
  Down({20, 5});   // before "the"
  Move({65, 5});   // after "the heart"
  Up({65, 5});
  EXPECT_TRUE(label->Selection().HasSelection());
  EXPECT_EQ(label->Selection().SelectedText(), "the heart");
  // The ends may come in either order; characters 4 up to 10 are selected.
  label->Selection().SelectRange(10, 4);
  EXPECT_EQ(label->Selection().SelectedText(), "the he");
  label->SetText("short");
  EXPECT_LE(label->Selection().CursorIndex(), 5) << "kept within the new text";
}

TEST_F(WidgetTest, ImageFitsItsTextureByScaleModeAndProgressBarFraction) {
  auto image = Place<Image>("image", 0, 0, 200, 100);
  image->SetTexture(std::make_shared<engine::Texture2D>(100, 100));
  UpdatePanel();
  // Fitting takes the smaller of the scales 200/100 and 100/100, so the picture stays 100 wide and
  // is centred with 50 on each side. Cropping takes the larger, 2, and the 200 high picture sticks
  // out by 50 above and below.
  image->SetScaleMode(ScaleMode::ScaleToFit);
  EXPECT_EQ(image->DrawRect(), Rect(50, 0, 100, 100));
  image->SetScaleMode(ScaleMode::ScaleAndCrop);
  EXPECT_EQ(image->DrawRect(), Rect(0, -50, 200, 200));
  image->SetScaleMode(ScaleMode::StretchToFill);
  EXPECT_EQ(image->DrawRect(), Rect(0, 0, 200, 100));
  image->Style().width = StyleKeyword::Auto;
  image->Style().height = StyleKeyword::Auto;
  UpdatePanel();
  EXPECT_EQ(image->Layout().width, 100) << "sized by the texture";

  // With the bar's default range 25 is a quarter, and a value past the end still gives a full bar,
  // not 2.5.
  ProgressBar bar;
  bar.SetValue(25);
  EXPECT_FLOAT_EQ(bar.Fraction(), 0.25f);
  bar.SetValue(250);
  EXPECT_FLOAT_EQ(bar.Fraction(), 1.0f);
}

}  // namespace
