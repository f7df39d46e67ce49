#include <gtest/gtest.h>

#include "engine/core/PreferencesStore.h"
#include "sections/HomeStories.h"
#include "sections/SectionsConfig.h"
#include "sections/StorySeenFlags.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"

namespace velmora::testing {
namespace {

using sections::StoryEntry;
using sections::StorySeenFlags;

class StoriesConfigTest : public EngineTest {
 protected:
  void Configure(std::string_view json) {
    AppConfig config;
    config.Document = engine::json::Parse(json);
    config_.Apply(config);
  }
  static StoryEntry Story(std::string id, int version = 1) {
    StoryEntry entry;
    entry.Id = std::move(id);
    entry.Version = version;
    entry.English.Title = "Title";
    entry.English.Body = "Body";
    return entry;
  }

  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  sections::SectionsConfig config_{log_};
};

TEST_F(StoriesConfigTest, SeenKeysAreTheSanitizedIdOrPositionAndTheVersion) {
  struct Case {
    const char* id;
    int version;
    int index;
    const char* key;
  } cases[] = {
      {"  tour of/the heart ", 0, 3, "stories.seen.tour_of_the_heart.v1"},
      {"сердце-1_b", 4, 0, "stories.seen.сердце-1_b.v4"},
      {"", 2, 0, "stories.seen.story-1.v2"},
      {"   ", 1, 1, "stories.seen.story-2.v1"},
  };
  for (const auto& c : cases) {
    auto entry = Story(c.id, c.version);
    EXPECT_EQ(StorySeenFlags::GetStorySeenKey(&entry, c.index), c.key) << c.id;
  }
  EXPECT_EQ(StorySeenFlags::GetStorySeenKey(nullptr, 4), "stories.seen.story-5.v1");
  EXPECT_EQ(StorySeenFlags::SanitizeStoryKey(" a b "), "a_b") << "trimmed first, the length kept";
}

TEST_F(StoriesConfigTest, UnseenStoriesFollowIdsVersionsAndPositions) {
  std::vector<StoryEntry> stories = {Story("intro"), Story(""), Story("")};
  stories[2].English.Title = "Other";
  EXPECT_FALSE(StorySeenFlags::HasUnseenStory({}));
  EXPECT_TRUE(StorySeenFlags::HasUnseenStory(stories));

  StorySeenFlags::MarkStorySeen(&stories[0], 0);
  StorySeenFlags::MarkStorySeen(&stories[1], 1);
  EXPECT_TRUE(StorySeenFlags::HasUnseenStory(stories)) << "the third is still unseen";
  stories[2].Enabled = false;
  EXPECT_FALSE(StorySeenFlags::HasUnseenStory(stories)) << "a disabled story does not count";

  // Swapping the id-less stories swaps their flags: position 2 was seen, 3 not.
  stories[2].Enabled = true;
  std::swap(stories[1], stories[2]);
  EXPECT_TRUE(StorySeenFlags::IsStorySeen(&stories[1], 1));
  EXPECT_FALSE(StorySeenFlags::IsStorySeen(&stories[2], 2));

  // A new version is unseen again; a stored 2 is not "seen".
  stories = {Story("intro", 2)};
  EXPECT_TRUE(StorySeenFlags::HasUnseenStory(stories));
  engine::PlayerPrefs::SetInt(StorySeenFlags::GetStorySeenKey(&stories[0], 0), 2);
  EXPECT_FALSE(StorySeenFlags::IsStorySeen(&stories[0], 0));
}

TEST_F(StoriesConfigTest, TheBlocksKeepOnlyShowableEntriesNormalised) {
  Configure(R"({
    "stories": {"entries": [
      {"id": "a", "version": 0, "hours": -3, "imageUrl": "  https://x/a.png ",
       "ru": {"title": "Т", "body": "Б", "imageUrl": " /ru.png "}},
      {"id": "off", "enabled": false, "en": {"title": "T", "body": "B"}},
      {"id": "no-body", "en": {"title": "T", "body": "  "}, "ru": {"title": "", "body": "Б"}},
      {"id": "b", "version": 3, "en": {"title": "T", "body": "B"}}]},
    "announcements": {"enabled": true, "entries": [
      {"id": "n1", "imageUrl": " /n1.png ", "en": {"title": "T", "text": "X"}},
      {"id": "n2", "en": {"title": "T"}}]},
    "switches": {"Stories": false},
    "texts": {"Help": "  https://help.example/  ", "empty": " "},
    "actions": {"Site": {"kind": "link", "url": "https://site.example/"}}})");

  auto stories = config_.GetStoriesConfig().Entries;
  ASSERT_EQ(stories.size(), 2u);
  EXPECT_EQ(stories[0].Id, "a");
  EXPECT_EQ(stories[0].Version, 1);
  EXPECT_EQ(stories[0].AuxNumber, 24);
  EXPECT_EQ(stories[0].ImageUrl, "https://x/a.png");
  EXPECT_EQ(stories[0].Russian.ImageUrl, "/ru.png");
  EXPECT_EQ(stories[1].Id, "b");
  EXPECT_EQ(stories[1].Version, 3);

  auto announcements = config_.GetAnnouncementsConfig();
  ASSERT_EQ(announcements.Entries.size(), 1u);
  EXPECT_EQ(announcements.Entries[0].ImageUrl, "/n1.png");

  EXPECT_FALSE(config_.IsEnabled("stories", true)) << "switch keys ignore case";
  EXPECT_TRUE(config_.IsEnabled("other", true));
  EXPECT_EQ(config_.GetString("help", "-"), "https://help.example/");
  EXPECT_EQ(config_.GetString("empty", "-"), "-");
  EXPECT_EQ(config_.GetString(" ", "-"), "-");
  ASSERT_TRUE(config_.TryGetAction("SITE"));
  EXPECT_EQ(config_.TryGetAction("site")->Url, "https://site.example/");
  EXPECT_FALSE(config_.TryGetAction(""));
}

TEST_F(StoriesConfigTest, AMalformedBlockIsLoggedAndShowsNothingWhileTheRestStands) {
  auto seen = Story("kept");
  StorySeenFlags::MarkStorySeen(&seen, 0);
  Configure(R"({"stories": {"entries": [{"id": 5, "en": "not an object"}]},
               "announcements": {"enabled": "sometimes"},
               "texts": {"help": "https://help.example/"}})");
  EXPECT_TRUE(config_.GetStoriesConfig().Entries.empty());
  EXPECT_TRUE(config_.GetAnnouncementsConfig().Entries.empty());
  EXPECT_EQ(config_.GetString("help", ""), "https://help.example/");
  EXPECT_EQ(log_->Errors().size(), 2u);
  EXPECT_TRUE(StorySeenFlags::IsStorySeen(&seen, 0)) << "stored flags are kept";
}

}  // namespace
}  // namespace velmora::testing


namespace velmora::testing {
namespace {

TEST_F(StoriesConfigTest, TheHomeStripGetsOneCardPerShowableStoryWithItsSeenMark) {
  Configure(R"({"stories": {"entries": [
    {"id": "a", "style": "anatomy", "imageUrl": "/a.png", "ru": {"title": "А", "body": "Б"}, "en": {"title": "A", "body": "B"}},
    {"id": "off", "enabled": false, "en": {"title": "Off", "body": "B"}},
    {"id": "b", "en": {"title": "B", "body": "B", "imageUrl": "/b-en.png"}}]}})");
  auto config = std::shared_ptr<sections::ISectionsConfig>(&config_, [](auto*) {});
  sections::HomeStories home(config);
  auto stories = config_.GetStoriesConfig().Entries;
  StorySeenFlags::MarkStorySeen(&stories[1], 1);
  auto cards = home.GetStoryCards("ru");
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].Title, "А");
  EXPECT_EQ(cards[0].ImageAddress, "/a.png");
  EXPECT_EQ(cards[0].StyleKey, "anatomy");
  EXPECT_FALSE(cards[0].Seen);
  EXPECT_EQ(cards[1].Title, "B") << "the English variant stands in";
  EXPECT_EQ(cards[1].ImageAddress, "/b-en.png");
  EXPECT_TRUE(cards[1].Seen) << "seen under its position among the showable stories";
  int changes = 0;
  home.StoriesChanged().Add([&] { ++changes; });
  Configure("{}");
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(home.GetStoryCards("en").empty());
}

}  // namespace
}  // namespace velmora::testing
