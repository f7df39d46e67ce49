/*
 * Checks the element tree on its own: queries, child order, moves between parents, class lists and
 * the enabled state. The fixture builds a small tree by hand, and those tests run without a panel,
 * so no layout or style is involved. The last test uses the panel fixture, because attach and
 * detach events need a panel to enter and leave.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

namespace {

using namespace engine::ui;

// Turns query results into names, so that a failed comparison prints readable text instead of
// pointers.
template <class T>
std::vector<std::string> Names(const std::vector<std::shared_ptr<T>>& elements) {
  std::vector<std::string> names;
  for (const auto& e : elements) names.push_back(e->Name());
  return names;
}

// A small tree:
//   root
//   ├─ header (.bar)
//   │   ├─ title: Label (.caption)
//   │   └─ back: Button (.caption)
//   └─ list: ScrollView
//       └─ row: Label (.caption)   (inside the content container)
class ElementTreeTest : public ::testing::Test {
 protected:
  ElementTreeTest() {
    root = std::make_shared<VisualElement>("root");
    header = std::make_shared<VisualElement>("header");
    header->AddToClassList("bar");
    title = std::make_shared<Label>("Title");
    title->SetName("title");
    title->AddToClassList("caption");
    back = std::make_shared<Button>();
    back->SetName("back");
    back->AddToClassList("caption");
    list = std::make_shared<ScrollView>();
    list->SetName("list");
    row = std::make_shared<Label>("Row");
    row->SetName("row");
    row->AddToClassList("caption");
    // The order of these calls fixes the document order title, back, row that the queries expect.
    root->Add(header);
    header->Add(title);
    header->Add(back);
    root->Add(list);
    list->Add(row);
  }

  std::shared_ptr<VisualElement> root, header;
  std::shared_ptr<Label> title, row;
  std::shared_ptr<Button> back;
  std::shared_ptr<ScrollView> list;
};

TEST_F(ElementTreeTest, QueriesFindByTypeNameAndClassInDocumentOrder) {
  EXPECT_EQ(root->Q<Button>("back"), back);
  // Criteria are combined, so a matching name with the wrong type gives null and not the button.
  EXPECT_EQ(root->Q<Label>("back"), nullptr) << "name matches but type does not";
  EXPECT_EQ(root->Q<VisualElement>({}, "caption"), title) << "the first in document order";
  EXPECT_EQ(Names(root->Query<VisualElement>({}, "caption")), (std::vector<std::string>{"title", "back", "row"}));
  // Typed queries match derived types (a button is a text element) and look
  // through the scroll view's content container.
  EXPECT_EQ(root->Query<TextElement>().size(), 3u);
  EXPECT_EQ(Names(root->Query<Label>()), (std::vector<std::string>{"title", "row"}));
  EXPECT_EQ(root->Q<Label>("row", "caption"), row);
  // The row exists, but "bar" belongs to the header, so the class rules it out.
  EXPECT_EQ(root->Q<Label>("row", "bar"), nullptr);
  // The element itself takes part.
  EXPECT_EQ(header->Q<VisualElement>({}, "bar"), header);
  // A search can end at the very element it starts from, even one without children.
  EXPECT_EQ(title->Q<TextElement>(), title);
  EXPECT_EQ(root->Q<VisualElement>("missing"), nullptr);
}

TEST_F(ElementTreeTest, ContentContainerTakesTheChildrenOfCompositeWidgets) {
  EXPECT_EQ(list->ChildCount(), 1);
  EXPECT_EQ(list->ElementAt(0), row);
  EXPECT_EQ(row->Parent(), &list->ContentContainerElement()) << "the physical parent";
  EXPECT_GT(list->HierarchyChildCount(), 1) << "viewport and scrollers";
  // Clear works on the content container, so it drops the row and must spare the viewport and
  // scrollers.
  list->Clear();
  EXPECT_EQ(list->ChildCount(), 0);
  EXPECT_GT(list->HierarchyChildCount(), 1) << "Clear leaves the widget's own parts";
  EXPECT_EQ(row->Parent(), nullptr);
}

TEST_F(ElementTreeTest, ChildrenMoveInsertAndComeToTheFront) {
  auto extra = std::make_shared<VisualElement>("extra");
  header->Insert(1, extra);
  EXPECT_EQ(Names(header->Children()), (std::vector<std::string>{"title", "extra", "back"}));
  EXPECT_EQ(header->IndexOf(extra), 1);
  // The front is the end of the child list, since later siblings draw on top; the back is index 0.
  title->BringToFront();
  EXPECT_EQ(Names(header->Children()), (std::vector<std::string>{"extra", "back", "title"}));
  title->SendToBack();
  EXPECT_EQ(header->IndexOf(title.get()), 0);
  // Adding an element that has a parent moves it.
  root->Add(back);
  EXPECT_EQ(back->Parent(), root.get());
  // An index of -1 means not a child. Moving must have taken the button out of the header, or it
  // would have two parents.
  EXPECT_EQ(header->IndexOf(back), -1);
  back->RemoveFromHierarchy();
  EXPECT_EQ(back->Parent(), nullptr);
  EXPECT_EQ(root->IndexOf(back), -1);
  // Removing something that is not a child is reported by false and doesn't throw.
  EXPECT_FALSE(root->Remove(back));
  // A cycle is refused.
  EXPECT_THROW(title->Add(root), std::invalid_argument);
  EXPECT_THROW(root->Add(root), std::invalid_argument);
  // The refused additions must leave the tree as it was, with the title still below the root.
  EXPECT_TRUE(root->Contains(title.get()));
  EXPECT_FALSE(title->Contains(root.get()));
}

TEST_F(ElementTreeTest, ClassListOperations) {
  VisualElement& e = *title;
  e.AddToClassList("open");
  e.AddToClassList("open");
  EXPECT_EQ(e.GetClasses(), (std::vector<std::string>{"caption", "open"})) << "no duplicates";
  e.ToggleInClassList("open");
  EXPECT_FALSE(e.ClassListContains("open"));
  e.ToggleInClassList("open");
  EXPECT_TRUE(e.ClassListContains("open"));
  // Enabling and disabling set a definite state, unlike toggling, so a repeated call changes
  // nothing.
  e.EnableInClassList("open", false);
  EXPECT_FALSE(e.ClassListContains("open"));
  e.EnableInClassList("pressed", true);
  e.EnableInClassList("pressed", true);
  EXPECT_EQ(e.GetClasses(), (std::vector<std::string>{"caption", "pressed"}));
  // Removing a class that isn't there has no effect.
  e.RemoveFromClassList("absent");
  e.ClearClassList();
  EXPECT_TRUE(e.GetClasses().empty());
}

TEST_F(ElementTreeTest, EnabledInHierarchyFollowsTheAncestors) {
  header->SetEnabled(false);
  // The element's own flag is untouched by the ancestor. The effective state and the pseudo state
  // used for styling do follow it.
  EXPECT_TRUE(back->EnabledSelf());
  EXPECT_FALSE(back->EnabledInHierarchy());
  EXPECT_NE(back->PseudoStates() & PseudoDisabled, 0u);
  header->SetEnabled(true);
  EXPECT_TRUE(back->EnabledInHierarchy());
  // The value is wrapped in std::string because std::any would store a bare literal as const
  // char*, and the casts below would not match.
  back->SetUserData(std::string("quiz-7"));
  // The pointer form of any_cast gives null on a type mismatch, where the value form on the next
  // line would throw.
  ASSERT_NE(std::any_cast<std::string>(&back->UserData()), nullptr);
  EXPECT_EQ(std::any_cast<std::string>(back->UserData()), "quiz-7");
  back->SetTooltip("Back");
  EXPECT_EQ(back->Tooltip(), "Back");
}

using ElementPanelTest = velmora::testing::UiTest;

TEST_F(ElementPanelTest, AttachAndDetachReachTheWholeBranchOnce) {
  auto branch = std::make_shared<VisualElement>("branch");
  // The leaf joins the branch before the panel does, so its attach event can come only from the
  // branch being added.
  auto leaf = AddChild(*branch, "leaf");
  std::vector<std::string> log;
  for (auto* e : {branch.get(), leaf.get()}) {
    // The element pointer is captured by value, since the loop variable changes with each round.
    e->RegisterCallback<AttachToPanelEvent>([&log, e](AttachToPanelEvent&) { log.push_back("attach " + e->Name()); });
    e->RegisterCallback<DetachFromPanelEvent>([&log, e](DetachFromPanelEvent&) { log.push_back("detach " + e->Name()); });
  }
  EXPECT_FALSE(leaf->IsAttachedToPanel());
  Root().Add(branch);
  EXPECT_EQ(leaf->GetPanel(), &GetTestPanel());
  branch->RemoveFromHierarchy();
  EXPECT_FALSE(leaf->IsAttachedToPanel());
  // The parent comes before its child both on the way in and on the way out, with one entry per
  // element.
  EXPECT_EQ(log, (std::vector<std::string>{"attach branch", "attach leaf", "detach branch", "detach leaf"}));
}

}  // namespace
