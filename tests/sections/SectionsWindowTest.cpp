// The catalogue, section, story and announcement screens in a window, in
// English and in Russian, over the built-in cards and the section table. With
// VELMORA_SCREENSHOT_DIR set, the frames are also written there
// (sections-<screen>-<language>.png).
#include "WindowSession.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Resources.h"
#include "engine/scene/ImageCodec.h"
#include "main_viewer/support/ViewerViewTest.h"
#include "sections/AnnouncementsFlag.h"
#include "sections/AnnouncementsPresenter.h"
#include "sections/EntryListPresenter.h"
#include "sections/StoriesPresenter.h"
#include "sections/support/CatalogueTest.h"
#include "ui/loading/LoadingScreenView.h"

namespace velmora::testing {
namespace {

using namespace sections;

class SectionsWindowTest : public WindowShellTest<SectionScreens<ViewerShellTest>, LoadingScreenView> {
 protected:
  SectionsWindowTest() : WindowShellTest(true) {
    fakes_.Bind(container_, *registry_);
    catalogue_.Bind(container_, *registry_);
    for (const auto& section : learning::SectionTable::AllSections()) {
      catalogue_.catalog->sections.push_back(section);
      auto entries = learning::SectionTable::GetEntriesOfSection(section.Id());
      catalogue_.catalog->entries[section.Id()].assign(entries.begin(), entries.end());
    }
    const auto& bone = catalogue_.catalog->sections[0].Id();
    auto& skeleton = catalogue_.entries->Add(bone + "-1", "The skeleton", "206 bones");
    skeleton.AltLinkUrl = "sections/pictures/layers.png";
    catalogue_.entries->Add(bone + "-3", "The spine", "Vertebrae");
    catalogue_.progress->SetProgress(bone + "-3", 0.4f);
    catalogue_.progress->MarkCompleted(bone + "-1");
    for (std::string name : {"welcome", "layers", "quiz"}) {
      auto file = engine::Resources::Locate("sections/pictures/" + name, {".png"});
      if (file) fakes_.images->pictures["sections/pictures/" + name] = engine::ImageCodec::DecodeFile(*file);
    }
    EXPECT_TRUE(fakes_.config->ApplyBuiltInCards());
  }
  std::shared_ptr<ILocalizationService> Localization() { return container_.Resolve<ILocalizationService>(); }

  // Draws a few frames and takes the window's picture.
  std::shared_ptr<engine::Texture2D> Capture(const std::string& screen) {
    Frames(12);
    return WindowSession::Capture("sections-" + screen + "-" + Localization()->LanguageCode());
  }
  // The frame's colour at the centre of an element (the frame is stored bottom row first).
  static engine::Color ColourOf(const engine::Texture2D& frame, const engine::ui::VisualElement& element,
                                float fx = 0.5f, float fy = 0.5f) {
    auto bound = element.WorldBound();
    return WindowSession::At(frame, bound.x + bound.width * fx, bound.y + bound.height * fy);
  }

  SectionsFakes fakes_{log_};
  CatalogueFakes catalogue_;
};

TEST_F(SectionsWindowTest, TheScreensDrawTheirContentInEnglishAndRussian) {
  for (std::string language : {"en", "ru"}) {
    SCOPED_TRACE(language);
    const bool ru = language == "ru";
    Localization()->SetLanguage(language);
    engine::PlayerPrefs::DeleteKey(AnnouncementsFlag::HiddenKey);
    Navigation().ResetAndOpen<TestView>();

    // The section panel: the continue card in the accent colour over the rows.
    auto panel = Open<SectionPanelView, SectionPanelPresenter>("SectionPanelView");
    ASSERT_TRUE(panel);
    auto frame = Capture("panel");
    ASSERT_TRUE(frame);
    auto root = panel->DocumentRoot();
    EXPECT_EQ(TextOf(root->Q(SectionPanelView::Names::Title)), ru ? "Кости" : "Bones");
    EXPECT_EQ(TextOf(root->Q(SectionPanelView::Names::ContinueText)), ru ? "Продолжить с того же места" : "Continue where you stopped");
    auto card = root->Q(SectionPanelView::Names::Continue);
    auto accent = ColourOf(*frame, *card, 0.9f, 0.5f);
    EXPECT_GT(accent.b, accent.r + 0.2f) << "the continue card is drawn in the accent blue";
    EXPECT_EQ(panel->RowElements().size(), 5u);
    EXPECT_GT(panel->RowElements()[4]->WorldBound().y, card->WorldBound().y) << "rows under the card";

    // The catalogue's section list.
    auto list = Open<EntryListView, EntryListPresenter>("EntryListView");
    ASSERT_TRUE(list);
    frame = Capture("catalogue");
    EXPECT_EQ(list->RowsById().size(), 6u);
    auto bones = list->RowsById().at(catalogue_.catalog->sections[0].Id());
    EXPECT_GT(bones->WorldBound().height, 40.0f) << "the rows are laid out";
    auto hint = list->DocumentRoot()->Q(EntryListView::Names::SearchHint);
    EXPECT_EQ(TextOf(hint), ru ? "Поиск по урокам" : "Search the lessons");

    // The first story over it: its picture and title on the dark card.
    auto stories = Open<StoriesView, StoriesPresenter>("StoriesView");
    ASSERT_TRUE(stories);
    frame = Capture("stories");
    auto storyRoot = stories->DocumentRoot();
    EXPECT_EQ(TextOf(storyRoot->Q({}, StoriesView::Classes::Title)), ru ? "Добро пожаловать в Velmora" : "Welcome to Velmora");
    auto picture = storyRoot->Q({}, StoriesView::Classes::Picture);
    auto figure = ColourOf(*frame, *picture, 0.5f, 0.3f);
    auto sky = ColourOf(*frame, *picture, 0.1f, 0.5f);
    EXPECT_GT(figure.r, 0.8f) << "the figure's pale head";
    EXPECT_LT(sky.r, 0.4f) << "on the picture's blue";
    auto storyFrame = ColourOf(*frame, *storyRoot->Q("stories-frame"), 0.5f, 0.97f);
    EXPECT_LT(storyFrame.r, 0.2f) << "the dark card";
    stories->Close.Invoke();
    Frames(2);

    // The announcements, alone after the start.
    Navigation().ResetAndOpen<TestView>();
    auto announcements = Open<AnnouncementsView, AnnouncementsPresenter>("AnnouncementsView", {AnnouncementsArgs{true}});
    ASSERT_TRUE(announcements);
    frame = Capture("announcements");
    auto annRoot = announcements->DocumentRoot();
    EXPECT_EQ(TextOf(annRoot->Q({}, AnnouncementsView::Classes::Title)), ru ? "Новые уроки" : "New lessons");
    auto placeholder = ColourOf(*frame, *annRoot->Q({}, AnnouncementsView::Classes::Picture));
    EXPECT_GT(placeholder.g, placeholder.r + 0.2f) << "the news style's green stands in for the picture";
    EXPECT_EQ(TextOf(annRoot->Q(AnnouncementsView::Names::Next)), ru ? "Далее" : "Next");
    EXPECT_EQ(fakes_.overlay->releases, ru ? 2 : 1);
  }
}

}  // namespace
}  // namespace velmora::testing
