/*
 * Checks the home screen's presenter by raising the view's events, or typing in its search field,
 * and reading which screen opens and with which arguments. The fixture opens the home screen once
 * and keeps the view and presenter of that one history entry, so each test begins on a live
 * screen. Saved viewer states, quizzes and preferences are the shared state: tests fill them first
 * and then look at what the presenter does with them. Tests that open several screens in turn
 * navigate back and run a frame before the next event.
 */
#include <gtest/gtest.h>

#include "app/prefs/ContentSelectionPrefs.h"
#include "engine/core/PreferencesStore.h"
#include "home/HomeScreenPresenter.h"
#include "home/HomeScreenView.h"
#include "home/LoadingScreenArgs.h"
#include "home/support/HomeShellTest.h"
#include "settings_tools/search/SearchRules.h"

namespace velmora {
namespace {

using testing::HomeShellTest;

class HomeScreenTest : public HomeShellTest {
 protected:
  HomeScreenTest() {
    UseItemOpener();
    Navigation().OpenByName("HomeScreenView");
    Frames(2);
    // The casts are unchecked, so the home screen must be the newest entry here; view and
    // presenter come from the same record and belong together.
    home_ = std::static_pointer_cast<HomeScreenView>(History().History().back().record.view);
    presenter_ = std::static_pointer_cast<HomeScreenPresenter>(History().History().back().record.presenter);
  }
  IJsonRecordStore& Records() { return *container_.Resolve<IJsonRecordStore>(); }
  // Uses one name both as the store's key and as the name inside the state; the restart test needs
  // them to differ and saves its records directly.
  void SaveState(const std::string& name, const std::string& contentId, std::vector<std::string> hidden) {
    Records().Save(name, SavedViewerState{contentId, name, std::move(hidden), "01/01/2026 10:00:00"});
  }
  // A missing element counts as not shown, so a true result proves both that it exists and that it
  // is displayed.
  bool Shown(std::string_view name) {
    auto element = home_->DocumentRoot()->Q(name);
    return element && element->GetComputedStyle().display != engine::ui::DisplayStyle::None;
  }
  std::shared_ptr<HomeScreenView> home_;
  std::shared_ptr<HomeScreenPresenter> presenter_;
};

// Only the region of each key survives: the side is dropped, case is ignored, duplicates merge and
// unknown regions vanish. So "bone_HEAD+muscle_trunk+bone_head" gives head, trunk, head, and then
// "head+trunk".
TEST_F(HomeScreenTest, KeySetsNormaliseToSortedRegionCategories) {
  struct Case {
    const char* keySet;
    const char* expected;
  };
  for (const auto& c : std::initializer_list<Case>{
           {"bone_ligament_upperlimb.rt", "upperlimb"},
           {"bone_HEAD+muscle_trunk+bone_head", "head+trunk"},
           {"bone_lowerlimb.lt+bone_full+x_unknown", "full+lowerlimb"},
           {" + ", ""},
           {"", ""},
       }) {
    EXPECT_EQ(HomeScreenPresenter::NormalizeCategoryKeySet(c.keySet), c.expected) << c.keySet;
  }
}

TEST_F(HomeScreenTest, StartOpensTheLoadingScreenWithTheSelectionAndSavesIt) {
  // Opening the home screen in the fixture has already stored its route.
  EXPECT_EQ(Settings().GetLastRoute(), "home");
  home_->StartRequested.Invoke("bone_ligament_head");
  EXPECT_EQ(TopScreen(), "LoadingScreenView");
  // A plain start passes seven arguments; a quiz that needs a scene adds an eighth.
  EXPECT_EQ(TopArgs().Size(), 7u);
  EXPECT_EQ(TopArgs().Get<std::string>(0), "bone_ligament_head");
  EXPECT_EQ(TopArgs().Get<bool>(6), true);
  EXPECT_EQ(ContentSelectionPrefs::GetContentSelection(), "bone_ligament_head");
}

TEST_F(HomeScreenTest, ContinuePromptOnlyForTheKeySetTheStateWasSavedUnder) {
  // The record is stored under the normalised regions, while the state inside keeps the exact key
  // set, and the prompt depends on both.
  SaveState("head+trunk", "bone_head+bone_trunk", {"bone_Skull"});
  SaveState("upperlimb", "bone_upperlimb.rt", {});
  // Another module order normalises alike but was not what was saved.
  home_->StartRequested.Invoke("bone_trunk+bone_head");
  EXPECT_EQ(TopScreen(), "LoadingScreenView");
  Navigation().NavigateBack();
  Frames(1);
  // An empty hidden list never prompts.
  home_->StartRequested.Invoke("bone_upperlimb.rt");
  EXPECT_EQ(TopScreen(), "LoadingScreenView");
  Navigation().NavigateBack();
  Frames(1);

  // Case does not count in the comparison, so this matches the saved key set and the prompt holds
  // the start back.
  home_->StartRequested.Invoke("BONE_HEAD+bone_trunk");
  EXPECT_EQ(TopScreen(), "HomeScreenView");
  EXPECT_TRUE(Shown(HomeScreenView::Names::ContinuePrompt));
  home_->ContinueRequested.Invoke();
  EXPECT_FALSE(Shown(HomeScreenView::Names::ContinuePrompt));
  // The scene opens with the key set as saved, not with the capitals of the request.
  EXPECT_EQ(TopArgs().Get<std::string>(0), "bone_head+bone_trunk");
  // The hidden parts do not travel as an argument: the state waits in the record store to be
  // taken.
  auto pending = Records().TakePendingRecord<SavedViewerState>();
  ASSERT_TRUE(pending);
  EXPECT_EQ(pending->HiddenIds, std::vector<std::string>{"bone_Skull"});
}

TEST_F(HomeScreenTest, RestartDeletesTheSavedStateByItsOwnName) {
  // Saved under an older name form: the record's own name is what goes.
  Records().Save("head+trunk", SavedViewerState{"bone_head+bone_trunk", "old-name", {"bone_Skull"}, ""});
  // The same state lies under two keys, so the test can tell which one is deleted: the lookup key
  // "head+trunk" or the inner name "old-name".
  Records().Save("old-name", SavedViewerState{"bone_head+bone_trunk", "old-name", {"bone_Skull"}, ""});
  home_->StartRequested.Invoke("bone_head+bone_trunk");
  home_->RestartRequested.Invoke();
  EXPECT_FALSE(Records().Load<SavedViewerState>("old-name"));
  EXPECT_TRUE(Records().Load<SavedViewerState>("head+trunk"));
  EXPECT_EQ(TopScreen(), "LoadingScreenView");
  EXPECT_EQ(TopArgs().Get<std::string>(0), "bone_head+bone_trunk");
}

TEST_F(HomeScreenTest, QuizCardListsTheLatestQuizAndStartsIt) {
  EXPECT_FALSE(Shown(HomeScreenView::Names::QuizCard));
  quizzes_->quizzes.push_back({"q-scene", "Bones of the leg", "bone_lowerlimb.lt", true, 10, 12, 40, 125});
  // Added last, so this is the quiz the card lists. Its empty title brings the fallback, 1 and 4
  // become "1 of 4 answered", and 59 seconds become "0:59".
  quizzes_->quizzes.push_back({"q-plain", "", "", false, 4, 1, -3, 59});
  presenter_->RefreshQuizList();
  EXPECT_TRUE(Shown(HomeScreenView::Names::QuizCard));
  auto item = home_->DocumentRoot()->Q<engine::ui::Button>("home-quiz-q-plain");
  ASSERT_TRUE(item);
  auto texts = item->Query<engine::ui::Label>();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0]->Text(), HomeScreenPresenter::kQuizTitleFallback);
  EXPECT_EQ(texts[1]->Text(), "1 of 4 answered");
  EXPECT_EQ(texts[2]->Text(), "0:59");
  presenter_->RefreshQuizList();
  // One item although two quizzes exist and the list was refreshed twice: a refresh replaces the
  // old item.
  EXPECT_EQ(home_->DocumentRoot()->Query({}, HomeScreenView::Classes::QuizItem).size(), 1u);

  item->Clicked().Invoke();
  // A quiz without a scene opens its screen directly; "q-scene" below goes through the loading
  // screen, with the quiz as the last argument.
  EXPECT_EQ(TopScreen(), "QuizScreenView");
  EXPECT_EQ(TopArgs().Get<QuizLaunchArgument>(0)->QuizId, "q-plain");
  Navigation().NavigateBack();
  Frames(1);
  home_->QuizChosen.Invoke("q-scene");
  EXPECT_EQ(TopScreen(), "LoadingScreenView");
  EXPECT_EQ(TopArgs().Size(), 8u);
  EXPECT_EQ(TopArgs().Get<std::string>(0), "bone_lowerlimb.lt");
  EXPECT_EQ(TopArgs().Get<QuizLaunchArgument>(7)->QuizId, "q-scene");
  Navigation().NavigateBack();
  Frames(1);
  // An id that is not in the list opens nothing.
  home_->QuizChosen.Invoke("unknown");
  EXPECT_EQ(TopScreen(), "HomeScreenView");
}

TEST_F(HomeScreenTest, StoryAndSectionEventsOpenTheirScreens) {
  home_->StoryChosen.Invoke(-4);
  EXPECT_EQ(TopScreen(), "StoriesView");
  // A negative story index is raised to 0.
  EXPECT_EQ(TopArgs().Get<int>(0), 0);
  Navigation().NavigateBack();
  Frames(1);
  home_->CatalogueCardRequested.Invoke();
  EXPECT_EQ(TopScreen(), "EntryListView");
}

TEST_F(HomeScreenTest, TypingSearchesBothLanguagesAndAChosenRowOpensItsContent) {
  auto field = home_->DocumentRoot()->Q<engine::ui::TextField>(HomeScreenView::Names::SearchField);
  ASSERT_TRUE(field);
  // Blanks are text to the field, so the hint goes, but they are no query, so no list appears.
  field->SetValue("   ");
  EXPECT_FALSE(Shown(HomeScreenView::Names::SearchHint));
  EXPECT_FALSE(Shown(HomeScreenView::Names::Results));

  field->SetValue("бедрен");
  EXPECT_TRUE(Shown(HomeScreenView::Names::Results));
  auto rows = home_->DocumentRoot()->Query<engine::ui::Button>({}, HomeScreenView::Classes::ResultRow);
  ASSERT_FALSE(rows.empty());
  // The match keeps the letters of the name; the query's case does not matter.
  EXPECT_NE(rows[0]->Text().find(std::string(search_rules::kSharedHighlightOpen) + "Бедрен"), std::string::npos)
      << rows[0]->Text();
  // The row's element name carries the value that is turned into the opening arguments.
  const std::string value = rows[0]->Name();
  EXPECT_NE(value.find('|'), std::string::npos);
  rows[0]->Clicked().Invoke();
  EXPECT_EQ(TopScreen(), "LoadingScreenView");
  auto expected = *HomeSearch::OpenArgumentsFor(value);
  ASSERT_EQ(TopArgs().Size(), expected.Size());
  EXPECT_EQ(TopArgs().Get<std::string>(0), expected.Get<std::string>(0));
  Navigation().NavigateBack();
  Frames(1);

  field->SetValue("femur");
  EXPECT_FALSE(home_->DocumentRoot()->Query<engine::ui::Button>({}, HomeScreenView::Classes::ResultRow).empty());
  EXPECT_TRUE(Shown("home-card-a") && Shown("home-card-b") && Shown("home-chooser"))
      << "in landscape the results have their own column: the cards and the chooser stay";
  field->SetValue("qqqq");
  auto results = home_->DocumentRoot()->Q(HomeScreenView::Names::Results);
  // The message stands alone, without a group heading above it.
  ASSERT_EQ(results->ChildCount(), 1);
  auto empty = std::dynamic_pointer_cast<engine::ui::Label>(results->ElementAt(0));
  ASSERT_TRUE(empty && empty->ClassListContains(HomeScreenView::Classes::ResultsEmpty));
  EXPECT_EQ(empty->Text(), HomeScreenView::kNothingFoundFallback) << "said at the top of the list";
  field->SetValue("");
  EXPECT_TRUE(Shown(HomeScreenView::Names::SearchHint));
  EXPECT_FALSE(Shown(HomeScreenView::Names::Results));
  EXPECT_TRUE(home_->DocumentRoot()->Query<engine::ui::Button>({}, HomeScreenView::Classes::ResultRow).empty());
}

// The list keeps its elements between keystrokes: after every keystroke,
// wider, narrower, empty and again, it shows exactly the rows of a fresh
// search, and a kept row opens what it shows now.
TEST_F(HomeScreenTest, EachKeystrokeShowsTheRowsOfAFreshSearchInKeptElements) {
  auto field = home_->DocumentRoot()->Q<engine::ui::TextField>(HomeScreenView::Names::SearchField);
  auto results = home_->DocumentRoot()->Q(HomeScreenView::Names::Results);
  ASSERT_TRUE(field && results);
  // A second search over the same texts, used by nothing else, gives the rows to compare with.
  HomeSearch fresh(HomeTexts(localization_), log_.get());
  // Flattens the list to one string per child, in order: "row ", the name and the text for a
  // result, and ": " with the text for a heading or message, which have no name.
  auto shown = [&] {
    std::vector<std::string> children;
    for (int i = 0; i < results->ChildCount(); ++i) {
      auto element = results->ElementAt(i);
      auto text = std::dynamic_pointer_cast<engine::ui::TextElement>(element);
      children.push_back(std::string(element->ClassListContains(HomeScreenView::Classes::ResultRow) ? "row " : "") +
                         element->Name() + ": " + (text ? text->Text() : ""));
    }
    return children;
  };
  auto expected = [&](std::string_view query) {
    std::vector<std::string> children;
    const auto rows = fresh.Search(query);
    if (rows.empty()) children.push_back(": " + std::string(HomeScreenView::kNothingFoundFallback));
    // Only the first row's group title is expected, so the queries below must give rows of a
    // single group.
    if (!rows.empty()) children.push_back(": " + rows[0].GroupTitle);
    for (const auto& row : rows) children.push_back("row " + row.Value + ": " + row.Display);
    return children;
  };
  std::shared_ptr<engine::ui::VisualElement> firstRow;
  // The order matters: the list narrows, empties, fills again and widens back to "б" before the
  // alphabet changes.
  for (std::string_view query : {"б", "бедр", "бедрен", "qqqq", "бедренная", "б", "fe", "femur"}) {
    field->SetValue(std::string(query));
    ASSERT_EQ(shown(), expected(query)) << query;
    if (query == "б") {
      ASSERT_GT(results->ChildCount(), 2) << "the built-in names hold many with this letter";
      // Child 0 is the heading, so the first row is child 1. Holding the pointer keeps the element
      // alive, so the later comparison cannot be met by a new element at a reused address.
      if (!firstRow) firstRow = results->ElementAt(1);
      EXPECT_EQ(results->ElementAt(1), firstRow) << "the first row is kept for the next list";
    }
  }
  // The list now shows "femur"; a click handler left over from an earlier query would open other
  // content.
  auto row = std::dynamic_pointer_cast<engine::ui::Button>(results->ElementAt(1));
  ASSERT_TRUE(row);
  const std::string value = row->Name();
  row->Clicked().Invoke();
  EXPECT_EQ(TopScreen(), "LoadingScreenView");
  EXPECT_EQ(TopArgs().Get<std::string>(1), HomeSearch::OpenArgumentsFor(value)->Get<std::string>(1));
}

}  // namespace
}  // namespace velmora
