/*
 * Drives the search screen through its text field, tabs, result rows and close button, then checks
 * the list, the panel's state classes, the presenter and the navigation history. The fixture opens
 * the screen in its constructor, so a test starts with it on top. Typing sets the field's value
 * and the list is read back at once, without running a frame, whereas opening or closing a screen
 * is given frames before the history is checked.
 */
#include <gtest/gtest.h>

#include "engine/ui/TextField.h"
#include "settings_tools/search/SearchRules.h"
#include "settings_tools/search/SearchScreenPresenter.h"
#include "settings_tools/search/SearchScreenView.h"
#include "settings_tools/support/ToolScreensTest.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/loading/LoadingScreenView.h"

namespace velmora::testing {
namespace {

using Names = SearchScreenView::Names;
using Classes = SearchScreenView::Classes;

// The search screen over the built-in search data, opened by name.
class SearchScreenTest : public ToolScreensTest {
 protected:
  // view_ must point at the same view as search_: Root, Click and Has look elements up in view_'s
  // document, and Root is null while it is unset.
  SearchScreenTest() {
    search_ = OpenScreen<SearchScreenView, SearchScreenPresenter>("SearchScreenView");
    view_ = search_;
  }
  void Type(const std::string& text) { search_->Field()->SetValue(text); }
  // The list's children: header first, then rows.
  std::vector<std::shared_ptr<engine::ui::VisualElement>> Listed() { return search_->ResultList()->Children(); }
  bool PanelHas(std::string_view className) {
    return Root()->Q({}, Names::ResultsPanelClass)->ClassListContains(className);
  }
  SearchScreenPresenter& Presenter() { return TopPresenter<SearchScreenPresenter>(); }

  std::shared_ptr<SearchScreenView> search_;
};

TEST_F(SearchScreenTest, TypingListsHighlightedRowsUnderOneHeaderAndAChosenRowOpensItsContent) {
  ASSERT_TRUE(search_ && search_->Field() && search_->ResultList());
  EXPECT_TRUE(Has(SectionNavBar::SearchItem, SectionNavBar::CurrentClass)) << "the search item is current";
  EXPECT_EQ(search_->ResultList()->Parent(), Root()->Q({}, Names::ResultsPanelClass).get())
      << "a landscape screen keeps the list in the results panel";

  Type("кость");
  auto listed = Listed();
  // One header and at least two rows; stopping here also keeps the indexing and the unchecked
  // casts below within the list.
  ASSERT_GE(listed.size(), 3u);
  EXPECT_TRUE(listed[0]->ClassListContains(Classes::Header));
  EXPECT_EQ(std::static_pointer_cast<engine::ui::TextElement>(listed[0])->Text(), "Structures");
  for (std::size_t i = 1; i < listed.size(); ++i) EXPECT_TRUE(listed[i]->ClassListContains(Classes::Row)) << i;
  auto first = std::static_pointer_cast<engine::ui::Button>(listed[1]);
  EXPECT_TRUE(first->EnableRichText());
  EXPECT_EQ(first->PlainText(), "Лобная кость");
  EXPECT_TRUE(PanelHas(Classes::Rows));
  EXPECT_FALSE(PanelHas(Classes::Typing));
  EXPECT_TRUE(Has(Names::SearchBox, Classes::BoxActive));

  first->Clicked().Invoke();
  Frames(1);
  const auto& top = History().History().back();
  ASSERT_TRUE(top.record.registration->IsView<LoadingScreenView>());
  // A whole system opens as a saved content selection does: the group key,
  // no payload, then true, true, false, false, true.
  ASSERT_EQ(top.args.Size(), 7u);
  EXPECT_EQ(top.args.GetOr<std::string>(0, ""), "bone_system");
  EXPECT_FALSE(top.args.Has(1)) << "no payload";
  // Argument 0 is the key and 1 the payload, so flag i is argument i + 2: flags[0] is argument 2
  // and flags[4] is argument 6, which accounts for the size of 7.
  const bool flags[] = {true, true, false, false, true};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(top.args.Get<bool>(i + 2), flags[i]) << i + 2;
}

TEST_F(SearchScreenTest, SpacesSearchNothingAndNoMatchShowsTheEmptyState) {
  Type("   ");
  EXPECT_TRUE(Listed().empty());
  EXPECT_FALSE(PanelHas(Classes::Typing)) << "blank text is neutral";
  EXPECT_FALSE(PanelHas(Classes::NoResults));
  auto placeholder = Root()->Q({}, Names::PlaceholderClass);
  EXPECT_FALSE(ElementDisplay::IsShown(placeholder.get())) << "any text hides the placeholder";

  Type("qqqxyz");
  EXPECT_TRUE(Listed().empty()) << "no header without a row";
  EXPECT_TRUE(PanelHas(Classes::NoResults));

  Type("");
  EXPECT_TRUE(ElementDisplay::IsShown(placeholder.get()));
  EXPECT_FALSE(PanelHas(Classes::NoResults));
}

TEST_F(SearchScreenTest, OnlyTheFirstTabSearchesAndSwitchingBackSearchesTheStoredQuery) {
  Click(Names::Tabs[1]);
  EXPECT_EQ(Presenter().FilterMode(), SearchFilterMode::Second);
  EXPECT_TRUE(Has(Names::Tabs[1], Classes::TabSelected));
  EXPECT_FALSE(Has(Names::Tabs[0], Classes::TabSelected));
  Type("кость");
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(PanelHas(Classes::NoResults));

  Click(Names::Tabs[0]);
  // More than 1 because the header is itself a child of the list: a single match gives a size of
  // 2.
  EXPECT_GT(Listed().size(), 1u) << "the stored query is searched at once";
  const auto rows = Listed().size();
  // Comparing the counts would expose a repeated search that appended its rows to the old ones.
  Click(Names::Tabs[0]);
  EXPECT_EQ(Listed().size(), rows) << "the selected tab does nothing";
}

TEST_F(SearchScreenTest, ReopeningShowsAnEmptyFieldTheFirstTabAndNoRows) {
  Click(Names::Tabs[2]);
  Click(Names::Tabs[0]);
  Type("кость");
  // Leaves both a query and a tab other than the first in place; without them the checks after
  // coming back would pass on the defaults.
  Click(Names::Tabs[2]);
  ASSERT_FALSE(search_->Field()->Value().empty());
  // Covered by another screen, then back on top.
  Navigation().Open<TestView>();
  Frames(2);
  Navigation().NavigateBack();
  Frames(2);
  // The same view object comes back, so the empty field below is the result of a reset and not of
  // a new view.
  ASSERT_EQ(History().History().back().record.view, search_);
  EXPECT_TRUE(search_->Field()->Value().empty());
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(Has(Names::Tabs[0], Classes::TabSelected));
  EXPECT_EQ(search_->FilterMode(), SearchFilterMode::All);
  EXPECT_EQ(Presenter().FilterMode(), SearchFilterMode::All);
  EXPECT_TRUE(Presenter().Query().empty());
}

TEST_F(SearchScreenTest, AResultWithoutAGroupKeyIsLoggedAndOpensNothing) {
  const auto before = History().History().size();
  search_->ResultChosen.Invoke("", "Femur");
  EXPECT_EQ(History().History().size(), before);
  ASSERT_FALSE(log_->Warnings().empty());
}

TEST_F(SearchScreenTest, CloseGoesBack) {
  // A screen below to go back to.
  auto& navigation = Navigation();
  navigation.Open<TestView>();
  Frames(2);
  search_ = OpenScreen<SearchScreenView, SearchScreenPresenter>("SearchScreenView");
  // Click searches view_'s document, so view_ has to follow the screen just opened.
  view_ = search_;
  // Measured after the reopening, so the check is for exactly one entry removed, whatever the
  // history held before.
  const auto depth = History().History().size();
  Click(Names::Close);
  Frames(2);
  EXPECT_EQ(History().History().size(), depth - 1);
}

}  // namespace
}  // namespace velmora::testing
