/*
 * Lays out small element trees and compares the resulting rectangles with values worked out by
 * hand. Tests on LayoutTest call the layout directly on a tree without a panel: Add builds the
 * tree, Layout applies one sheet and computes, ExpectRect compares. Tests on PanelLayoutTest go
 * through a live panel instead, so they also cover when a pass runs, which changes are reported
 * and how world positions follow from the local ones. Elements have to be added before Layout is
 * called, since the rectangles are those of the last pass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/FlexLayout.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleSheet.h"

namespace {

using namespace engine::ui;
using engine::Rect;

// Builds a detached tree from a style sheet and lays it out.
class LayoutTest : public ::testing::Test {
 protected:
  LayoutTest() { root->SetName("root"); }

  // The name doubles as the style class, so a rule for ".a" selects the element that failure
  // messages call "a". The parent keeps the element too, so a caller may drop the result and reach
  // it later through ElementAt.
  std::shared_ptr<VisualElement> Add(VisualElement& parent, const std::string& name) {
    auto e = std::make_shared<VisualElement>(name);
    e->AddToClassList(name);
    parent.Add(e);
    return e;
  }
  // Replaces the sheet instead of adding one, so a second call in the same test starts without the
  // earlier rules. The wrapping test relies on this: the fixed row height and space-between of its
  // first sheet must not reach its second.
  void Layout(std::string_view sheet, float width = 800, float height = 600) {
    root->ClearStyleSheets();
    root->AddStyleSheet(StyleSheet::Parse(sheet));
    FlexLayout::Layout(*root, width, height);
  }

  std::shared_ptr<VisualElement> root = std::make_shared<VisualElement>();
};

// Positions are relative to the parent, not to the root: a label in a row that stands below
// another element still has y 0. The name is printed because one test compares several elements.
void ExpectRect(const VisualElement& e, Rect expected) {
  const Rect& r = e.Layout();
  EXPECT_NEAR(r.x, expected.x, 0.01) << e.Name();
  EXPECT_NEAR(r.y, expected.y, 0.01) << e.Name();
  EXPECT_NEAR(r.width, expected.width, 0.01) << e.Name();
  EXPECT_NEAR(r.height, expected.height, 0.01) << e.Name();
}

TEST_F(LayoutTest, GrowSharesTheFreeSpaceAndItemsStretchAcross) {
  auto row = Add(*root, "row");
  auto a = Add(*row, "a");
  auto b = Add(*row, "b");
  auto c = Add(*row, "c");
  // The fixed 100 px leave 600 px free, shared 1 to 2: b gets 200 and c gets 400. No item sets a
  // height, so each is stretched to the row's 100 px.
  Layout(".row { flex-direction: row; width: 700px; height: 100px; } .a { width: 100px; } .b { flex-grow: 1; } "
         ".c { flex-grow: 2; }");
  ExpectRect(*root, {0, 0, 800, 600});
  ExpectRect(*row, {0, 0, 700, 100});
  ExpectRect(*a, {0, 0, 100, 100});
  ExpectRect(*b, {100, 0, 200, 100});
  ExpectRect(*c, {300, 0, 400, 100});
}

TEST_F(LayoutTest, ShrinkIsWeightedByTheBasis) {
  auto row = Add(*root, "row");
  auto a = Add(*row, "a");
  auto b = Add(*row, "b");
  auto fixed = Add(*row, "fixed");
  Layout(".row { flex-direction: row; width: 250px; height: 10px; } .a { width: 200px; } "
         ".b { width: 100px; flex-shrink: 2; } .fixed { width: 50px; flex-shrink: 0; }");
  // 100 px too much; weights 200 * 1 and 100 * 2 share it half and half.
  ExpectRect(*a, {0, 0, 150, 10});
  // b gives up 50 of its 100 px and starts where the shrunken a ends. The item with flex-shrink 0
  // keeps its 50 px and only moves.
  ExpectRect(*b, {150, 0, 50, 10});
  ExpectRect(*fixed, {200, 0, 50, 10});
}

TEST_F(LayoutTest, JustifyAndAlignPlaceItems) {
  struct Case {
    const char* container;
    const char* child;
    Rect expected;
  };
  // The default direction is a column, so justify-content moves the child in y and align-items in
  // x. Centred, that is (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125. Padding, border and margin
  // add up: 10 + 2 + 5 = 17. At the far end the right and bottom margins count: 400 - 100 - 6 =
  // 294 and 300 - 50 - 8 = 242.
  const Case cases[] = {
      {"justify-content: center; align-items: center;", "", {150, 125, 100, 50}},
      {"justify-content: flex-end; align-items: flex-end;", "", {300, 250, 100, 50}},
      {"flex-direction: row; justify-content: flex-end;", "", {300, 0, 100, 50}},
      {"flex-direction: row-reverse;", "", {300, 0, 100, 50}},
      {"flex-direction: column-reverse;", "", {0, 250, 100, 50}},
      {"", "align-self: center;", {150, 0, 100, 50}},
      {"padding: 10px; border-width: 2px;", "margin: 5px;", {17, 17, 100, 50}},
      // A column with different margins on each side: each side keeps its own.
      {"padding: 10px 20px 0 30px;", "margin: 4px 0 0 9px;", {39, 14, 100, 50}},
      {"justify-content: flex-end; align-items: flex-end;", "margin: 3px 6px 8px 1px;", {294, 242, 100, 50}},
      {"", "position: relative; left: 7px; top: -3px;", {7, -3, 100, 50}},
  };
  for (const auto& c : cases) {
    // One box at a time: boxes left from earlier cases would compete for the root's 600 px of
    // height.
    root->Clear();
    auto box = Add(*root, "box");
    auto child = Add(*box, "child");
    Layout(std::string(".box { width: 400px; height: 300px; ") + c.container + " } .child { width: 100px; height: 50px; " +
           c.child + " }");
    // The child has the same name in each case, so the trace is what tells a failing case apart.
    SCOPED_TRACE(std::string(c.container) + " / " + c.child);
    ExpectRect(*child, c.expected);
  }
}

TEST_F(LayoutTest, SpaceDistributionAndWrapping) {
  auto row = Add(*root, "row");
  for (const char* n : {"a", "b", "c"}) Add(*row, n)->AddToClassList("item");
  // The items take 150 of 300 px; the other 150 px form two gaps of 75, which puts the second item
  // at 50 + 75 = 125.
  Layout(".row { flex-direction: row; width: 300px; height: 40px; justify-content: space-between; } "
         ".item { width: 50px; }");
  EXPECT_FLOAT_EQ(row->ElementAt(0)->Layout().x, 0);
  EXPECT_FLOAT_EQ(row->ElementAt(1)->Layout().x, 125);
  EXPECT_FLOAT_EQ(row->ElementAt(2)->Layout().x, 250);

  Add(*row, "d")->AddToClassList("item");
  // Two items of 100 px fit into 250 px and a third does not, so four items make two lines. The
  // row has no height here and takes 2 * 40 px from its lines.
  Layout(".row { flex-direction: row; flex-wrap: wrap; width: 250px; } .item { width: 100px; height: 40px; }");
  ExpectRect(*row->ElementAt(0), {0, 0, 100, 40});
  ExpectRect(*row->ElementAt(1), {100, 0, 100, 40});
  ExpectRect(*row->ElementAt(2), {0, 40, 100, 40});
  ExpectRect(*row->ElementAt(3), {100, 40, 100, 40});
  EXPECT_FLOAT_EQ(row->Layout().height, 80) << "an auto height holds both lines";
}

TEST_F(LayoutTest, PercentSizesAbsolutePositionsAndDisplayNone) {
  auto box = Add(*root, "box");
  auto pct = Add(*box, "pct");
  auto corner = Add(*box, "corner");
  auto stretched = Add(*box, "stretched");
  auto gone = Add(*box, "gone");
  auto goneChild = Add(*gone, "goneChild");
  // The corner is measured back from the far edges: x is 400 - 10 - 50 = 340 and y is 300 - 20 -
  // 30 = 250. Neither absolute child takes room from pct, which stays at the start of the content
  // box.
  Layout(".box { width: 400px; height: 300px; padding: 10px; } .pct { width: 25%; height: 50%; } "
         ".corner { position: absolute; right: 10px; bottom: 20px; width: 50px; height: 30px; } "
         ".stretched { position: absolute; left: 0; right: 0; top: 5%; height: 10px; } "
         ".gone { display: none; height: 100px; } .goneChild { height: 20px; }");
  // Percentages of the content box (380 x 280).
  ExpectRect(*pct, {10, 10, 95, 140});
  // Absolute children are placed in the padding box (400 x 300).
  ExpectRect(*corner, {340, 250, 50, 30});
  // With left and right both given and no width, the width is what lies between them. The 5%
  // refers to the 300 px height, hence 15.
  ExpectRect(*stretched, {0, 15, 400, 10});
  // Hiding an element empties the rectangles of its whole subtree, whatever heights the sheet
  // gives.
  ExpectRect(*gone, {0, 0, 0, 0});
  ExpectRect(*goneChild, {0, 0, 0, 0});
}

TEST_F(LayoutTest, MinAndMaxSizesClampFlexibleItems) {
  auto row = Add(*root, "row");
  auto a = Add(*row, "a");
  auto b = Add(*row, "b");
  // An even split would give each item 300 px. The maximum stops a at 100, and the 200 px it
  // cannot take go to b, which ends at 500.
  Layout(".row { flex-direction: row; width: 600px; height: 10px; } .a { flex-grow: 1; max-width: 100px; } "
         ".b { flex-grow: 1; min-width: 50px; }");
  ExpectRect(*a, {0, 0, 100, 10});
  ExpectRect(*b, {100, 0, 500, 10});
}

TEST_F(LayoutTest, TextsSizeTheirElementsAndWrapAtTheAvailableWidth) {
  // The approximate measurer: half the font size per character, 1.2 font sizes per line.
  auto column = Add(*root, "column");
  auto label = std::make_shared<Label>("Hello world");
  column->Add(label);
  auto row = Add(*root, "row");
  auto inRow = std::make_shared<Label>("Hello");
  row->Add(inRow);
  // At 5 px per character "Hello world" needs 55 px, more than the column's 40, so it breaks into
  // two lines of 12 px. "Hello" needs 25 px; in a row a label keeps its text width, while in the
  // column it is stretched to the full 40.
  Layout(".column { width: 40px; } Label { font-size: 10px; } .row { flex-direction: row; }");
  ExpectRect(*label, {0, 0, 40, 24});  // wrapped to two lines
  ExpectRect(*inRow, {0, 0, 25, 12});
  EXPECT_FLOAT_EQ(row->Layout().height, 12);
}

using PanelLayoutTest = velmora::testing::UiTest;

TEST_F(PanelLayoutTest, TheLayoutRunsWhenDirtyAndGeometryChangesAreReported) {
  auto box = AddChild(Root(), "box");
  box->Style().width = Length::Percent(50);
  box->Style().height = 100.0f;
  std::vector<Rect> changes;
  box->RegisterCallback<GeometryChangedEvent>([&](GeometryChangedEvent& e) { changes.push_back(e.NewRect()); });
  // NaN marks a rectangle that no pass has filled yet, so it cannot be mistaken for an empty one.
  EXPECT_TRUE(std::isnan(box->Layout().width)) << "not laid out yet";
  Frames(1);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FLOAT_EQ(changes[0].width, 400);
  auto passes = GetTestPanel().LayoutPassCount();
  Frames(3);
  EXPECT_EQ(GetTestPanel().LayoutPassCount(), passes) << "nothing changed";
  box->Style().backgroundColor = engine::Color::Red();
  Frames(1);
  EXPECT_EQ(GetTestPanel().LayoutPassCount(), passes) << "a colour needs no layout";
  // The width is a percentage, so resizing the screen alone makes the layout dirty: half of 1000
  // is 500, reported as the second change.
  engine::Screen::SetSize(1000, 600);
  Frames(1);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_FLOAT_EQ(changes[1].width, 500);
  EXPECT_FLOAT_EQ(box->GetComputedStyle().backgroundColor.r, 1.0f);
  // With the automatic layout off, rectangles stay as set.
  GetTestPanel().SetAutomaticLayout(false);
  box->SetLayout({1, 2, 3, 4});
  // This style change would normally cause a new pass; the rectangle set by hand has to survive
  // it.
  box->Style().width = 10.0f;
  Frames(1);
  EXPECT_EQ(box->Layout(), Rect(1, 2, 3, 4));
  EXPECT_EQ(box->WorldBound(), Rect(1, 2, 3, 4));
}

TEST_F(PanelLayoutTest, WorldBoundsAddTheAncestorsAndTranslate) {
  auto outer = AddChild(Root(), "outer");
  outer->Style().paddingLeft = 20.0f;
  outer->Style().paddingTop = 10.0f;
  auto inner = AddChild(*outer, "inner");
  inner->Style().height = 30.0f;
  // Translate moves only what is seen, not the layout: Layout keeps y 10, while the world bound
  // has 10 - 120 = -110.
  inner->Style().translate = Translate{Length(0.0f), Length(-120.0f)};
  UpdatePanel();
  EXPECT_EQ(inner->Layout(), Rect(20, 10, 780, 30));
  EXPECT_EQ(inner->WorldBound(), Rect(20, -110, 780, 30));
  // The way back subtracts the same offsets: 25 - 20 = 5 and -100 + 110 = 10.
  EXPECT_EQ(inner->WorldToLocal({25, -100}), engine::Vector2(5, 10));
  EXPECT_EQ(outer->ContentRect(), Rect(20, 10, 780, 30));
}

}  // namespace
