/*
 * Drives the canvas widgets through their public calls and checks what listeners receive and what
 * linked text components show. Each test attaches components to a shared form object or to
 * children made by the fixture, then performs a run of presses, edits or setter calls. Listeners
 * append to local lists that are compared as a whole, so a missing, repeated or misordered
 * notification fails as well as a wrong value. State carries over from step to step within a test,
 * so its lines can't be reordered freely.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/canvas/Button.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Dropdown.h"
#include "engine/ui/canvas/InputField.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/ScrollRect.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/canvas/Toggle.h"
#include "support/EngineTest.h"

namespace {

using namespace engine::canvas;
using engine::GameObject;

class CanvasWidgetTest : public velmora::testing::EngineTest {
 protected:
  std::shared_ptr<GameObject> form = GameObject::Create("Form");
  // The parent is linked through the transforms, and that link is what lets a group on the form
  // affect a widget on a child.
  std::shared_ptr<GameObject> Child(const std::string& name, const std::shared_ptr<GameObject>& parent) {
    auto object = GameObject::Create(name);
    object->GetTransform()->SetParent(parent->GetTransform());
    return object;
  }
};

TEST_F(CanvasWidgetTest, ButtonListenersAndTheGatesOfAPress) {
  auto object = Child("Submit", form);
  auto button = object->AddComponent<Button>();
  std::vector<std::string> log;
  // Just this listener's token is kept, because it is the one removed by token below.
  auto token = button->OnClick().AddListener([&] { log.push_back("a"); });
  button->OnClick().AddListener([&] { log.push_back("b"); });
  EXPECT_TRUE(button->Press());
  EXPECT_TRUE(button->OnClick().RemoveListener(token));
  button->Press();
  // The first press runs both listeners in the order they were added. After "a" is removed the
  // second press adds one more "b".
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
  button->OnClick().RemoveAllListeners();
  EXPECT_EQ(button->OnClick().GetListenerCount(), 0u);
  button->OnClick().AddListener([&] { log.push_back("c"); });

  auto group = form->AddComponent<CanvasGroup>();
  // The group sits on the form while the button's own flag stays on, so the refusal comes from the
  // parent.
  group->SetInteractable(false);
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_FALSE(button->Press());
  auto inner = object->AddComponent<CanvasGroup>();
  // The inner group shares the button's object and stops the form's group from counting.
  inner->SetIgnoreParentGroups(true);
  EXPECT_TRUE(button->IsInteractable()) << "a group that ignores its parents";
  // The form's group has to count again here, or disabling it next would prove nothing.
  inner->SetIgnoreParentGroups(false);
  group->SetEnabled(false);
  EXPECT_TRUE(button->IsInteractable()) << "a disabled group has no effect";
  button->SetInteractable(false);
  EXPECT_FALSE(button->Press());
  button->SetInteractable(true);
  object->SetActive(false);
  EXPECT_FALSE(button->Press()) << "inactive";
  object->SetActive(true);
  EXPECT_TRUE(button->Press());
  // "c" can be logged only by the listener added after the clearing, so the last press did reach
  // it.
  EXPECT_EQ(log.back(), "c");
}

TEST_F(CanvasWidgetTest, CanvasGroupAlphaMultipliesDownTheBranch) {
  auto child = Child("Panel", form);
  form->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  auto group = child->AddComponent<CanvasGroup>();
  group->SetAlpha(0.4f);
  group->SetBlocksRaycasts(false);
  // The alphas multiply along the branch: 0.5 on the form times 0.4 on the panel gives 0.2.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*child), 0.2f);
  EXPECT_FALSE(CanvasGroup::AllowsRaycasts(*child));
  // Blocking set on the child doesn't travel up to the form.
  EXPECT_TRUE(CanvasGroup::AllowsRaycasts(*form));
  // An alpha above the range is stored as 1.
  group->SetAlpha(7.0f);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

TEST_F(CanvasWidgetTest, InputFieldTypingNotifiesAndEndsEditing) {
  auto field = form->AddComponent<InputField>();
  auto shown = Child("Text", form)->AddComponent<Text>();
  auto placeholder = Child("Placeholder", form)->AddComponent<Text>();
  field->SetTextComponent(shown);
  field->SetPlaceholder(placeholder);
  EXPECT_TRUE(placeholder->IsEnabled());
  std::vector<std::string> changes, ends;
  field->OnValueChanged().AddListener([&](const std::string& t) { changes.push_back(t); });
  field->OnEndEdit().AddListener([&](const std::string& t) { ends.push_back(t); });
  EXPECT_FALSE(field->InsertText("x")) << "not focused";
  field->ActivateInputField();
  field->InsertText("ab");
  field->InsertText("c");
  field->DeleteBackward();
  // Deleting a character notifies like typing does, and the "x" refused before focusing left no
  // entry.
  EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abc", "ab"}));
  EXPECT_FALSE(placeholder->IsEnabled());
  field->DeactivateInputField();
  // The second call finds no edit in progress, so it must not report another end.
  field->DeactivateInputField();
  EXPECT_EQ(ends, (std::vector<std::string>{"ab"})) << "once per edit";
  field->SetTextWithoutNotify("quiet");
  // The count stays at the three typed changes although the shown text is replaced.
  EXPECT_EQ(changes.size(), 3u);
  EXPECT_EQ(shown->GetText(), "quiet");

  field->SetContentType(ContentType::Password);
  // One asterisk stands for each of the five letters of "quiet"; the mask affects what is shown.
  EXPECT_EQ(shown->GetText(), "*****");
  field->SetContentType(ContentType::IntegerNumber);
  // Emptying the field first lets the limit of three count from zero.
  field->SetText("");
  field->SetCharacterLimit(3);
  field->ActivateInputField();
  // The minus sign takes one of the three places: "-", "1", then "a" is dropped, then "2" fills
  // the limit and "345" is cut.
  field->InsertText("-1a2345");
  EXPECT_EQ(field->GetText(), "-12") << "letters dropped, cut at the limit";
  field->Submit();
  EXPECT_EQ(ends.back(), "-12");
  EXPECT_FALSE(field->IsFocused());
}

TEST_F(CanvasWidgetTest, DropdownOptionsValueAndShownCaption) {
  auto dropdown = form->AddComponent<Dropdown>();
  auto caption = Child("Label", form)->AddComponent<Text>();
  dropdown->SetCaptionText(caption);
  std::vector<int> values;
  dropdown->OnValueChanged().AddListener([&](int v) { values.push_back(v); });
  dropdown->AddOptions(std::vector<std::string>{"Русский", "English"});
  EXPECT_EQ(caption->GetText(), "") << "shown after a refresh";
  dropdown->RefreshShownValue();
  EXPECT_EQ(caption->GetText(), "Русский");
  // With two options the highest index is 1, so 5 becomes 1. The caption follows without a refresh
  // call.
  dropdown->SetValue(5);
  EXPECT_EQ(dropdown->Value(), 1) << "kept within the options";
  EXPECT_EQ(caption->GetText(), "English");
  dropdown->ClearOptions();
  dropdown->AddOptions(std::vector<std::string>{"Deutsch"});
  dropdown->RefreshShownValue();
  EXPECT_EQ(caption->GetText(), "Deutsch");
  dropdown->SetValueWithoutNotify(0);
  // Clearing, refilling and the silent setter added nothing, so the clamped value is the one
  // entry.
  EXPECT_EQ(values, (std::vector<int>{1}));
}

TEST_F(CanvasWidgetTest, ToggleScrollRectRectTransformAndTextLinks) {
  auto toggle = form->AddComponent<Toggle>();
  auto check = Child("Check", form)->AddComponent<Text>();
  toggle->SetCheckMark(check);
  EXPECT_FALSE(check->IsEnabled());
  std::vector<bool> states;
  toggle->OnValueChanged().AddListener([&](bool on) { states.push_back(on); });
  toggle->Press();
  // The press already switched it on, so setting the same state again does not notify.
  toggle->SetIsOn(true);
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_EQ(states, (std::vector<bool>{true}));
  EXPECT_FALSE(check->IsEnabled());

  auto scroll = form->AddComponent<ScrollRect>();
  std::vector<float> positions;
  scroll->OnValueChanged().AddListener([&](engine::Vector2 p) { positions.push_back(p.y); });
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "starts at the top";
  // -2 is clamped to 0 and notifies once. The following 0 is no change, and 1 notifies again.
  scroll->SetVerticalNormalizedPosition(-2.0f);
  scroll->SetVerticalNormalizedPosition(0.0f);
  scroll->SetVerticalNormalizedPosition(1.0f);
  EXPECT_EQ(positions, (std::vector<float>{0.0f, 1.0f}));

  auto parentRect = form->AddComponent<RectTransform>();
  parentRect->SetSizeDelta({400, 300});
  auto rect = Child("Panel", form)->AddComponent<RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 0});
  rect->SetSizeDelta({-20, 50});
  // The horizontal anchors span the parent's 400, so the width is 400 - 20 = 380. The vertical
  // anchors coincide, so the height is the delta itself, 50.
  EXPECT_EQ(rect->Size(), engine::Vector2(380, 50));
  // The rectangle is measured from the element's middle, hence minus half of each side.
  EXPECT_EQ(rect->GetRect(), engine::Rect(-190, -25, 380, 50));
  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  // To be 100 wide inside a 400 span the delta must become 100 - 400 = -300; the height stays.
  EXPECT_EQ(rect->SizeDelta(), engine::Vector2(-300, 50));

  auto text = form->AddComponent<Text>();
  text->SetText("Tap <link=\"liver\"><b>liver</b></link>");
  EXPECT_EQ(text->Parsed().PlainText(), "Tap liver");
  // Indexes count the plain text without tags: "Tap " takes 0 to 3, so 5 falls inside "liver" and
  // 1 does not.
  EXPECT_EQ(text->LinkAt(5).value_or(""), "liver");
  EXPECT_FALSE(text->LinkAt(1).has_value());
}

}  // namespace
