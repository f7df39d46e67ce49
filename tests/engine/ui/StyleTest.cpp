/*
 * Checks how an element's final style is worked out from parsed sheets, inline values, inheritance
 * and pseudo-states. CascadeTest attaches a sheet to a bare root and reads computed styles from
 * its descendants, so styles resolve there without a panel or a frame. SheetPrecedenceTest needs a
 * panel, because the built-in sheet and the theme come from there. Most tests read a style, change
 * a class, name, state or inline value, and read again, which also shows that an earlier result is
 * not kept too long.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleSheet.h"

namespace {

using namespace engine::ui;
using engine::Color;

// Each inline property records whether it was set apart from its value, so 0 and even NaN count as
// set. Only the Null keyword takes a value away again.
TEST(InlineStyleTest, UnsetIsDistinctFromZeroAndNaN) {
  InlineStyle style;
  EXPECT_FALSE(style.opacity.IsSet());
  EXPECT_TRUE(style.IsEmpty());
  style.opacity = 0.0f;
  EXPECT_TRUE(style.opacity.IsSet());
  EXPECT_EQ(style.opacity.value(), 0.0f);
  style.width = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(style.width.IsSet());
  EXPECT_TRUE(std::isnan(style.width.value().value));
  style.height = StyleKeyword::Auto;
  EXPECT_TRUE(style.height.value().IsAuto());
  style.opacity = StyleKeyword::Null;
  EXPECT_FALSE(style.opacity.IsSet());
  EXPECT_EQ(style.width.keyword(), StyleKeyword::Undefined) << "a set value reads as 'undefined' keyword";
}

class CascadeTest : public ::testing::Test {
 protected:
  // Sheets add up on the root, while the list of problems is that of the last sheet only.
  void Use(std::string_view sheet) {
    auto parsed = StyleSheet::Parse(sheet, "test");
    problems = parsed->Problems();
    root->AddStyleSheet(parsed);
  }
  std::shared_ptr<VisualElement> root = std::make_shared<VisualElement>("root");
  std::vector<std::string> problems;
};

TEST_F(CascadeTest, InlineValuesWinUntilUnset) {
  Use(".card { opacity: 0.5; width: 40%; }");
  auto card = std::make_shared<VisualElement>("card");
  card->AddToClassList("card");
  root->Add(card);
  EXPECT_FLOAT_EQ(card->GetComputedStyle().opacity, 0.5f);
  card->Style().opacity = 0.0f;
  EXPECT_FLOAT_EQ(card->GetComputedStyle().opacity, 0.0f) << "an inline 0 is a value";
  card->Style().opacity = StyleKeyword::Null;
  EXPECT_FLOAT_EQ(card->GetComputedStyle().opacity, 0.5f) << "unset: the sheet applies again";
  // Initial is a set value that asks for the property's default, here auto, and so still hides the
  // sheet's 40%. Null removes the inline value and lets the 40% through.
  card->Style().width = StyleKeyword::Initial;
  EXPECT_TRUE(card->GetComputedStyle().width.IsAuto());
  card->Style().width = StyleKeyword::Null;
  EXPECT_EQ(card->GetComputedStyle().width, Length::Percent(40));
}

TEST_F(CascadeTest, SpecificityThenOrderDecide) {
  // A type counts least, then a class, then a class with a type, then an id: 10, 14, 16 and 20 px.
  // The two colour rules weigh the same, so the later one, green, wins.
  Use(R"(
    Label { font-size: 10px; }
    .title { font-size: 14px; }
    #main { font-size: 20px; }
    Label.title { font-size: 16px; }
    .title { color: #ff0000; }
    .title { color: #00ff00; }
  )");
  auto label = std::make_shared<Label>("x");
  label->AddToClassList("title");
  root->Add(label);
  EXPECT_FLOAT_EQ(label->GetComputedStyle().fontSize.value, 16.0f);
  EXPECT_EQ(label->GetComputedStyle().color, Color(0, 1, 0));
  // Renaming alone must restyle the label, since the id rule matches only from now on.
  label->SetName("main");
  EXPECT_FLOAT_EQ(label->GetComputedStyle().fontSize.value, 20.0f);
  EXPECT_TRUE(problems.empty());
}

TEST_F(CascadeTest, DescendantAndChildCombinators) {
  // The first rule reaches any depth below the panel. The second needs a direct child, so the
  // label inside the wrapper stays in the normal font style.
  Use(R"(
    .panel Label { color: #0000ff; }
    .panel > Label { font-style: bold; }
  )");
  auto panel = std::make_shared<VisualElement>();
  panel->AddToClassList("panel");
  auto direct = std::make_shared<Label>("a");
  auto wrapper = std::make_shared<VisualElement>();
  auto nested = std::make_shared<Label>("b");
  root->Add(panel);
  panel->Add(direct);
  panel->Add(wrapper);
  wrapper->Add(nested);
  EXPECT_EQ(direct->GetComputedStyle().color, Color(0, 0, 1));
  EXPECT_EQ(nested->GetComputedStyle().color, Color(0, 0, 1));
  EXPECT_EQ(direct->GetComputedStyle().fontStyle, FontStyle::Bold);
  EXPECT_EQ(nested->GetComputedStyle().fontStyle, FontStyle::Normal);
  // The class changes on the grandparent, not on the label: its computed style has to be renewed
  // all the same.
  panel->RemoveFromClassList("panel");
  EXPECT_EQ(nested->GetComputedStyle().color, Color::Black()) << "a class change reaches the descendants";
}

TEST_F(CascadeTest, DarkClassOnTheRootSwitchesResolvedColours) {
  // The card's own rule never changes; it reads variables inherited from the root. Once the root
  // has the dark class, both variable rules match it with equal weight and the later one wins, so
  // the order of these two lines matters.
  Use(R"(
    :root { --surface: #f5f7fb; --text: #111111; }
    .dark { --surface: #111111; --text: #eeeeee; }
    .card { background-color: var(--surface); color: var(--text); }
    .dark .card { border-color: #333333; }
  )");
  auto card = std::make_shared<Label>("x");
  card->AddToClassList("card");
  root->Add(card);
  EXPECT_EQ(card->GetComputedStyle().backgroundColor, *engine::Color::ParseHtml("#f5f7fb"));
  EXPECT_EQ(card->GetComputedStyle().color, *engine::Color::ParseHtml("#111111"));
  root->AddToClassList("dark");
  EXPECT_EQ(card->GetComputedStyle().backgroundColor, *engine::Color::ParseHtml("#111111"));
  EXPECT_EQ(card->GetComputedStyle().color, *engine::Color::ParseHtml("#eeeeee"));
  EXPECT_EQ(card->GetComputedStyle().borderTopColor, *engine::Color::ParseHtml("#333333"));
  root->RemoveFromClassList("dark");
  EXPECT_EQ(card->GetComputedStyle().color, *engine::Color::ParseHtml("#111111"));
}

TEST_F(CascadeTest, InheritedPropertiesFlowDownAndPercentFontSizesResolve) {
  Use(".big { font-size: 20px; color: rgb(255, 0, 0); } .half { font-size: 50%; } .box { padding: 4px 8px; }");
  auto outer = std::make_shared<VisualElement>();
  outer->AddToClassList("big");
  outer->AddToClassList("box");
  auto inner = std::make_shared<Label>("x");
  inner->AddToClassList("half");
  root->Add(outer);
  outer->Add(inner);
  EXPECT_EQ(inner->GetComputedStyle().color, Color(1, 0, 0));
  // The percentage refers to the inherited size: 50% of 20 px is 10 px, already resolved in the
  // computed style.
  EXPECT_FLOAT_EQ(inner->GetComputedStyle().fontSize.value, 10.0f);
  EXPECT_EQ(inner->GetComputedStyle().paddingLeft, Length(0.0f)) << "padding is not inherited";
  // With two values the first is for top and bottom and the second for left and right.
  EXPECT_EQ(outer->GetComputedStyle().paddingLeft, Length(8.0f));
  EXPECT_EQ(outer->GetComputedStyle().paddingTop, Length(4.0f));
}

TEST_F(CascadeTest, PseudoStatesSelect) {
  Use("Button:hover { opacity: 0.8; } Button:disabled { opacity: 0.3; } .row:checked { color: #ff0000; }");
  auto real = std::make_shared<VisualElement>();
  root->Add(real);
  auto b = std::make_shared<Button>();
  real->Add(b);
  EXPECT_FLOAT_EQ(b->GetComputedStyle().opacity, 1.0f);
  b->SetPseudoState(PseudoHover, true);
  EXPECT_FLOAT_EQ(b->GetComputedStyle().opacity, 0.8f);
  // The button is still hovered, so both rules match with equal weight and the later one, for
  // disabled, decides.
  real->SetEnabled(false);
  EXPECT_FLOAT_EQ(b->GetComputedStyle().opacity, 0.3f) << "disabled through an ancestor";
}

// At equal specificity the later sheet wins: the built-in one, then the
// panel's theme, then the layouts' sheets from the root down (an element's
// own last, several on one element in their order). A more specific rule of
// an earlier sheet still wins.
class SheetPrecedenceTest : public velmora::testing::UiTest {};

TEST_F(SheetPrecedenceTest, LaterSheetsWinAtEqualSpecificityAndSpecificityFirst) {
  // The button sits two levels below the root, which leaves room for sheets on an element between
  // them.
  auto panelBox = AddChild(Root(), "box");
  auto button = AddChild<Button>(*panelBox, "b");
  button->AddToClassList("accent");
  UpdatePanel();
  EXPECT_EQ(button->GetComputedStyle().textAlign, TextAnchor::MiddleCenter) << "the built-in sheet";

  settings_->SetThemeStyleSheet(StyleSheet::Parse(
      "Button { text-align: upper-left; color: #ff0000; font-size: 11px; } .accent { opacity: 0.25; }", "theme"));
  UpdatePanel();
  EXPECT_EQ(button->GetComputedStyle().textAlign, TextAnchor::UpperLeft) << "the theme over the built-in sheet";
  EXPECT_EQ(button->GetComputedStyle().color, Color(1, 0, 0));

  // This sheet sets no font size, so the theme's 11 px have to remain: sheets are merged property
  // by property, not replaced as a whole.
  Root().AddStyleSheet(StyleSheet::Parse("Button { color: #00ff00; opacity: 0.5; }", "layout"));
  UpdatePanel();
  EXPECT_EQ(button->GetComputedStyle().color, Color(0, 1, 0)) << "the layout over the theme";
  EXPECT_FLOAT_EQ(button->GetComputedStyle().opacity, 0.25f) << "the theme's class rule is more specific";
  EXPECT_FLOAT_EQ(button->GetComputedStyle().fontSize.value, 11.0f);

  // The first of these sheets gives the colour and the second only a font size, so blue survives
  // while 12 px gives way to 13.
  panelBox->AddStyleSheet(StyleSheet::Parse("Button { color: #0000ff; font-size: 12px; }", "inner one"));
  panelBox->AddStyleSheet(StyleSheet::Parse("Button { font-size: 13px; }", "inner two"));
  UpdatePanel();
  EXPECT_EQ(button->GetComputedStyle().color, Color(0, 0, 1)) << "a sheet further down over the root's";
  EXPECT_FLOAT_EQ(button->GetComputedStyle().fontSize.value, 13.0f) << "the later of two sheets on one element";
}

TEST_F(CascadeTest, HostileSheetsAreBoundedAndTheirBadValuesInvalid) {
  // The good width comes first, so the test can tell a dropped bad value from a dropped rule. The
  // brackets are never closed, and still the rules after this one must be read.
  std::string deepCall = "width: 4px; width: ";
  for (int i = 0; i < 50000; ++i) deepCall += "rgb(";
  std::string deepFallback = "height: ";
  // These brackets are balanced, so only the depth is wrong. Were the fallbacks followed to the
  // end, the height would be 3px instead of auto.
  for (int i = 0; i < 5000; ++i) deepFallback += "var(--missing, ";
  deepFallback += "3px" + std::string(5000, ')');
  // Each custom property repeats the one before twice: 2^40 copies unbounded.
  std::string doubling = "--p0: 1px;";
  // A step joins two copies with a space: 3 characters become 7, then 15, or 4 * 2^n - 1 after n
  // steps. Step 14 has 65535 characters and still fits; step 15 would have 131071.
  for (int i = 1; i <= 40; ++i) {
    doubling += " --p" + std::to_string(i) + ": var(--p" + std::to_string(i - 1) + ") var(--p" +
                std::to_string(i - 1) + ");";
  }
  std::string selfReference = "--self: 1px;";
  for (int i = 0; i < 40; ++i) selfReference += " --self: var(--self) var(--self);";
  std::string manyIds;
  // One selector that repeats the same id. The element carries that name, so it matches, and the
  // weight must stay above a class however many ids are counted.
  for (int i = 0; i < 250000; ++i) manyIds += "#hostile";
  std::string atRules;
  for (int i = 0; i < 50000; ++i) atRules += "@x;";
  // The at-rules come first, so the checks below also show that the rules behind 50000 skipped
  // ones still apply.
  Use(atRules + ".card { " + deepCall + "; } .card { " + deepFallback + "; min-height: var(--missing, var(--missing, 2px)); } "
      ".card { " + doubling + " " + selfReference + " } .card { color: #ff0000; } " + manyIds + " { color: #00ff00; }");
  auto card = std::make_shared<VisualElement>("hostile");
  card->AddToClassList("card");
  root->Add(card);
  const ComputedStyle& style = card->GetComputedStyle();
  EXPECT_EQ(style.width, Length(4.0f)) << "a value nested too deep is invalid; the one before stays";
  EXPECT_TRUE(style.height.IsAuto()) << "fallbacks nested too deep are invalid";
  EXPECT_EQ(style.minHeight, Length(2.0f)) << "shallow fallbacks still apply";
  ASSERT_NE(style.CustomProperty("--p14"), nullptr);
  EXPECT_EQ(style.CustomProperty("--p14")->size(), (std::size_t{4} << 14) - 1) << "just under 64 KB";
  EXPECT_EQ(style.CustomProperty("--p15"), nullptr) << "past 64 KB the value is invalid";
  EXPECT_EQ(style.CustomProperty("--p40"), nullptr);
  ASSERT_NE(style.CustomProperty("--self"), nullptr);
  EXPECT_EQ(*style.CustomProperty("--self"), "1px") << "a property that refers to itself is a cycle";
  EXPECT_EQ(style.color, Color(0, 1, 0)) << "a quarter million ids still outrank a class";
}

TEST(StyleSheetTest, ProblemsAreReportedAndTheRestApplies) {
  // The four problems are the unknown property, the bad height, the unknown pseudo-class and the
  // at-rule. A bad declaration costs only itself, so .a keeps its width; a bad selector or an
  // at-rule costs its whole block, which leaves the rules .a and .d.
  auto sheet = StyleSheet::Parse(R"(
    .a { width: 10px; colour: red; height: wide; }
    .b:unknown { width: 1px; }
    @media screen { .c { width: 2px; } }
    .d { margin: 1px 2px 3px 4px; flex: 1; border: 2px #fff; }
  )");
  EXPECT_EQ(sheet->Rules().size(), 2u);
  EXPECT_EQ(sheet->Problems().size(), 4u);
  auto root = std::make_shared<VisualElement>();
  root->AddStyleSheet(sheet);
  auto d = std::make_shared<VisualElement>();
  // Carrying both classes, one element shows the results of both surviving rules.
  d->AddToClassList("d");
  d->AddToClassList("a");
  root->Add(d);
  const ComputedStyle& s = d->GetComputedStyle();
  EXPECT_EQ(s.width, Length(10.0f));
  EXPECT_TRUE(s.height.IsAuto());
  EXPECT_EQ(s.marginTop, Length(1.0f));
  EXPECT_EQ(s.marginRight, Length(2.0f));
  EXPECT_EQ(s.marginBottom, Length(3.0f));
  EXPECT_EQ(s.marginLeft, Length(4.0f));
  // The short form "flex: 1" sets the basis to 0 as well as the growth, and the border's width and
  // colour apply to each side.
  EXPECT_FLOAT_EQ(s.flexGrow, 1.0f);
  EXPECT_EQ(s.flexBasis, Length(0.0f));
  EXPECT_FLOAT_EQ(s.borderLeftWidth, 2.0f);
  EXPECT_EQ(s.borderBottomColor, Color::White());
}

TEST(StyleSheetTest, StyleAttributeSetsInlineValues) {
  VisualElement e;
  // The element has no parent and no sheet, so what is read back can only come from the attribute.
  // Half a turn is stored as 180 degrees, and a property that is not listed stays unset.
  EXPECT_TRUE(e.SetAttribute("style", "width: 50%; translate: 0 -120px; rotate: 0.5turn; display: none;"));
  const InlineStyle& s = e.InlineStyleValues();
  EXPECT_EQ(s.width.value(), Length::Percent(50));
  EXPECT_EQ(s.translate.value().y, Length(-120.0f));
  EXPECT_FLOAT_EQ(s.rotate.value().degrees, 180.0f);
  EXPECT_EQ(s.display.value(), DisplayStyle::None);
  EXPECT_FALSE(s.height.IsSet());
}

}  // namespace
