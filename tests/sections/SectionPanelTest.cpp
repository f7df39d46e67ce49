/*
 * Follows the section panel from opening through its rows, continue card, swipes and pager to the
 * screens its entries lead to. The fixture fills the catalogue but leaves the panel closed, so a
 * test can set the language, pictures or extra sections before OpenPanel starts the first load.
 * Actions go through the view's buttons and pointer methods or directly to the presenter, and a
 * frame runs before the result is read. Where a click leaves the panel, the navigation history
 * shows the target screen and its arguments.
 */
#include <gtest/gtest.h>

#include "home/ItemOpenRequest.h"
#include "home/LoadingScreenArgs.h"
#include "home/QuizStartOptions.h"
#include "sections/SectionInfoView.h"
#include "sections/SectionPanelPresenter.h"
#include "sections/SectionPanelView.h"
#include "sections/support/CatalogueTest.h"
#include "settings_tools/ElementDisplay.h"

namespace velmora::testing {
namespace {

using sections::EntryRow;
using sections::SectionPanelPresenter;
using sections::SectionPanelView;
using Names = SectionPanelView::Names;
using RowClasses = sections::EntryRowElement::Classes;

// The built-in sections; the first one's entries 1 and 3 are catalogue items.
class SectionPanelTest : public CatalogueTest {
 protected:
  // Each built-in section is copied with its entries, but only entries 1 and 3 of the first also
  // exist as catalogue items. The others are known from the section table alone, have no progress
  // and open the info screen instead of a lesson.
  SectionPanelTest() {
    for (const auto& section : learning::SectionTable::AllSections()) {
      catalog_->sections.push_back(section);
      auto entries = learning::SectionTable::GetEntriesOfSection(section.Id());
      catalog_->entries[section.Id()].assign(entries.begin(), entries.end());
    }
    first_ = catalog_->sections[0].Id();
    entries_->Add(first_ + "-1", "The skeleton", "206 bones");
    entries_->Add(first_ + "-3", "The spine", "Vertebrae");
    Navigation().Open<TestView>();
  }
  void OpenPanel(ScreenArgs args = {}) { view_ = Open<SectionPanelView, SectionPanelPresenter>("SectionPanelView", std::move(args)); }
  SectionPanelPresenter& Panel() { return *Presenter<SectionPanelPresenter>(); }
  std::shared_ptr<engine::ui::VisualElement> Q(std::string_view name) { return view_->DocumentRoot()->Q(name); }
  std::vector<std::string> RowLabels() {
    std::vector<std::string> labels;
    for (const auto& row : view_->RowElements()) labels.push_back(TextOf(row->Q({}, RowClasses::Label)));
    return labels;
  }
  // The choice of the continue entry depends on id, completion and progress, so the texts stay
  // empty.
  static EntryRow Row(std::string id, bool completed, float progress = 0.0f) {
    return EntryRow(std::move(id), "", "", "", completed, {}, nullptr, progress);
  }

  std::string first_;
  std::shared_ptr<SectionPanelView> view_;
};

TEST_F(SectionPanelTest, OpensTheFirstSectionWithoutAUsableArgumentAndShowsItsRows) {
  // No argument, a blank string and a value of the wrong type must all end at the first section.
  for (ScreenArgs args : {ScreenArgs{}, ScreenArgs{std::string("  ")}, ScreenArgs{42}}) {
    OpenPanel(args);
    EXPECT_EQ(Panel().SectionId(), first_);
    Navigation().NavigateBack();
    Frames(1);
  }
  // The code is set directly, without a language change event, so it has to be in place before the
  // panel opens and writes its texts.
  localization_->code = "ru";
  localization_->texts["ru"]["entry.number"] = "Урок {0}";
  localization_->texts["ru"]["entry." + first_ + "-2.title"] = "Череп";
  OpenPanel({first_});
  EXPECT_EQ(TextOf(Q(Names::Title)), "Bones");
  EXPECT_EQ(RowLabels(), (std::vector<std::string>{"Урок 1", "Урок 2", "Урок 3", "Урок 4", "Урок 5"}));
  const auto& rows = view_->RowElements();
  EXPECT_EQ(TextOf(rows[0]->Q({}, RowClasses::Title)), "The skeleton") << "a catalogue item's title";
  EXPECT_TRUE(rows[0]->Q({}, RowClasses::Percent));
  EXPECT_EQ(TextOf(rows[1]->Q({}, RowClasses::Title)), "Череп") << "the section table's text, localized";
  EXPECT_FALSE(rows[1]->Q({}, RowClasses::Percent)) << "no progress for an entry the catalogue lacks";
  EXPECT_TRUE(view_->DocumentRoot()->Q({}, SectionPanelView::Classes::Footer)) << "a footer under the rows";
  EXPECT_EQ(Settings().GetLastRoute(), "section");
  EXPECT_EQ(Settings().GetLastSection(), first_);

  auto dots = view_->DocumentRoot()->Query({}, Names::PagerDotClass);
  // The view holds eight dots whatever the catalogue's size and hides the surplus; dots[5] and
  // dots[6] are the two sides of that border.
  ASSERT_EQ(dots.size(), 8u);
  EXPECT_TRUE(dots[0]->ClassListContains(SectionPanelView::Classes::ActiveDot));
  EXPECT_TRUE(ElementDisplay::IsShown(dots[5].get()));
  EXPECT_FALSE(ElementDisplay::IsShown(dots[6].get())) << "six sections, six dots";

  // Entry 2 exists only in the section table, so the click leads to the info screen; entry 3 below
  // is a catalogue item and goes to the loading screen.
  std::static_pointer_cast<engine::ui::Button>(rows[1])->Clicked().Invoke();
  Frames(1);
  ASSERT_EQ(TopName(), "SectionInfoView") << "an entry the catalogue cannot open";
  auto info = std::dynamic_pointer_cast<sections::SectionInfoView>(History().History().back().record.view);
  EXPECT_EQ(TextOf(info->DocumentRoot()->Q(sections::SectionInfoView::Names::EntryLine)), "Урок 2 · Череп");
  Navigation().NavigateBack();
  Frames(1);
  std::static_pointer_cast<engine::ui::Button>(view_->RowElements()[2])->Clicked().Invoke();
  Frames(1);
  ASSERT_EQ(TopName(), "LoadingScreenView");
  EXPECT_EQ(History().History().back().args.Get<ItemOpenRequest>(0)->ItemId, first_ + "-3");
}

TEST_F(SectionPanelTest, TheContinueCardPointsAtTheEntryToTakeNext) {
  OpenPanel();
  auto& panel = Panel();
  // Kind 1 resumes an entry that was opened last or already started, 2 leads on to another
  // unfinished one, 3 is for a section where nothing was opened or started, and 0 means there is
  // nothing to offer. When the last opened entry is finished, the search goes on after it and then
  // returns to the start: with "b" last and finished, "a" at 0.3 is chosen as kind 1, but "a" at 0
  // as kind 2.
  struct Case {
    const char* name;
    std::vector<EntryRow> rows;
    std::string lastOpened;
    const char* id;  // "" for none
    int kind;
  } cases[] = {
      {"the last opened entry, unfinished", {Row("a", true), Row("b", false)}, "B", "b", 1},
      {"the next unfinished after a finished last one", {Row("a", true), Row("b", true), Row("c", false)}, "a", "c", 2},
      {"after it only finished ones: the first in progress", {Row("a", false, 0.3f), Row("b", true)}, "b", "a", 1},
      {"after it only finished ones, none started", {Row("a", false), Row("b", true)}, "b", "a", 2},
      {"nothing opened, nothing started", {Row("a", true), Row("b", false), Row("c", false)}, "elsewhere", "b", 3},
      {"everything finished", {Row("a", true), Row("b", true)}, "a", "", 0},
      {"no rows", {}, "a", "", 0},
  };
  for (const auto& c : cases) {
    // The ids are compared ignoring case, so "B" finds row "b". "elsewhere" matches no row and
    // counts as nothing opened in this section.
    progress_->SetLastOpened(c.lastOpened);
    auto choice = panel.ChooseContinue(c.rows);
    EXPECT_EQ(choice.Kind, c.kind) << c.name;
    // Row is null when there is nothing to continue, which the test reads as an empty id.
    EXPECT_EQ(choice.Row ? choice.Row->Id() : "", c.id) << c.name;
  }
  EXPECT_EQ(panel.GetContinueText(3), "Start here");
  // A code with a region must still select the Russian text.
  localization_->code = "ru-RU";
  EXPECT_EQ(panel.GetContinueText(2), "Дальше");
  EXPECT_EQ(panel.GetContinueText(0), "");

  localization_->code = "en";
  // With no last opened row in this section, the half-done third entry is the one in progress, so
  // the card must show it and its 50%.
  progress_->SetLastOpened("elsewhere");
  progress_->SetProgress(first_ + "-3", 0.5f);
  panel.OnSectionStep(0);
  Navigation().NavigateBack();
  Frames(1);
  OpenPanel();
  EXPECT_TRUE(ElementDisplay::IsShown(Q(Names::Continue).get()));
  EXPECT_EQ(TextOf(Q(Names::ContinueTitle)), "The spine");
  EXPECT_EQ(TextOf(Q(Names::ContinuePercent)), "50%");
}

TEST_F(SectionPanelTest, SwipesStepBetweenSectionsWithinTheEnds) {
  OpenPanel();
  // One whole gesture: down at fromX, up at toX, then a frame for the section to load. Only the
  // horizontal distance counts.
  auto step = [&](float fromX, float toX, int pointer = 0) {
    view_->OnSwipeDown(pointer, fromX, nullptr);
    view_->OnSwipeUp(pointer, toX);
    Frames(1);
  };
  step(200, 161);
  EXPECT_EQ(Panel().SectionId(), first_) << "39 px is no swipe";
  // The limit is inclusive: 200 - 160 is exactly 40 and already steps.
  step(200, 160);
  EXPECT_EQ(Panel().SectionId(), catalog_->sections[1].Id()) << "40 px to the left: the next section";
  EXPECT_TRUE(view_->DocumentRoot()->Query({}, Names::PagerDotClass)[1]->ClassListContains(
      SectionPanelView::Classes::ActiveDot));
  step(100, 140);
  EXPECT_EQ(Panel().SectionId(), first_) << "to the right: the previous one";
  // Cleared so that the list afterwards holds only what the refused step requested.
  images_->requests.clear();
  step(100, 300);
  EXPECT_EQ(Panel().SectionId(), first_) << "no step before the first section";
  EXPECT_TRUE(images_->requests.empty()) << "and no reload";
  // The first pointer owns the gesture, so the second one's down starts nothing, and once the
  // first is cancelled the second one's up has no swipe to finish.
  view_->OnSwipeDown(0, 200, nullptr);
  view_->OnSwipeDown(1, 0, nullptr);
  view_->OnSwipeCancel(0);
  view_->OnSwipeUp(1, 300);
  EXPECT_EQ(Panel().SectionId(), first_) << "a second pointer and a cancelled one step nothing";
}

TEST_F(SectionPanelTest, OnlyTheNewestLoadReachesTheView) {
  // The first entry the fixture added, the skeleton. It gets its link before the panel opens,
  // because opening starts the load that asks for the picture.
  auto& skeleton = *entries_->entries[0];
  const_cast<learning::CatalogEntry&>(skeleton).LinkUrl = std::string("https://img/skeleton.png");
  images_->Add("https://img/skeleton.png");
  // A held picture is not answered until Complete is called, which keeps the first load pending
  // for as long as the test needs.
  images_->held.insert("https://img/skeleton.png");
  OpenPanel();
  EXPECT_TRUE(view_->RowElements().empty()) << "the first load waits for its picture";
  EXPECT_TRUE(view_->DocumentRoot()->Q({}, SectionPanelView::Classes::Loading));
  // Starts a second load while the first still waits; this one needs no held picture and finishes
  // within the frame.
  Panel().OnSectionStep(1);
  Frames(1);
  ASSERT_EQ(RowLabels().size(), 12u) << "the second section's twelve entries";
  // Answers the first load too late. Its section has five entries, so a stale result would show as
  // five rows instead of twelve.
  images_->Complete("https://img/skeleton.png");
  Frames(1);
  EXPECT_EQ(RowLabels().size(), 12u) << "the superseded load never touches the view";
  EXPECT_EQ(Panel().SectionId(), catalog_->sections[1].Id());
}

TEST_F(SectionPanelTest, TheQuizSectionOpensItsEntriesAsQuizzesOverTheirContent) {
  // Added as the seventh section, after the built-in ones, with an id that the built-in table does
  // not have.
  catalog_->sections.emplace_back("quiz", "Section 7", "Quizzes");
  catalog_->entries["quiz"] = {learning::SectionEntry("quiz-bones", "Quiz 1", "Quiz: bones")};
  // The links name Cranium, Ribs and cranium. The "structure:" prefix and the "|plain" suffix are
  // dropped and the second cranium is a twin, so together with the extra Sternum three question
  // ids remain, each with "str:" in front.
  auto& quiz = entries_->Add("quiz-bones", "Quiz: bones", "Test what you know",
                             "Name the [cranium](Cranium), the [ribs](structure:Ribs|plain) and the [skull](cranium).");
  quiz.SectionId = "quiz";
  quiz.ContentIds = {"bone_trunk", "bone_head"};
  quiz.ExtraItems = {"Sternum"};
  OpenPanel({std::string("quiz")});
  EXPECT_EQ(TextOf(Q(Names::Caption)), "Test yourself");
  EXPECT_EQ(TextOf(Q(Names::Title)), "Quizzes") << "not the first built-in section's title";
  EXPECT_EQ(RowLabels(), std::vector<std::string>{"Quiz 1"}) << "a quiz is no lesson";
  EXPECT_EQ(TextOf(view_->DocumentRoot()->Q({}, SectionPanelView::Classes::FooterText)),
            SectionPanelPresenter::Texts::QuizFooterFallback);

  std::static_pointer_cast<engine::ui::Button>(view_->RowElements()[0])->Clicked().Invoke();
  Frames(1);
  ASSERT_EQ(TopName(), "LoadingScreenView");
  const auto& args = History().History().back().args;
  // The content ids are joined with "+" into one string, in the quiz's own order.
  EXPECT_EQ(args.Get<std::string>(LoadingScreenArgs::ContentIndex), "bone_trunk+bone_head") << "its content first";
  auto start = args.Get<QuizStartOptions>(LoadingScreenArgs::QuizIndex);
  ASSERT_TRUE(start) << "then the quiz, not the lesson screen";
  EXPECT_EQ(start->StartQuestionIds,
            (std::vector<std::string>{"str:Cranium", "str:Ribs", "str:Sternum"}))
      << "the structures its text and extra items name, each once";
  EXPECT_EQ(start->Title, "Quiz: bones");
  // The quiz is limited by its question ids alone, so no targets are passed.
  EXPECT_TRUE(start->Targets.empty());
}

TEST_F(SectionPanelTest, ThePagerOpensTheSectionOfTheNearestDotAndTheWayBackKeepsIt) {
  OpenPanel({first_});
  auto dots = view_->DocumentRoot()->Query({}, Names::PagerDotClass);
  ASSERT_GE(dots.size(), 4u);
  const auto bound = dots[3]->WorldBound();
  // The click below is computed from this rectangle, so without a layout it would say nothing
  // about the dot.
  ASSERT_GT(bound.width, 0.0f) << "laid out";
  // One pixel to the right of the fourth dot's centre, so the nearest dot must be found without an
  // exact hit.
  view_->OnPagerClicked(bound.x + bound.width / 2 + 1);
  Frames(1);
  EXPECT_EQ(Panel().SectionId(), catalog_->sections[3].Id());
  EXPECT_TRUE(view_->DocumentRoot()->Query({}, Names::PagerDotClass)[3]->ClassListContains(
      SectionPanelView::Classes::ActiveDot));

  // An entry opened (and failed, or was left): back shows the section paged to.
  Panel().OnEntryClicked("no-such-entry");
  Frames(1);
  // The panel was opened with the first section as its argument, so a return that only repeated
  // that argument would show the first section again. The click above must also have put a screen
  // on top, since otherwise this call would lead to TestView.
  Navigation().NavigateBack();
  Frames(1);
  ASSERT_EQ(TopName(), "SectionPanelView");
  EXPECT_EQ(Panel().SectionId(), catalog_->sections[3].Id());
}

}  // namespace
}  // namespace velmora::testing
