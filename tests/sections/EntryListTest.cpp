/*
 * Checks the entry list from its parts up to the whole screen. Row progress, quiz question names
 * and picture paths are tested as plain values, without a view. EntryListTest then opens the real
 * view and presenter over a small catalogue that its constructor fills first, so its tests start
 * from three section rows. They type a query, change the catalogue or click, let a frame run and
 * read the result from the element tree or the navigation history. The last test mostly calls the
 * view's own methods, to fix the rules it keeps by itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/TextField.h"
#include "home/ItemOpenRequest.h"
#include "sections/CatalogueQuiz.h"
#include "sections/EntryListPresenter.h"
#include "sections/EntryListView.h"
#include "sections/EntryPictureSources.h"
#include "sections/SectionPanelPresenter.h"
#include "sections/support/CatalogueTest.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/loading/LoadingScreenView.h"

namespace velmora::testing {
namespace {

using sections::EntryListPresenter;
using sections::EntryListView;
using sections::EntryPictureSources;
using sections::EntryRow;
using RowClasses = sections::EntryRowElement::Classes;

// A completed row stores 1 whatever progress it was given; an uncompleted one stores the value
// clamped to 0..1 and shows at most 99. Half a percent is not rounded up: 0.125 is 12.5 percent
// and shows 12, and 0.005 shows 0. A progress of 7 is stored as 1 but still shows 99.
TEST(EntryRowTest, ProgressIsClampedAndItsPercentNeverReaches100BeforeCompletion) {
  struct Case {
    float progress;
    bool completed;
    float stored;
    int percent;
  } cases[] = {{0.995f, false, 0.995f, 99}, {0.5f, true, 1.0f, 100}, {0.5f, false, 0.5f, 50},
               {0.005f, false, 0.005f, 0},  {0.125f, false, 0.125f, 12}, {-3.0f, false, 0.0f, 0},
               {7.0f, false, 1.0f, 99}};
  for (const auto& c : cases) {
    EntryRow row("id", "", "", "", c.completed, {}, nullptr, c.progress);
    EXPECT_EQ(row.Progress(), c.stored) << c.progress;
    EXPECT_EQ(row.ProgressPercent(), c.percent) << c.progress;
  }
  // NaN passes through the clamp and stays stored, yet the percent must be 0, since converting NaN
  // to an integer is undefined. The check uses isnan because NaN never equals itself.
  EntryRow unreadable("id", "", "", "", false, {}, nullptr, std::nanf(""));
  EXPECT_TRUE(std::isnan(unreadable.Progress()));
  EXPECT_EQ(unreadable.ProgressPercent(), 0);
}

// Groups of the quiz's text become their members; each structure once, at
// most the limit.
TEST(CatalogueQuizTest, TheNamedStructuresAreExpandedOnceEachUpToTheLimit) {
  // Stands in for the group lookup: "ribs" becomes twelve names, more than the question limit
  // leaves room for, and other expressions pass through unchanged.
  class Ribs final : public learning::IStructureGroupResolver {
   public:
    std::vector<std::string> ExpandNames(const std::vector<std::string>& expressions) override {
      std::vector<std::string> names;
      for (const auto& expression : expressions) {
        if (expression != "ribs") {
          names.push_back(expression);
          continue;
        }
        for (int i = 1; i <= 12; ++i) names.push_back("Rib " + std::to_string(i));
      }
      return names;
    }
    learning::LessonTargetFlags GetTargetFlags(std::string_view) override { return {}; }
  } ribs;
  learning::CatalogEntry quiz;
  // The target in round brackets counts, not the shown text, and "|plain" is no part of the name.
  // STERNUM repeats Sternum in another case, so it must add no second question.
  quiz.Body = "The [sternum](Sternum|plain), the [ribs](ribs) and the [breastbone](STERNUM).";
  quiz.ExtraItems = {"Cranium"};
  auto names = sections::CatalogueQuiz::QuestionNames(quiz, &ribs);
  // Sternum and Rib 1 to Rib 9 make ten names and reach the limit. The last three ribs are cut,
  // and Cranium from the extra items gets no place.
  ASSERT_EQ(names.size(), sections::CatalogueQuiz::QuestionLimit);
  EXPECT_EQ(names.front(), "Sternum");
  EXPECT_EQ(names[1], "Rib 1");
  EXPECT_EQ(names.back(), "Rib 9") << "the sternum once, then nine ribs";
  // With an empty body the extra items alone supply the names, and without a resolver they are
  // taken as they stand.
  quiz.Body.clear();
  EXPECT_EQ(sections::CatalogueQuiz::QuestionNames(quiz, nullptr), std::vector<std::string>{"Cranium"});
}

TEST(EntryPictureSourcesTest, SourcesAreOrderedWithoutBlanksOrCaseTwins) {
  learning::CatalogEntry entry;
  entry.Id = "basics-skull-bones";
  // The blanks around the path are trimmed and the space in the revision is percent-encoded, which
  // gives media:lessons/skull.png?v=r%202. LinkUrl below differs from that only in the case of its
  // scheme, so it is dropped as a twin.
  entry.LinkPath = " lessons/skull.png ";
  entry.LinkRevision = "r 2";
  entry.LinkUrl = "MEDIA:lessons/skull.png?v=r%202";
  entry.LinkName = "https://img.example/skull.png";
  // The quotes, the Assets and Resources folders and the extension are removed and the backslashes
  // turned round. Only the last full stop cuts, so "skull.v2.png" keeps its ".v2".
  entry.AltLinkUrl = "\"Assets\\Resources\\pictures\\skull.v2.png\"";
  // The list reduces a content id to the part before its underscore, so bone_system gives the
  // picture "bone"; the blank id gives none.
  entry.ContentIds = {"bone_system", " ", "skull"};
  // Both end with the built-in pictures of the content's kinds.
  EXPECT_EQ(EntryPictureSources::ForEntryList(entry),
            (std::vector<std::string>{"media:lessons/skull.png?v=r%202", "https://img.example/skull.png",
                                      "pictures/skull.v2", "sections/pictures/bone", "sections/pictures/skull"}))
      << "the web address equals the link ignoring case; the path is cut at its last full stop";
  // The links come first, as in the list, but the panel then tries pictures named after the
  // entry's own id: basics-skull-bones loses its prefix and becomes skull_bones, also with
  // _preview and _icon. The full content ids follow, and the general pictures come last.
  EXPECT_EQ(EntryPictureSources::ForSectionPanel(entry),
            (std::vector<std::string>{"media:lessons/skull.png?v=r%202", "https://img.example/skull.png",
                                      "pictures/skull.v2", "sections/pictures/skull_bones",
                                      "sections/pictures/skull_bones_preview", "sections/pictures/skull_bones_icon",
                                      "sections/pictures/bone_system", "sections/pictures/skull",
                                      "sections/pictures/skeleton", "sections/pictures/head",
                                      "sections/pictures/bone"}));
  // A quiz shows the quiz picture first.
  learning::CatalogEntry quiz;
  quiz.Id = "quiz-bones";
  quiz.SectionId = "Quiz";
  // Both ids are of the same kind once case is ignored, so the bone picture appears once.
  quiz.ContentIds = {"bone_trunk", "Bone_head"};
  EXPECT_EQ(EntryPictureSources::ForEntryList(quiz),
            (std::vector<std::string>{"sections/pictures/quiz", "sections/pictures/bone"}));

  // The two normalizers agree on ordinary names but differ on where a full stop cuts. For
  // "Resources/v1.2/heart" the list cuts at the last stop of the whole path and gets "v1", while
  // the panel looks only at the file name and keeps "v1.2/heart". For ".hidden" the list leaves a
  // leading stop alone, and the panel cuts there and is left with nothing.
  struct Case {
    const char* path;
    const char* listPath;
    const char* panelPath;
  } cases[] = {
      {"pictures/heart.png", "pictures/heart", "pictures/heart"},
      {"Resources/v1.2/heart", "v1", "v1.2/heart"},
      {".hidden", ".hidden", ""},
      {"  'skin.jpg'  ", "skin", "skin"},
      {"   ", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EntryPictureSources::NormalizeImagePath(c.path), c.listPath) << c.path;
    EXPECT_EQ(EntryPictureSources::NormalizePath(c.path), c.panelPath) << c.path;
  }
  // The path already has a query, so the revision is joined with "&" instead of "?". The next line
  // expects an empty string, not an error, for a full web address.
  EXPECT_EQ(EntryPictureSources::BuildLinkAddress(std::string("a?x=1"), std::string("b")), "media:a?x=1&v=b");
  EXPECT_EQ(EntryPictureSources::BuildQueryLink(std::string("https://x/a.png"), std::string("b")), "");
}

class EntryListTest : public CatalogueTest {
 protected:
  // The listable entries are numbered in the order they are added: skull 1, heart 2, hand 3. The
  // tests rely on these numbers, so an entry added between them would shift the expected labels.
  EntryListTest() {
    for (int row : {0, 1, 2}) catalog_->sections.push_back(learning::SectionTable::AllSections()[row]);
    const auto& bone = catalog_->sections[0].Id();
    // The first entry here has no counterpart in entries_, so the section's picture has to come
    // from the second one, skull.
    catalog_->entries[bone] = {{"unknown-entry", "Lesson 1", "Unknown"}, {"skull", "Lesson 2", "Skull"}};
    entries_->Add("not-listed", "Heart", "", "");  // no body: neither listed nor numbered
    // Add returns a reference to the entry it made, which is how the link is set after the texts.
    entries_->Add("skull", "The skull", "Bones of the head", "Cranium and jaw").LinkUrl = "https://img/skull.png";
    entries_->Add("heart", "Heart", "The pump", "Chambers and valves").LinkUrl = "https://img/heart.png";
    entries_->Add("hand", "Hand bones", "Carpals").LinkUrl = "https://img/hand.png";
    images_->Add("https://img/skull.png");
    images_->Add("https://img/heart.png");
    // This picture is requested but cannot be loaded, so the hand row must appear without one.
    images_->failing.insert("https://img/hand.png");
    // The view opens last, over finished data. A test that changes the section list afterwards
    // raises catalog_->changed and runs a frame before it reads the rows.
    Navigation().Open<TestView>();
    view_ = Open<EntryListView, EntryListPresenter>("EntryListView");
  }
  void Type(const std::string& text) {
    view_->SearchField()->SetValue(text);
    Frames(1);
  }
  // Joins label and title with a space, so a row without a label gives a leading space, as in "
  // Quiz".
  std::vector<std::string> ListedTitles() {
    std::vector<std::string> titles;
    for (const auto& row : view_->ListContainer()->Query({}, RowClasses::Row)) {
      titles.push_back(TextOf(row->Q({}, RowClasses::Label)) + " " + TextOf(row->Q({}, RowClasses::Title)));
    }
    return titles;
  }
  std::shared_ptr<EntryListView> view_;
};

TEST_F(EntryListTest, WithoutAQueryTheSectionsAreListedWithTheirFirstEntrysPicture) {
  ASSERT_TRUE(view_);
  EXPECT_EQ(Settings().GetLastRoute(), "entries");
  EXPECT_TRUE(view_->IsListOpen());
  EXPECT_TRUE(view_->DocumentRoot()->Q(SectionNavBar::CatalogueItem)->ClassListContains(SectionNavBar::CurrentClass));
  auto titles = ListedTitles();
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[0], "Section 1 Bones");
  auto first = view_->RowsById().at(catalog_->sections[0].Id());
  EXPECT_TRUE(first->Q({}, RowClasses::IconWithPicture)) << "the first listable entry's picture";
  EXPECT_FALSE(first->Q({}, RowClasses::Percent)) << "section rows show no progress";
  // The second section has no entries in the fixture, so there is nothing to take a picture from.
  EXPECT_FALSE(view_->RowsById().at(catalog_->sections[1].Id())->Q({}, RowClasses::IconWithPicture));

  first->Q<engine::ui::Button>()->Clicked().Invoke();
  Frames(1);
  EXPECT_EQ(TopName(), "SectionPanelView");
  EXPECT_EQ(History().History().back().args.GetOr<std::string>(0, ""), catalog_->sections[0].Id());
}

TEST_F(EntryListTest, SectionRowsAreInTheUsersLanguageAndFollowALanguageChange) {
  // The empty label is deliberate: the row must show no label at all and not borrow one from
  // another section.
  catalog_->sections.emplace_back("quiz", "", "Quiz");  // a section the built-in table does not know
  localization_->texts["ru"]["section.bone.label"] = "Раздел 1";
  localization_->texts["ru"]["section.bone.title"] = "Кости";
  localization_->texts["ru"]["section.quiz.title"] = "Тесты";
  catalog_->changed.Invoke();
  Frames(1);
  ASSERT_EQ(ListedTitles().size(), 4u);
  EXPECT_EQ(ListedTitles()[3], " Quiz");

  localization_->SetLanguage("ru");
  Frames(1);
  auto titles = ListedTitles();
  ASSERT_EQ(titles.size(), 4u);
  EXPECT_EQ(titles[0], "Раздел 1 Кости") << "redrawn at the language change, before any catalogue reload";
  EXPECT_EQ(titles[1], "Section 2 Ligaments") << "no translation: the descriptor's texts";
  EXPECT_EQ(titles[3], " Тесты") << "its own key, not the first section's";
}

TEST_F(EntryListTest, APlaceNumberedLabelKeepsItsPlaceInEveryLanguage) {
  // The catalogue numbered these by place: the skin section is fifth here,
  // whatever number a dictionary gives the skin section elsewhere.
  catalog_->sections = {learning::SectionDescriptor("bone", "Section 1", "Bones", 1),
                        learning::SectionDescriptor("skin", "Section 2", "Skin", 2),
                        learning::SectionDescriptor("quiz", "Section 3", "Quiz", 3)};
  // With a number pattern present, a label that merely counts the section's place is built from
  // the pattern. Skin stands second with the label "Section 2", so it becomes "Раздел 2", although
  // its own dictionary label says 6.
  localization_->texts["ru"]["section.number"] = "Раздел {0}";
  localization_->texts["ru"]["section.skin.label"] = "Раздел 6";
  catalog_->changed.Invoke();
  Frames(1);
  localization_->SetLanguage("ru");
  Frames(1);
  auto titles = ListedTitles();
  ASSERT_EQ(titles.size(), 3u);
  // The space after the number is part of the check: without it "Раздел 1" would also accept
  // "Раздел 10".
  EXPECT_TRUE(titles[0].starts_with("Раздел 1 "));
  EXPECT_TRUE(titles[1].starts_with("Раздел 2 ")) << titles[1];
  EXPECT_TRUE(titles[2].starts_with("Раздел 3 ")) << titles[2];
}

TEST_F(EntryListTest, SearchRanksTitleSubtitleAndBodyMatchesAndNumbersListableEntries) {
  progress_->MarkCompleted("hand");
  progress_->SetProgress("skull", 0.42f);
  // "Hand bones" matches in its title and "Bones of the head" only in the skull's subtitle, so
  // lesson 3 comes before lesson 1. Case is ignored.
  Type("bo");
  EXPECT_TRUE(view_->SearchActive());
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"Lesson 3 Hand bones", "Lesson 1 The skull"}))
      << "a title match before a subtitle match";
  auto hand = view_->RowsById().at("hand");
  EXPECT_TRUE(hand->ClassListContains(RowClasses::Completed));
  // No progress was ever set for this entry; being completed is enough for 100%.
  EXPECT_EQ(TextOf(hand->Q({}, RowClasses::Percent)), "100%");
  EXPECT_FALSE(hand->Q({}, RowClasses::IconWithPicture)) << "its picture failed";
  EXPECT_FALSE(log_->Warnings().empty());
  auto skull = view_->RowsById().at("skull");
  EXPECT_EQ(TextOf(skull->Q({}, RowClasses::Percent)), "42%");
  EXPECT_TRUE(skull->Q({}, RowClasses::Percent)->ClassListContains(RowClasses::PercentStarted));
  EXPECT_TRUE(skull->Q({}, RowClasses::IconWithPicture));

  // "ja" occurs only in the skull's body, in "jaw", so no title or subtitle can match it by
  // chance.
  Type("ja");
  EXPECT_TRUE(view_->RowsById().empty()) << "two letters do not search the body";
  Type("jaw");
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"Lesson 1 The skull"})) << "three letters also do";
  // All three titles contain an "e", which makes their ranks equal and leaves the lesson number to
  // decide the order.
  Type("e");
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"Lesson 1 The skull", "Lesson 2 Heart", "Lesson 3 Hand bones"}))
      << "equal ranks by number";

  Type("zzz");
  EXPECT_TRUE(view_->ListContainer()->Q({}, EntryListView::Classes::Empty));
  EXPECT_EQ(TextOf(view_->ListContainer()->Q({}, EntryListView::Classes::Empty)), "Nothing was found");

  Type("");
  EXPECT_FALSE(view_->SearchActive());
  EXPECT_EQ(ListedTitles().size(), 3u);
}

TEST_F(EntryListTest, AtMostTwelveResultsAndClicksOpenTheLessonThroughTheLoadingScreen) {
  // All fourteen titles match, two more than the list shows. Their numbers start at 4 because
  // skull, heart and hand come first and the entry without a body takes no number.
  for (int i = 0; i < 14; ++i) entries_->Add("extra-" + std::to_string(i), "Extra " + std::to_string(i));
  Type("extra");
  ASSERT_EQ(view_->RowsById().size(), 12u);
  EXPECT_EQ(ListedTitles().front(), "Lesson 4 Extra 0") << "numbered over the listable entries";

  // An id that no entry has must leave the screen where it is and only log a warning.
  Presenter<EntryListPresenter>()->OnEntryClicked("nowhere");
  EXPECT_EQ(TopName(), "EntryListView");
  EXPECT_FALSE(log_->Warnings().empty());
  view_->RowsById().at("extra-3")->Q<engine::ui::Button>()->Clicked().Invoke();
  Frames(1);
  ASSERT_EQ(TopName(), "LoadingScreenView");
  auto request = History().History().back().args.Get<ItemOpenRequest>(0);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->ItemId, "extra-3");
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

TEST_F(EntryListTest, TheViewKeepsItsHintToggleAndRowsAsTheUserActs) {
  std::vector<std::string> queries;
  // A second listener beside the presenter's, to record exactly which changes the view reports.
  view_->QueryChanged.Add([&](const std::string& q) { queries.push_back(q); });
  auto hint = view_->DocumentRoot()->Q(EntryListView::Names::SearchHint);
  view_->SearchField()->SetValue(" ");
  EXPECT_FALSE(ElementDisplay::IsShown(hint.get())) << "a space is text";
  view_->ClearQuery();
  EXPECT_TRUE(ElementDisplay::IsShown(hint.get()));
  EXPECT_EQ(queries, (std::vector<std::string>{" "})) << "clearing raises nothing";

  // The list is open while it is expanded or a search is active. The toggle changes only the first
  // of these, so the collapse shows once the search ends.
  view_->SetSearchActive(true);
  auto toggle = view_->DocumentRoot()->Q<engine::ui::Button>(EntryListView::Names::ListToggle);
  toggle->Clicked().Invoke();
  EXPECT_FALSE(view_->ListExpanded());
  EXPECT_TRUE(view_->IsListOpen()) << "a search keeps the list open";
  view_->SetSearchActive(false);
  EXPECT_TRUE(view_->ListContainer()->ClassListContains(EntryListView::Classes::Collapsed));

  // Rows are drawn one by one, but finding a row by id yields a single element. The marker and the
  // completed state set below therefore land on rows[1] and leave rows[0] as it was.
  view_->SetRows({EntryRow("Same", "1", "first", "", false), EntryRow("Same", "2", "second", "", false),
                  EntryRow(" ", "3", "blank", "", false)});
  EXPECT_EQ(view_->ListContainer()->Query({}, RowClasses::Row).size(), 2u) << "both twins, no blank id";
  view_->MarkRows({"same"});
  view_->SetRowCompleted("Same", true);
  auto rows = view_->ListContainer()->Query({}, RowClasses::Row);
  EXPECT_FALSE(rows[0]->Q({}, RowClasses::Marker)->ClassListContains(RowClasses::MarkerActive));
  EXPECT_TRUE(rows[1]->Q({}, RowClasses::Marker)->ClassListContains(RowClasses::MarkerActive))
      << "ids match ignoring case; only the later twin is reached";
  EXPECT_TRUE(rows[1]->ClassListContains(RowClasses::Completed));
  EXPECT_EQ(TextOf(rows[1]->Q({}, EntryListView::Classes::Status)), "Completed");
  // A blank message is replaced by the loading text, so the list never shows an empty line for it.
  view_->ShowMessage("  ");
  EXPECT_EQ(TextOf(view_->ListContainer()->Q({}, EntryListView::Classes::Message)), "Loading…");
}

}  // namespace
}  // namespace velmora::testing
