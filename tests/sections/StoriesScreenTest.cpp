#include <gtest/gtest.h>

#include "app/prefs/StoriesSeenPrefs.h"
#include "engine/core/Application.h"
#include "engine/ui/UiEvents.h"
#include "sections/CardPictureLoader.h"
#include "sections/StoriesPresenter.h"
#include "sections/StoriesView.h"
#include "sections/StorySeenFlags.h"
#include "sections/support/SectionsTest.h"

namespace velmora::testing {
namespace {

using sections::StoriesPresenter;
using sections::StoriesView;
using sections::StorySeenFlags;
using Names = StoriesView::Names;
using Classes = StoriesView::Classes;

// Three stories: "intro" (Russian and English), "tools" (English only, at
// version 2, with a picture) and "quiz" (not skippable, with a link action);
// plus one disabled story.
constexpr std::string_view kStories = R"({
  "stories": {"entries": [
    {"id": "intro", "style": "anatomy",
     "ru": {"title": "Добро пожаловать", "body": "Модель тела"},
     "en": {"title": "Welcome", "body": "The body model", "subtitle": "Start"}},
    {"id": "off", "enabled": false, "en": {"title": "Off", "body": "Off"}},
    {"id": "tools", "version": 2, "imageUrl": "https://img.example/tools.png", "kind": "WIDE",
     "en": {"title": "Tools", "body": "Hide and isolate"}},
    {"id": "quiz", "skippable": false, "action": "site",
     "en": {"title": "Quizzes", "body": "Test yourself"}}]},
  "actions": {"site": {"kind": "link", "url": "https://velmora.example/quiz"},
              "bad": {"kind": "link", "url": "file:///etc/passwd"},
              "go": {"kind": "route", "route": "registrationview"}}})";

class StoriesScreenTest : public SectionsTest {
 protected:
  StoriesScreenTest() {
    images_->Add("https://img.example/tools.png");
    Navigation().Open<TestView>();
  }
  std::shared_ptr<StoriesView> OpenStories(ScreenArgs args = {}) {
    view_ = Open<StoriesView, StoriesPresenter>("StoriesView", std::move(args));
    return view_;
  }
  StoriesPresenter& Stories() { return *Presenter<StoriesPresenter>(); }
  std::shared_ptr<engine::ui::VisualElement> Q(std::string_view name) { return view_->DocumentRoot()->Q(name); }
  std::string ShownTitle() {
    return TextOf(view_->DocumentRoot()->Q(Names::SlideHost)->Q({}, Classes::Title));
  }
  // Presses a zone with a pointer, holds it for `seconds`, then lets go.
  void Press(std::string_view zone, double seconds, int pointer = 0, int button = 0) {
    Down(zone, pointer, button);
    if (seconds > 0) Seconds(seconds);
    Up(zone, pointer);
  }
  void Down(std::string_view zone, int pointer = 0, int button = 0) {
    engine::ui::PointerData data;
    data.pointerId = pointer;
    data.button = button;
    engine::ui::PointerDownEvent down(data);
    Q(zone)->SendEvent(down);
  }
  void Up(std::string_view zone, int pointer = 0) {
    engine::ui::PointerData data;
    data.pointerId = pointer;
    engine::ui::PointerUpEvent up(data);
    Q(zone)->SendEvent(up);
  }
  float Fill(int index) { return view_->DocumentRoot()->Query({}, Classes::Fill)[index]->Style().width.value().value; }

  std::shared_ptr<StoriesView> view_;
};

TEST_F(StoriesScreenTest, SlidesFollowTheConfigurationInTheUsersLanguageAndAreMarkedSeenAsShown) {
  localization_->code = "ru";
  Configure(kStories);
  OpenStories();
  ASSERT_EQ(view_->SlideCount(), 3) << "the disabled story is left out";
  EXPECT_EQ(ShownTitle(), "Добро пожаловать");
  auto sources = Stories().Sources();
  EXPECT_EQ(sources[1].position, 1) << "positions count in the filtered list";
  EXPECT_TRUE(StorySeenFlags::IsStorySeen(&sources[0].story, 0));
  EXPECT_FALSE(StorySeenFlags::IsStorySeen(&sources[1].story, 1));
  EXPECT_EQ(api_->Events(StoriesPresenter::Events::Shown), (std::vector<std::string>{"intro#1"}));
  auto card = view_->DocumentRoot()->Q({}, Classes::Card);
  EXPECT_TRUE(card->Q({}, Classes::Picture)->ClassListContains("story-style--anatomy"));
  EXPECT_EQ(TextOf(card->Q({}, Classes::Subtitle)), "Velmora " + engine::Application::Version())
      << "a blank subtitle shows the version";

  view_->Next.Invoke();
  EXPECT_EQ(ShownTitle(), "Tools") << "a story with only English texts is shown in English";
  auto picture = view_->DocumentRoot()->Q({}, Classes::Picture);
  EXPECT_EQ(picture->Style().backgroundImage.value().texture, images_->pictures["https://img.example/tools.png"]);
  EXPECT_TRUE(view_->DocumentRoot()->Q({}, Classes::CardAlternate)) << "the kind ignores case";
  EXPECT_TRUE(StorySeenFlags::IsStorySeen(&sources[1].story, 1));
}

TEST_F(StoriesScreenTest, ALanguageChangeRedrawsTheSlidesOnTheSameSlide) {
  Configure(kStories);
  OpenStories();
  ASSERT_EQ(ShownTitle(), "Welcome");
  localization_->SetLanguage("ru");
  Frames(2);
  EXPECT_EQ(ShownTitle(), "Добро пожаловать");
  view_->Next.Invoke();
  localization_->SetLanguage("en");
  Frames(2);
  EXPECT_EQ(ShownTitle(), "Tools");
  EXPECT_EQ(view_->CurrentIndex(), 1) << "the same slide";
}

TEST_F(StoriesScreenTest, TheStartIndexIsClampedAndPreviousOnTheFirstRestartsIt) {
  Configure(kStories);
  struct Case {
    ScreenArgs args;
    int shown;
  } cases[] = {{{7}, 2}, {{-4}, 0}, {{std::string("1")}, 1}, {{std::string("x")}, 0}};
  for (auto& c : cases) {
    OpenStories(c.args);
    EXPECT_EQ(view_->CurrentIndex(), c.shown);
    EXPECT_EQ(Stories().CurrentIndex(), c.shown);
    Navigation().NavigateBack();
    Frames(1);
  }
  OpenStories();
  api_->messages.clear();
  view_->Previous.Invoke();
  EXPECT_EQ(view_->CurrentIndex(), 0);
  EXPECT_TRUE(api_->messages.empty()) << "restarting the first slide reports nothing";
}

TEST_F(StoriesScreenTest, PassingTheLastSlideReportsEachStoryOnceRecordsTheVersionAndLeaves) {
  Configure(kStories);
  OpenStories({2});
  view_->Previous.Invoke();
  view_->Next.Invoke();
  api_->messages.clear();
  view_->Next.Invoke();
  EXPECT_EQ(api_->Events(StoriesPresenter::Events::Completed),
            (std::vector<std::string>{"intro#1", "tools#2", "quiz#1"}));
  EXPECT_TRUE(StoriesSeenPrefs::LoadStoriesSeenVersion().has_value());
  EXPECT_EQ(TopName(), "TestView") << "back to the screen below";
}

TEST_F(StoriesScreenTest, ClosingMarksEveryStorySeen) {
  Configure(kStories);
  OpenStories();
  Q(Names::Close)->SendEvent(*std::make_unique<engine::ui::ClickEvent>());
  EXPECT_EQ(TopName(), "TestView");
  EXPECT_FALSE(StorySeenFlags::HasUnseenStory(config_->GetStoriesConfig().Entries));
  EXPECT_EQ(api_->Events(StoriesPresenter::Events::Closed).size(), 3u);
}

TEST_F(StoriesScreenTest, WithoutABuildableSlideTheScreenNeverShowsAndEveryStoryIsSeen) {
  Configure(R"({"stories": {"entries": [{"id": "a", "en": {"title": "T", "body": " "}}]}})");
  OpenStories();
  EXPECT_EQ(TopName(), "TestView");
  EXPECT_FALSE(view_) << "the screen was left before it became visible";
  EXPECT_TRUE(StoriesSeenPrefs::LoadStoriesSeenVersion().has_value());
}

// The picture lookup of the first slide throws: nothing is on screen, so the
// screen is left instead of staying invisible on top; the stories stay unseen.
class ThrowingCache final : public sections::IRemoteImageCache {
 public:
  sections::TexturePtr TryGetCached(std::string_view) override { throw std::runtime_error("cache broken"); }
  engine::Task<sections::TexturePtr> GetImageAsync(std::string, engine::CancellationToken) override {
    co_return nullptr;
  }
};

TEST_F(StoriesScreenTest, AFailedBuildLeavesTheScreenAndKeepsTheStoriesUnseen) {
  imageBinding_ = std::make_shared<ThrowingCache>();
  Configure(kStories);
  OpenStories();
  EXPECT_EQ(TopName(), "TestView");
  EXPECT_TRUE(StorySeenFlags::HasUnseenStory(config_->GetStoriesConfig().Entries));
  ASSERT_FALSE(log_->Errors().empty());
  EXPECT_NE(log_->Errors().front().message.find("cache broken"), std::string::npos);
}

TEST_F(StoriesScreenTest, ATapStepsOnceAHoldPausesAndAFullSegmentAdvances) {
  Configure(kStories);
  OpenStories();
  Press(Names::RightZone, 0.1);
  EXPECT_EQ(view_->CurrentIndex(), 1) << "a tap under 0.25 s goes forward once";
  EXPECT_TRUE(view_->TimerRunning()) << "the new slide's timer runs";
  Press(Names::LeftZone, 0.1);
  EXPECT_EQ(view_->CurrentIndex(), 0);

  Seconds(2.0);
  Down(Names::RightZone);
  EXPECT_TRUE(view_->TimerPaused());
  const float paused = Fill(0);
  EXPECT_NEAR(paused, 40.0f, 3.0f);
  Down(Names::RightZone, 1);  // a second pointer while one is tracked
  Seconds(1.0);
  EXPECT_EQ(Fill(0), paused) << "held: the segment does not grow";
  Up(Names::RightZone, 1);
  EXPECT_TRUE(view_->TimerPaused()) << "an untracked pointer's release changes nothing";
  Up(Names::RightZone);
  EXPECT_EQ(view_->CurrentIndex(), 0) << "a hold of 0.25 s or more does not step";
  EXPECT_TRUE(view_->TimerRunning());
  Seconds(2.5);
  EXPECT_EQ(view_->CurrentIndex(), 0) << "it continues from the elapsed time";
  Seconds(0.7);
  EXPECT_EQ(view_->CurrentIndex(), 1) << "about 5 s in all";
  Press(Names::RightZone, 0.0, 0, /*button=*/1);
  EXPECT_EQ(view_->CurrentIndex(), 1) << "a secondary button is ignored";
}

TEST_F(StoriesScreenTest, AnUnskippableLinkSlideWaitsForItsActionThenBecomesFree) {
  Configure(kStories);
  OpenStories({2});
  EXPECT_FALSE(view_->CanSkip());
  EXPECT_FALSE(ElementDisplay::IsShown(Q(Names::Close).get()));
  EXPECT_TRUE(Q(Names::ActionButton)->ClassListContains(Classes::ActionVisible));
  EXPECT_EQ(TextOf(Q(Names::ActionButton)), "Open") << "the default caption";
  Press(Names::RightZone, 0.1);
  Seconds(6.0);
  EXPECT_EQ(view_->CurrentIndex(), 2) << "no zones and no auto-advance";
  EXPECT_EQ(Fill(2), 0.0f);

  std::static_pointer_cast<engine::ui::Button>(Q(Names::ActionButton))->Clicked().Invoke();
  EXPECT_EQ(os_->openedUrls, (std::vector<std::string>{"https://velmora.example/quiz"}));
  EXPECT_EQ(api_->Events(StoriesPresenter::Events::ActionClick), (std::vector<std::string>{"quiz#1"}));
  EXPECT_TRUE(view_->CanSkip()) << "the opened link frees the slide";
  EXPECT_TRUE(ElementDisplay::IsShown(Q(Names::Close).get()));
  Press(Names::RightZone, 0.1);
  EXPECT_EQ(TopName(), "TestView") << "past the last slide";
}

TEST_F(StoriesScreenTest, LinksThatAreNotWebAddressesStayClosedAndRoutesOpenByName) {
  Configure(kStories);
  OpenStories();
  Stories().OnAction("bad");
  EXPECT_TRUE(os_->openedUrls.empty());
  EXPECT_TRUE(os_->refusedUrls.empty()) << "never handed to the desktop";
  Stories().OnAction("nothing");
  EXPECT_EQ(log_->Warnings().size(), 2u);
  Stories().OnAction("go");
  Frames(1);
  EXPECT_EQ(TopName(), "RegistrationView") << "the route matched the view type ignoring case";
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

TEST(CardPictureLoaderTest, OnlyWebBackendAndBuiltInPicturesAreFetched) {
  struct Case {
    const char* address;
    bool allowed;
  } cases[] = {
      {"https://img.example/a.png", true}, {"media:lessons/a.png", true},   {"/api/media/a.png", true},
      {"sections/pictures/welcome", true}, {"file:///etc/passwd", false},   {"//cdn.example/a.png", false},
      {"../../secrets/key", false},        {"C:\\pictures\\a.png", false}, {"ftp://files/a.png", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sections::CardPictureLoader::IsAllowedAddress(c.address), c.allowed) << c.address;
  }
}

// Picture addresses come from the backend's configuration: no line about one
// carries its user information, query or token.
class FailingPictureCache final : public sections::IRemoteImageCache {
 public:
  sections::TexturePtr TryGetCached(std::string_view) override { return nullptr; }
  engine::Task<sections::TexturePtr> GetImageAsync(std::string, engine::CancellationToken) override {
    if (failing) throw std::runtime_error("HTTP 404");
    co_return nullptr;
  }
  bool failing = true;
};

class CardPictureWarningTest : public EngineTest {};

TEST_F(CardPictureWarningTest, APictureWarningNeverLogsUserInformation) {
  auto log = std::make_shared<RecordingLog>();
  auto cache = std::make_shared<FailingPictureCache>();
  for (const char* address : {"https://jane:hunter2@cdn.example/story.png?sig=abc",
                              "ftp://jane:hunter2@files.example/story.png"}) {
    auto task = sections::CardPictureLoader::LoadAsync(cache, log, "story", "s1", address, {});
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), nullptr);
  }
  cache->failing = false;
  auto missing = sections::CardPictureLoader::LoadAsync(cache, log, "story", "s2",
                                                        "https://jane:hunter2@cdn.example/reset/7f3c9a2b41d84e6f", {});
  ASSERT_TRUE(missing.IsCompleted());
  const std::vector<std::string> warnings = {
      "The story picture failed: s1 https://cdn.example/story.png?<query>: HTTP 404",
      "The story picture address is neither a web address nor a built-in picture: ftp://files.example/story.png",
  };
  ASSERT_EQ(log->Warnings().size(), 3u);
  EXPECT_EQ(log->Warnings()[0].message, warnings[0]);
  EXPECT_EQ(log->Warnings()[1].message, warnings[1]);
  EXPECT_NE(log->Warnings()[2].message.find("https://cdn.example/reset/<token>"), std::string::npos);
  for (const auto& line : log->lines) EXPECT_EQ(line.message.find("hunter2"), std::string::npos) << line.message;
}

TEST_F(StoriesScreenTest, AStoryPictureOutsideTheAllowedPlacesIsNeverAsked) {
  Configure(R"({"stories": {"entries": [{"id": "x", "imageUrl": "file:///etc/passwd",
                                          "en": {"title": "T", "body": "B"}}]}})");
  OpenStories();
  ASSERT_EQ(view_->SlideCount(), 1);
  EXPECT_TRUE(images_->requests.empty());
  EXPECT_FALSE(log_->Warnings().empty());
}

}  // namespace
}  // namespace velmora::testing
