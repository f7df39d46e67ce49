/*
 * Loads a layout file with its style sheet into a document component and checks the resulting
 * tree, rectangles, colours, life cycle and drawing order in a test panel. The fixture connects
 * asset, panel settings and document, and tests reach the built elements by name or class from the
 * document's root. Sizes and picking are read after a frame has been run, since that is when
 * layout is brought up to date. The remaining tests parse layouts directly and check which faults
 * are tolerated, which make parsing return null, and which style sheets a file may pull in.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "UiTestSupport.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TemplateContainer.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/VisualTreeAsset.h"

namespace {

using namespace engine::ui;
using engine::Rect;

// Each test gets its own object, document and tree, so switching objects off or changing classes
// does not leak into the next test.
class DocumentTest : public velmora::testing::UiTest {
 protected:
  DocumentTest() {
    asset = VisualTreeAsset::LoadFile(DataFolder() / "Demo.uxml");
    object = engine::GameObject::Create("DemoScreen");
    document = object->AddComponent<UIDocument>();
    document->SetPanelSettings(settings_);
    document->SetVisualTreeAsset(asset);
  }
  // The root is asked for anew on each call because re-enabling the object replaces the tree.
  std::shared_ptr<VisualElement> Root() { return document->RootVisualElement(); }

  std::shared_ptr<VisualTreeAsset> asset;
  std::shared_ptr<engine::GameObject> object;
  std::shared_ptr<UIDocument> document;
};

// Compares a layout rectangle, which is relative to the parent, within 0.01 to allow for float
// rounding. The fatal null check leaves just this helper, so the calling test goes on with its
// next line.
void ExpectRect(const VisualElement* e, Rect expected) {
  ASSERT_NE(e, nullptr);
  const Rect& r = e->Layout();
  EXPECT_NEAR(r.x, expected.x, 0.01) << e->Name();
  EXPECT_NEAR(r.y, expected.y, 0.01) << e->Name();
  EXPECT_NEAR(r.width, expected.width, 0.01) << e->Name();
  EXPECT_NEAR(r.height, expected.height, 0.01) << e->Name();
}

TEST_F(DocumentTest, TheLayoutFileBuildsTheTreeWithItsAttributes) {
  ASSERT_NE(asset, nullptr);
  // The streamed message is evaluated only when the check fails, and then the list has a first
  // entry, so front() is never called on an empty list.
  EXPECT_TRUE(asset->Problems().empty()) << asset->Problems().front();
  auto root = Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetPanel(), &GetTestPanel());
  EXPECT_NE(dynamic_cast<TemplateContainer*>(root.get()), nullptr);
  auto back = root->Q<Button>("back-button");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Text(), "Back");
  EXPECT_EQ(back->Tooltip(), "Go back");
  EXPECT_TRUE(back->ClassListContains("header-button"));
  auto title = root->Q<Label>("title");
  EXPECT_EQ(title->PlainText(), "Demo screen");
  auto field = root->Q<TextField>("search-field");
  EXPECT_EQ(field->Placeholder(), "Search");
  EXPECT_EQ(field->MaxLength(), 40);
  auto list = root->Q<ScrollView>("result-list");
  // The count goes through the content container, so the scroll view's own parts are not included.
  EXPECT_EQ(list->ChildCount(), 2) << "rows went into the content container";
  EXPECT_EQ(list->VerticalScrollerVisibility(), ScrollerVisibility::Hidden);
  EXPECT_EQ(root->Q("content")->GetPickingMode(), PickingMode::Ignore);
}

TEST_F(DocumentTest, TheStyleSheetGivesTheExpectedRectanglesForTwoPanelSizes) {
  auto root = Root();
  // One frame must run before the rectangles are read.
  Frames(1);
  ExpectRect(root.get(), {0, 0, 800, 600});
  ExpectRect(root->Q("header").get(), {0, 0, 800, 48});
  ExpectRect(root->Q("back-button").get(), {8, 8, 64, 32});
  // The title fills what the two 64 wide buttons and the 8 unit padding leave: 800 - 2 * 72 = 656.
  ExpectRect(root->Q("title").get(), {72, 12, 656, 24});
  ExpectRect(root->Q("more-button").get(), {728, 8, 64, 32});
  ExpectRect(root->Q("body").get(), {0, 48, 800, 552});
  ExpectRect(root->Q("side-column").get(), {0, 0, 260, 552});  // 30 % is less than the minimum
  ExpectRect(root->Q("search-field").get(), {8, 8, 244, 32});
  // Below the search field the list gets the rest of the column: 552 - 48 - 8 = 496.
  ExpectRect(root->Q("result-list").get(), {8, 48, 244, 496});
  auto rows = root->Query<Label>({}, "row");
  ASSERT_EQ(rows.size(), 2u);
  ExpectRect(rows[1].get(), {0, 40, 244, 40});
  // World bounds add up the ancestors' offsets: x is 8 from the list, and y is 48 for the body, 48
  // for the list and 40 for the first row, 136 in all.
  EXPECT_EQ(rows[1]->WorldBound(), Rect(8, 136, 244, 40));
  ExpectRect(root->Q("content").get(), {260, 0, 540, 552});
  // The toast is half the panel wide and centred, with its lower edge 24 above the bottom: 600 -
  // 24 - 40 = 536.
  ExpectRect(root->Q("toast").get(), {200, 536, 400, 40});

  engine::Screen::SetSize(1200, 800);
  Frames(1);
  ExpectRect(root->Q("title").get(), {72, 12, 1056, 24});
  // 30 % of 1200 is 360, now above the 260 minimum, so the percentage decides. The height is 800
  // less the 48 of the header.
  ExpectRect(root->Q("side-column").get(), {0, 0, 360, 752});
  ExpectRect(root->Q("content").get(), {360, 0, 840, 752});
  ExpectRect(root->Q("toast").get(), {300, 736, 600, 40});

  // A panel scale halves the panel's units.
  settings_->SetScale(2.0f);
  Frames(1);
  // The window is still 1200 x 800, and dividing by the scale of 2 gives 600 x 400. Window
  // positions are divided the same way.
  EXPECT_EQ(GetTestPanel().Size(), engine::Vector2(600, 400));
  ExpectRect(root.get(), {0, 0, 600, 400});
  EXPECT_EQ(GetTestPanel().WindowToPanel({100, 50}), engine::Vector2(50, 25));
}

TEST_F(DocumentTest, TheDarkClassSwitchesTheResolvedColours) {
  auto root = Root();
  auto title = root->Q<Label>("title");
  auto screen = root->Q("screen");
  auto row = root->Q<Label>({}, "row");
  Frames(1);
  EXPECT_EQ(title->GetComputedStyle().color, *engine::Color::ParseHtml("#1a1a1a"));
  EXPECT_EQ(screen->GetComputedStyle().backgroundColor, *engine::Color::ParseHtml("#f5f7fb"));
  // The class goes on the root alone, and the colours of elements further down change through it.
  root->AddToClassList("dark");
  Frames(1);
  EXPECT_EQ(title->GetComputedStyle().color, *engine::Color::ParseHtml("#eeeeee"));
  EXPECT_EQ(screen->GetComputedStyle().backgroundColor, *engine::Color::ParseHtml("#111111"));
  EXPECT_EQ(row->GetComputedStyle().borderBottomColor, *engine::Color::ParseHtml("#333333"));
  root->RemoveFromClassList("dark");
  // No frame is run after the removal, so the computed style has to be current when it is read.
  EXPECT_EQ(title->GetComputedStyle().color, *engine::Color::ParseHtml("#1a1a1a"));
}

TEST_F(DocumentTest, DisablingDetachesAndEnablingBuildsAFreshTree) {
  auto first = Root();
  auto firstBack = first->Q<Button>("back-button");
  object->SetActive(false);
  EXPECT_FALSE(first->IsAttachedToPanel());
  EXPECT_EQ(document->GetPanel(), nullptr);
  EXPECT_EQ(Root(), first) << "while disabled the last tree is answered";
  object->SetActive(true);
  auto second = Root();
  // The old tree is still held by first, so its address can't be reused and a differing pointer
  // really means a new tree.
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->IsAttachedToPanel());
  EXPECT_NE(second->Q<Button>("back-button"), firstBack);
  // A third root here would mean the old tree had stayed in the panel.
  EXPECT_EQ(GetTestPanel().DocumentRoots().size(), 2u) << "the fixture's root and this document";
}

TEST_F(DocumentTest, DocumentsDrawInSortingOrderAndTheTopmostIsPicked) {
  auto overlayObject = engine::GameObject::Create("Overlay");
  auto overlay = overlayObject->AddComponent<UIDocument>();
  overlay->SetPanelSettings(settings_);
  overlay->SetSortingOrder(10);
  auto cover = std::make_shared<VisualElement>("cover");
  // Growing makes the cover fill its document, so it lies over the point picked below.
  cover->Style().flexGrow = 1.0f;
  overlay->RootVisualElement()->Add(cover);
  // Set after both documents exist, so the panel must order them by value and not by creation.
  document->SetSortingOrder(5);
  Frames(1);
  auto roots = GetTestPanel().DocumentRoots();
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[1], Root());
  EXPECT_EQ(roots[2], overlay->RootVisualElement());
  EXPECT_EQ(GetTestPanel().Pick({20, 20}), cover.get());
  cover->SetPickingMode(PickingMode::Ignore);
  // Ignoring applies to the single element, so the overlay's root is set as well as the cover. The
  // pick then falls through to the back button, which spans 8 to 72 by 8 to 40.
  overlay->RootVisualElement()->SetPickingMode(PickingMode::Ignore);
  EXPECT_EQ(GetTestPanel().Pick({20, 20}), Root()->Q("back-button").get());
}

TEST(VisualTreeAssetTest, ProblemsAreKeptAndMalformedFilesRefused) {
  velmora::testing::ConsoleCapture console;
  auto asset = VisualTreeAsset::Parse(R"(<UXML><Widget name="w" /><Label text="x" colour="red" /></UXML>)", "inline");
  ASSERT_NE(asset, nullptr);
  // One problem is the unknown element and the other the unknown attribute. Neither stops the
  // parse.
  EXPECT_EQ(asset->Problems().size(), 2u);
  auto tree = asset->Instantiate();
  EXPECT_EQ(tree->ChildCount(), 2);
  // An unknown element is built as a plain VisualElement and keeps its name.
  EXPECT_EQ(tree->Q("w")->TypeName(), "VisualElement");
  // The mismatched closing tag makes the text malformed, which yields null and not an asset with
  // problems.
  EXPECT_EQ(VisualTreeAsset::Parse("<UXML><Label></UXML>", "broken"), nullptr);
}

TEST(VisualTreeAssetTest, NestingIsLimitedAndBuildsAsDeepAsItWasRead) {
  velmora::testing::ConsoleCapture console;
  // Builds a chain of the given number of nested elements; the enclosing UXML tag is not counted.
  auto nested = [](int levels) {
    std::string xml = "<UXML>";
    for (int i = 0; i < levels; ++i) xml += "<VisualElement>";
    for (int i = 0; i < levels; ++i) xml += "</VisualElement>";
    return xml + "</UXML>";
  };
  auto deepest = VisualTreeAsset::Parse(nested(VisualTreeAsset::kMaxDepth), "deepest");
  ASSERT_NE(deepest, nullptr);
  auto tree = deepest->Instantiate();
  int levels = 0;
  // Follows the first child down from the container. The container itself is not counted, so the
  // result equals the number of nested elements.
  for (auto e = std::static_pointer_cast<VisualElement>(tree); e->ChildCount() > 0; e = e->ElementAt(0)) ++levels;
  EXPECT_EQ(levels, VisualTreeAsset::kMaxDepth);
  // Checked before the refused layouts below, which log errors of their own.
  EXPECT_TRUE(console.Errors().empty());
  // One value is just past the limit; the other is far past it, so the limit has to act while
  // reading and not after a full descent.
  for (int hostile : {VisualTreeAsset::kMaxDepth + 1, 100000}) {
    EXPECT_EQ(VisualTreeAsset::Parse(nested(hostile), "deep"), nullptr) << hostile;
  }
  ASSERT_EQ(console.Errors().size(), 2u);
  // The message spells out 128, so changing kMaxDepth means changing this text too.
  EXPECT_NE(console.Errors()[0].find("deeper than 128 levels"), std::string::npos) << console.Errors()[0];
}

TEST(VisualTreeAssetTest, AFileLayoutUsesNoStyleSheetOutsideItsFolder) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir("velmora-layout");
  std::filesystem::create_directories(dir.Path() / "layouts" / "sheets");
  // The temporary stream closes at the end of the statement, so the content is on disk before the
  // layout is loaded.
  std::ofstream(dir.Path() / "outside.uss") << ".x { width: 1px; }";
  std::ofstream(dir.Path() / "layouts" / "sheets" / "inside.uss") << ".x { width: 2px; }";
  // The same outside sheet is named once relatively and once by its full path, as both forms must
  // be refused.
  const std::string absolute = (dir.Path() / "outside.uss").string();
  std::ofstream(dir.Path() / "layouts" / "view.uxml")
      << "<UXML><Style src=\"../outside.uss\" /><Style src=\"" << absolute
      << "\" /><Style src=\"sheets/inside.uss\" /><VisualElement class=\"x\" /></UXML>";
  auto asset = VisualTreeAsset::LoadFile(dir.Path() / "layouts" / "view.uxml");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->StyleSheets().size(), 1u) << "only the sheet inside the layout's folder";
  // One warning comes from each refused sheet and a third from the summary of the layout's
  // problems.
  EXPECT_EQ(console.Count(engine::LogType::Warning), 3) << "two refusals and the layout's problems";
  EXPECT_TRUE(console.Contains("'../outside.uss' outside its folder"));
  EXPECT_TRUE(console.Contains("'" + absolute + "' outside its folder"));
}

}  // namespace
