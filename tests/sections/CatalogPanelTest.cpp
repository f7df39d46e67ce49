/*
 * Opens the catalogue panel over a section list cut to a chosen length and checks its rows, group
 * toggles and captions. OpenPanel fills the catalogue before the view exists, puts a TestView
 * beneath it and keeps the view for the test to read. The tests then click buttons or switch the
 * language and read the same elements again.
 */
#include <gtest/gtest.h>

#include "sections/CatalogPanelPresenter.h"
#include "sections/CatalogPanelView.h"
#include "sections/support/CatalogueTest.h"

namespace velmora::testing {
namespace {

using sections::CatalogPanelPresenter;
using sections::CatalogPanelView;
using Names = CatalogPanelView::Names;
using Classes = CatalogPanelView::Classes;

// The panel is registered by the test only: the application never opens it.
class CatalogPanelTest : public CatalogueTest {
 protected:
  // The count must lie between 0 and the size of the built-in table, because begin() + sections
  // ends the copied range without a check.
  void OpenPanel(int sections) {
    catalog_->sections.assign(learning::SectionTable::AllSections().begin(),
                              learning::SectionTable::AllSections().begin() + sections);
    Navigation().Open<TestView>();
    view_ = Open<CatalogPanelView, CatalogPanelPresenter>("CatalogPanelView");
  }
  // Hidden rows are returned too, so the size tells how many rows the panel holds and not how many
  // sections it shows.
  std::vector<std::shared_ptr<engine::ui::Button>> Rows() {
    return view_->DocumentRoot()->Q(Names::Panels[0])->Query<engine::ui::Button>({}, Classes::Row);
  }
  std::shared_ptr<CatalogPanelView> view_;
};

TEST_F(CatalogPanelTest, RowsShowTheFirstSectionsAndHideTheRest) {
  OpenPanel(6);
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  for (const auto& row : rows) EXPECT_TRUE(ElementDisplay::IsShown(row.get()));
  EXPECT_EQ(rows[3]->Name(), catalog_->sections[3].Id());
  EXPECT_EQ(TextOf(rows[0]->Q({}, Classes::RowTitle)), "Bones") << "a missing translation shows the descriptor's text";
  rows[1]->Clicked().Invoke();
  Frames(1);
  EXPECT_EQ(TopName(), "SectionPanelView");
  // GetOr gives an empty string when argument 0 is missing, so a lost section id fails this
  // comparison.
  EXPECT_EQ(History().History().back().args.GetOr<std::string>(0, ""), catalog_->sections[1].Id());

  Navigation().NavigateBack();
  Frames(1);
  auto toggle = view_->DocumentRoot()->Q<engine::ui::Button>(Names::Toggles[2]);
  auto panel = view_->DocumentRoot()->Q(Names::Panels[2]);
  toggle->Clicked().Invoke();
  EXPECT_TRUE(panel->ClassListContains(Classes::PanelOpen));
  toggle->Clicked().Invoke();
  EXPECT_FALSE(panel->ClassListContains(Classes::PanelOpen)) << "two clicks leave the group as it was";
  EXPECT_FALSE(ElementDisplay::IsShown(view_->DocumentRoot()->Q(Names::Hidden[0]).get()));
}

TEST_F(CatalogPanelTest, FewerSectionsHideRowsAndALanguageChangeRewritesThem) {
  OpenPanel(2);
  auto rows = Rows();
  EXPECT_TRUE(ElementDisplay::IsShown(rows[1].get()));
  EXPECT_FALSE(ElementDisplay::IsShown(rows[2].get()));
  EXPECT_FALSE(ElementDisplay::IsShown(rows[3].get()));
  localization_->texts["ru"]["section." + catalog_->sections[0].Id() + ".title"] = "Кости";
  localization_->texts["ru"]["section.caption"] = "Уроки";
  // The texts must be set before this call: the rows fetched earlier are read straight after it,
  // with no frame in between.
  localization_->SetLanguage("ru");
  EXPECT_EQ(TextOf(rows[0]->Q({}, Classes::RowTitle)), "Кости");
  EXPECT_EQ(TextOf(view_->DocumentRoot()->Q(Names::Captions[0])), "Уроки");
}

}  // namespace
}  // namespace velmora::testing
