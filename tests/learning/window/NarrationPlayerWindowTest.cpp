// The narrated lesson's player in a window over a stand-in scene, in English
// and in Russian. With VELMORA_SCREENSHOT_DIR set, the frames are also
// written there as narration-en.png and narration-ru.png.
#include "WindowSession.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/scene/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "learning/KeyedObjectRegistry.h"
#include "learning/MarkdownRichTextConverter.h"
#include "learning/NarratedLessonPresenter.h"
#include "learning/NarrationCueIndex.h"
#include "learning/NarrationPlayer.h"
#include "learning/support/LessonPlaybackTest.h"
#include "main_viewer/support/PresenterTest.h"
#include "ui/loading/LoadingScreenView.h"

namespace velmora::testing {
namespace {

using namespace velmora::learning;
using learning::testing::FixedEntryCatalog;

// Every key names a silent clip of 83 s.
class SilentClips final : public IAssetLoader {
 public:
  engine::Task<std::shared_ptr<engine::AudioClip>> LoadAsync(std::string, engine::CancellationToken) override {
    // 83 * 100 samples on one channel at 100 samples a second give the 83 s. The key is ignored
    // and nothing is awaited, so the load itself never waits for a frame.
    co_return engine::AudioClip::Create("narration", 83 * 100, 1, 100);
  }
};

// A timeline that only counts what it is told.
class CountingTimeline final : public ILessonTimelinePlayer {
 public:
  engine::Event<const CatalogEntry&>& LessonStarted() override { return started; }
  engine::Event<>& LessonStopped() override { return stopped; }
  engine::Event<const std::string&>& CaptionChanged() override { return caption; }
  engine::Event<bool>& BusyChanged() override { return busy; }
  // Only the id is noted: none of the four events is raised from here, so the player under test
  // gets no reaction from its timeline.
  void StartLesson(std::string_view id) override { lessons.push_back(std::string(id)); }
  void SetViewVariant(int) override {}
  void StopLesson() override { ++stops; }
  void JumpToCue(std::string_view) override {}
  void SetLessonProgress(float) override {}
  void OnLessonTime(LessonTime time) override { last = time; }
  void SetCueTimes(std::string_view, const CueTimeTable& times) override { table = times; }
  engine::Event<const CatalogEntry&> started;
  engine::Event<> stopped;
  engine::Event<const std::string&> caption;
  engine::Event<bool> busy;
  std::vector<std::string> lessons;
  CueTimeTable table;
  LessonTime last{0};
  int stops = 0;
};

class NarrationPlayerWindowTest : public WindowShellTest<PresenterTest, LoadingScreenView> {
 protected:
  NarrationPlayerWindowTest() {
    for (std::string language : {"en", "ru"}) {
      auto asset = engine::Resources::LoadText("localization/dictionaries/UI/" + language);
      if (!asset) continue;
      // The parsed document needs a name of its own: the loop below walks a reference into it,
      // which would dangle if the document were a temporary.
      const auto dictionary = engine::json::Parse(asset->Text());
      for (const auto& entry : dictionary.at("entries")) {
        localization_->texts[language][entry.at("key").get<std::string>()] = entry.at("text").get<std::string>();
      }
    }
    // The two languages are separate entries with their own ids. Both use the key bone_head and
    // link to Cranium, so only the wording differs between the passes.
    catalog_->Add("bone-2", {"bone_head"}, "The [cranium](Cranium) holds the brain.", {}, "The skull");
    catalog_->Add("bone-2-ru", {"bone_head"}, "[Череп](Cranium) защищает мозг.", {}, "Череп");
    auto audio = engine::GameObject::Create("Scene Audio")->AddComponent<engine::AudioSource>();
    container_.Bind<IAssetLoader>().FromInstance(std::make_shared<SilentClips>());
    container_.Bind<INarrationPlayer>().To<NarrationPlayer>().AsSingle().WithArguments(audio);
    container_.Bind<IEntryCatalog>().FromInstance(catalog_);
    container_.Bind<ILessonTimelinePlayer>().FromInstance(timeline_);
    container_.Bind<IMarkdownService>().To<MarkdownRichTextConverter>().AsSingle();
    container_.Bind<ICueListSource>().To<NarrationCueIndex>().AsSingle();
    container_.Bind<IKeyedObjectRegistry>().To<KeyedObjectRegistry>().AsSingle();
    container_.Bind<IStructureGroupResolver>().FromInstance(
        std::make_shared<StructureGroupResolver>(std::make_shared<StructureCatalog>()));
    // The name given here is the one the test later passes to OpenByName.
    registry_->Add(ScreenRegistration::RegisterScreenPair<NarrationPlayerView, NarratedLessonPresenter>(
        "NarrationPlayerView"));
  }

  std::shared_ptr<engine::Texture2D> Capture(const std::string& language) {
    return WindowSession::Capture("narration-" + language);
  }
  std::string Text(std::string_view name) {
    auto label = view_->DocumentRoot()->Q<engine::ui::TextElement>(name);
    // A label that is not found yields a text no expectation uses, so the comparison fails with a
    // readable message instead of a null access.
    return label ? label->Text() : "<missing>";
  }
  bool Shown(std::string_view name) {
    auto element = view_->DocumentRoot()->Q(name);
    // The display style is the element's own; the width test also turns away one that has no area
    // on screen.
    return element && element->GetComputedStyle().display != engine::ui::DisplayStyle::None &&
           element->WorldBound().width > 0;
  }

  std::shared_ptr<FixedEntryCatalog> catalog_ = std::make_shared<FixedEntryCatalog>();
  std::shared_ptr<CountingTimeline> timeline_ = std::make_shared<CountingTimeline>();
  // Set anew by the test in each pass, after the screen is opened; Text and Shown dereference it,
  // so they must not be called earlier.
  std::shared_ptr<NarrationPlayerView> view_;
};

TEST_F(NarrationPlayerWindowTest, ThePlayerShowsTheTitleTimesAndTheButtonThatFits) {
  for (std::string language : {"en", "ru"}) {
    localization_->SetLanguage(language);
    Navigation().OpenByName("NarrationPlayerView", {std::string(language == "ru" ? "bone-2-ru" : "bone-2")});
    // The cast is unchecked: it relies on the newest history record being the screen opened on the
    // line above.
    view_ = std::static_pointer_cast<NarrationPlayerView>(History().History().back().record.view);
    // Ten seconds of playback in tenth-of-a-second frames.
    Seconds(10.3, 0.1);
    auto frame = Capture(language);
    ASSERT_TRUE(frame);
    EXPECT_EQ(Text(NarrationPlayerView::TitleLabelName), language == "ru" ? "Череп" : "The skull");
    EXPECT_EQ(Text(NarrationPlayerView::ElapsedLabelName), "0:10");
    // Both times drop their fractions. Anywhere between 10 and 11 s, the rest of the 83 s lies
    // between 72 and 73 s and reads 1:12; at exactly 10 s it would be 1:13, which is why playback
    // runs slightly past ten seconds.
    EXPECT_EQ(Text(NarrationPlayerView::RemainingLabelName), "1:12");
    EXPECT_EQ(Text("section-home"), language == "ru" ? "Главная" : "Home");
    EXPECT_TRUE(Shown(NarrationPlayerView::PauseButtonName));
    EXPECT_FALSE(Shown(NarrationPlayerView::PlayButtonName));
    // The progress fill is an eighth of its track.
    auto fill = view_->DocumentRoot()->Q(NarrationPlayerView::ProgressFillName)->WorldBound();
    auto track = view_->DocumentRoot()->Q(NarrationPlayerView::ProgressFillName)->Parent()->WorldBound();
    // 10 / 83 is about 0.12; the tolerance of 0.02 of the track equals roughly 1.7 s of playback.
    EXPECT_NEAR(fill.width / track.width, 10.0 / 83.0, 0.02);
    // The picture: the played part of the bar in the accent colour, the rest
    // of the track grey (rows count from the bottom of the frame).
    auto at = [&](float x, float y) { return WindowSession::At(*frame, x, y); };
    auto played = at(fill.x + fill.width / 2, fill.y + fill.height / 2);
    // At 80 % of the width the sample lies far beyond the fill, which ends near 12 %.
    auto rest = at(track.x + track.width * 0.8f, track.y + track.height / 2);
    EXPECT_GT(played.b, played.r + 0.3f);
    EXPECT_LT(std::abs(rest.b - rest.r), 0.1f);
    // The timeline is shared by both passes, so its list keeps growing and only the last id
    // belongs to this language.
    EXPECT_EQ(timeline_->lessons.back(), language == "ru" ? "bone-2-ru" : "bone-2");
    EXPECT_NEAR(timeline_->last.count(), 10.0, 0.3);
    // Pause swaps the buttons.
    view_->DocumentRoot()->Q<engine::ui::Button>(NarrationPlayerView::PauseButtonName)->Clicked().Invoke();
    // Shown reads computed style and layout, so frames must run after the click before the buttons
    // are checked.
    Frames(2);
    EXPECT_TRUE(Shown(NarrationPlayerView::PlayButtonName));
    EXPECT_FALSE(Shown(NarrationPlayerView::PauseButtonName));
    // The screen is closed before the next language opens it again, so each pass starts playback
    // from the beginning.
    Navigation().NavigateBack();
    Frames(5);
  }
  // One stop for each of the two languages, counted after both screens are closed; a pause that
  // also stopped the lesson would raise the total.
  EXPECT_EQ(timeline_->stops, 2);
}

}  // namespace
}  // namespace velmora::testing
