/*
 * Opens the section info screen with different arguments and checks the section and entry lines it
 * writes. Argument 0 is the section id and argument 1 the entry id; either may be missing or
 * unknown. The cases share one TestView beneath, and a last opening covers the language change and
 * the back button.
 */
#include <gtest/gtest.h>

#include "sections/SectionInfoPresenter.h"
#include "sections/SectionInfoView.h"
#include "sections/support/SectionsTest.h"

namespace velmora::testing {
namespace {

using sections::SectionInfoPresenter;
using sections::SectionInfoView;
using Names = SectionInfoView::Names;

// Without a catalogue bound, the screen reads the built-in section table.
class SectionInfoTest : public SectionsTest {
 protected:
  std::string Line(std::string_view name) { return TextOf(view_->DocumentRoot()->Q(name)); }
  std::shared_ptr<SectionInfoView> view_;
};

TEST_F(SectionInfoTest, TheLinesFallBackToTheFirstSectionAndItsFirstEntry) {
  Navigation().Open<TestView>();
  struct Case {
    ScreenArgs args;
    const char* section;
    const char* entry;
  } cases[] = {
      {{}, "From the section “Bones”", "Lesson 1 · The skeleton"},
      {{std::string("organ"), std::string("organ-10")}, "From the section “Organs”", "Lesson 10 · The spleen"},
      {{std::string("organ"), std::string("bone-2")}, "From the section “Organs”", "Lesson 1 · Organ systems"},
      {{std::string("muscle"), std::string("muscle-2")}, "From the section “Bones”", "Lesson 1 · The skeleton"},
  };
  // The section is settled first and the entry is then sought only inside it. "organ" with
  // "bone-2" keeps Organs but falls back to its first entry, while the unknown "muscle" falls back
  // to Bones and its first lesson.
  for (auto& c : cases) {
    view_ = Open<SectionInfoView, SectionInfoPresenter>("SectionInfoView", c.args);
    ASSERT_TRUE(view_);
    EXPECT_EQ(Line(Names::SectionLine), c.section);
    EXPECT_EQ(Line(Names::EntryLine), c.entry);
    EXPECT_FALSE(Line(Names::Note).empty());
    // Closes the screen so that the next case opens over TestView again.
    Navigation().NavigateBack();
    Frames(1);
  }
  view_ = Open<SectionInfoView, SectionInfoPresenter>("SectionInfoView", {std::string("organ")});
  localization_->texts["ru"]["section.organ.title"] = "Органы";
  // Only the section title and the number pattern are translated; the other texts keep their
  // fallback, which is why the expected lines mix two languages.
  localization_->texts["ru"]["entry.number"] = "Урок {0}";
  localization_->SetLanguage("ru");
  EXPECT_EQ(Line(Names::SectionLine), "From the section “Органы”") << "rewritten on a language change";
  EXPECT_EQ(Line(Names::EntryLine), "Урок 1 · Organ systems");
  view_->DocumentRoot()->Q<engine::ui::Button>(Names::Back)->Clicked().Invoke();
  Frames(1);
  EXPECT_EQ(TopName(), "TestView");
}

}  // namespace
}  // namespace velmora::testing
