#include <gtest/gtest.h>

#include "engine/ui/UiEvents.h"
#include "home/HomeScreenView.h"
#include "home/support/HomeShellTest.h"

namespace velmora {
namespace {

using testing::HomeShellTest;
using Strip = HomeStoriesStrip;

// Stories by language: the Russian cards carry other titles.
class TableStories : public IHomeStories {
 public:
  std::vector<HomeStoryCard> GetStoryCards(std::string_view language) override {
    std::vector<HomeStoryCard> result = cards;
    if (language == "ru") {
      for (auto& card : result) card.Title = "ru:" + card.Title;
    }
    return result;
  }
  engine::Event<>& StoriesChanged() override { return changed; }
  std::vector<HomeStoryCard> cards;
  engine::Event<> changed;
};

class HomeStoriesStripTest : public HomeShellTest {
 protected:
  HomeStoriesStripTest() {
    stories_->cards = {{"Heart", "", "warm", true},
                       {"Knee", "https://example.org/knee.png", "unknown", false},
                       {"", "../outside.png", "", false}};
    container_.Bind<IHomeStories>().FromInstance(stories_);
    UseItemOpener();
    Navigation().OpenByName("HomeScreenView");
    Frames(2);
    home_ = std::static_pointer_cast<HomeScreenView>(History().History().back().record.view);
  }
  std::vector<std::shared_ptr<engine::ui::VisualElement>> Cards() {
    return home_->DocumentRoot()->Query({}, Strip::Classes::Card);
  }
  void ClickOn(engine::ui::VisualElement& element) {
    engine::ui::ClickEvent click;
    element.SendEvent(click);
  }
  // A press on the element, moves by the offsets, the release, then the
  // click the gesture produces.
  void Gesture(engine::ui::VisualElement& element, std::vector<engine::Vector2> moves) {
    engine::ui::PointerData data;
    data.position = {100, 100};
    engine::ui::PointerDownEvent down(data);
    element.SendEvent(down);
    for (auto move : moves) {
      data.position = {100 + move.x, 100 + move.y};
      engine::ui::PointerMoveEvent event(data);
      element.SendEvent(event);
    }
    engine::ui::PointerUpEvent up(data);
    element.SendEvent(up);
    ClickOn(element);
  }
  Strip& TheStrip() { return home_->Stories(); }
  std::shared_ptr<TableStories> stories_ = std::make_shared<TableStories>();
  std::shared_ptr<HomeScreenView> home_;
};

TEST_F(HomeStoriesStripTest, CardsShowTheStoriesInOrderWithSeenMarksAndFallbackColours) {
  auto cards = Cards();
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_TRUE(cards[0]->ClassListContains(Strip::Classes::Seen));
  EXPECT_TRUE(cards[1]->ClassListContains(Strip::Classes::Unseen));
  EXPECT_EQ(cards[0]->Q<engine::ui::Label>({}, Strip::Classes::Title)->Text(), "Heart");
  // A card without a title has no caption label.
  EXPECT_FALSE(cards[2]->Q<engine::ui::Label>({}, Strip::Classes::Title));
  // Web pictures, missing ones and paths out of the resources show the style's colour.
  EXPECT_TRUE(cards[0]->Q({}, "home-story-picture--fallback-warm"));
  EXPECT_TRUE(cards[1]->Q({}, "home-story-picture--fallback-default"));
  EXPECT_TRUE(cards[2]->Q({}, "home-story-picture--fallback-default"));
}

TEST_F(HomeStoriesStripTest, ATapOnACardOpensThatStoryAndElsewhereTheFirst) {
  Gesture(*Cards()[1]->Q({}, Strip::Classes::Picture), {{3, 2}});
  EXPECT_EQ(TopScreen(), "StoriesView");
  EXPECT_EQ(TopArgs().Get<int>(0), 1);
  Navigation().NavigateBack();
  Seconds(0.3);
  // The gap between cards has no card: only the click opens the stories.
  Gesture(*home_->DocumentRoot()->Q(Strip::Names::Track), {});
  EXPECT_EQ(TopScreen(), "StoriesView");
  EXPECT_TRUE(TopArgs().Empty());
}

TEST_F(HomeStoriesStripTest, ADragMovesTheStripWithinItsContentAndOpensNothing) {
  auto card = Cards()[0];
  // Sideways by 6 px or more: a drag; the strip cannot go before its start.
  Gesture(*card, {{6, 0}, {40, 5}});
  EXPECT_EQ(TopScreen(), "HomeScreenView");
  EXPECT_EQ(TheStrip().StripOffset(), 0.0f);
  // Leftwards: the offset stops at the content's end (content narrower than
  // the strip stays at 0).
  Gesture(*card, {{-6, 0}, {-4000, 0}});
  EXPECT_EQ(TopScreen(), "HomeScreenView");
  auto track = home_->DocumentRoot()->Q(Strip::Names::Track);
  auto viewport = home_->DocumentRoot()->Q(Strip::Names::Viewport);
  const float content = track->Layout().width;
  EXPECT_LE(TheStrip().StripOffset(), std::max(content - viewport->Layout().width, 0.0f) + 0.5f);
  // A mostly vertical move is no tap and no drag: the click opens the stories from the start.
  Gesture(*card, {{1, 9}});
  EXPECT_EQ(TopScreen(), "StoriesView");
  EXPECT_TRUE(TopArgs().Empty());
}

TEST_F(HomeStoriesStripTest, TheStripRebuildsOnLanguageAndStoriesChanges) {
  localization_->SetLanguage("ru");
  EXPECT_EQ(Cards()[0]->Q<engine::ui::Label>({}, Strip::Classes::Title)->Text(), "ru:Heart");
  stories_->cards.clear();
  stories_->changed.Invoke();
  EXPECT_TRUE(Cards().empty());
  EXPECT_EQ(home_->DocumentRoot()->Q(Strip::Names::Section)->GetComputedStyle().display,
            engine::ui::DisplayStyle::None);
}

}  // namespace
}  // namespace velmora
