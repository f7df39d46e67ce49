/*
 * Checks how story pictures are chosen and then fetched ahead of time. The first test calls the
 * static address collection directly on hand-written stories. The second runs the asynchronous
 * prefetch against the fixture's fake image cache and reads the outcome from the recorded requests
 * and log lines. A picture that cannot be loaded must show up as a warning, not as a faulted task.
 */
#include <gtest/gtest.h>

#include "sections/StoryImagePrefetcher.h"
#include "sections/support/SectionsTest.h"

namespace velmora::testing {
namespace {

using sections::StoriesConfig;
using sections::StoryEntry;
using sections::StoryImagePrefetcher;

StoryEntry Story(std::string entryUrl, std::string ruUrl, std::string enUrl, bool enabled = true) {
  StoryEntry entry;
  entry.Enabled = enabled;
  entry.ImageUrl = std::move(entryUrl);
  entry.Russian.ImageUrl = std::move(ruUrl);
  entry.English.ImageUrl = std::move(enUrl);
  return entry;
}

TEST(StoryImagePrefetcherTest, OnlyEnabledStoriesWebAndBackendAddressesOfTheLanguageOnce) {
  StoriesConfig stories;
  stories.Entries = {
      Story(" https://img.example/A.png ", "/ru/a.png", "/en/a.png"),
      Story("", "HTTPS://IMG.EXAMPLE/a.png", "https://img.example/a.PNG"),
      Story("//cdn.example/x.png", "ftp://files/x.png", "pictures/x.png"),
      Story("/off.png", "/off-ru.png", "/off-en.png", false),
      Story("http://img.example/b.png", "", "/en/a.png"),
  };
  // The second story adds nothing for English: its own address is empty and a.PNG repeats A.png.
  // The fifth adds b.png, while its /en/a.png is a repeat. The first address also loses its
  // surrounding spaces.
  EXPECT_EQ(StoryImagePrefetcher::CollectUrls(stories, "en"),
            (std::vector<std::string>{"https://img.example/A.png", "/en/a.png", "http://img.example/b.png"}))
      << "first occurrence wins ignoring case; no other schemes, no bare or protocol-relative paths";
  // The language is trimmed, matched ignoring case and without its region, so " RU-ru " picks the
  // Russian addresses.
  EXPECT_EQ(StoryImagePrefetcher::CollectUrls(stories, " RU-ru "),
            (std::vector<std::string>{"https://img.example/A.png", "/ru/a.png", "http://img.example/b.png"}));
}

class StoryImagePrefetcherRunTest : public SectionsTest {};

TEST_F(StoryImagePrefetcherRunTest, FailuresLowerTheCountWithoutFailingAndAnEmptyBlockLogsNothing) {
  StoryImagePrefetcher prefetcher(images_, log_);
  auto empty = prefetcher.PrefetchAsync({}, "en");
  Frames(1);
  EXPECT_TRUE(empty.IsCompleted());
  EXPECT_TRUE(log_->lines.empty());

  images_->Add("/a.png");
  // The fake throws for b.png, while c.png was never added and comes back as null. Neither counts
  // as loaded, which leaves 1 of 3.
  images_->failing.insert("/b.png");
  StoriesConfig stories;
  stories.Entries = {Story("/a.png", "", "/b.png"), Story("/c.png", "", "")};
  auto run = prefetcher.PrefetchAsync(stories, "en");
  Frames(1);
  ASSERT_TRUE(run.IsCompleted());
  EXPECT_FALSE(run.IsFaulted());
  EXPECT_EQ(images_->requests, (std::vector<std::string>{"/a.png", "/b.png", "/c.png"}));
  EXPECT_EQ(log_->Warnings().size(), 2u) << "one failure, one missing picture";
  EXPECT_NE(log_->lines.back().message.find("1 of 3"), std::string::npos) << log_->lines.back().message;

  // The fake throws on a cancelled token, yet the run must end as plain completion.
  engine::CancellationTokenSource cancelled;
  cancelled.Cancel();
  auto none = prefetcher.PrefetchAsync(stories, "en", cancelled.Token());
  Frames(1);
  EXPECT_TRUE(none.IsCompleted() && !none.IsFaulted() && !none.IsCanceled());
}

}  // namespace
}  // namespace velmora::testing
