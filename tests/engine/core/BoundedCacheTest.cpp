/*
 * Checks a string-to-int cache that lets its oldest entries go once a count or byte limit is
 * passed. Put hands back the entries it pushed out, so the tests follow both what left and what
 * stayed. Entries() runs from oldest to newest, and the expected lists depend on that order.
 */
#include "engine/core/BoundedCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Cache = engine::BoundedCache<std::string, int>;

std::vector<std::string> Keys(const std::vector<Cache::Entry>& entries) {
  std::vector<std::string> keys;
  for (const auto& entry : entries) keys.push_back(entry.key);
  return keys;
}

std::vector<std::string> Order(const Cache& cache) {
  std::vector<std::string> keys;
  for (const auto& entry : cache.Entries()) keys.push_back(entry.key);
  return keys;
}

// With limits {4, 70} the sum reaches 100 at "d"; dropping "a" leaves 90 and dropping "b" leaves
// 70, which is allowed because a limit may be met exactly.
TEST(BoundedCacheTest, TheOldestGoFirstWhenTheCountOrTheBytesPassTheirLimit) {
  struct Case {
    const char* name;
    Cache::Limits limits;
    std::vector<std::string> kept, gone;
  };
  // a, b, c, d put in that order with 10, 20, 30, 40 bytes.
  const std::vector<Case> cases{
      {"on both limits", {4, 100}, {"a", "b", "c", "d"}, {}},
      {"one over the count", {3, 100}, {"b", "c", "d"}, {"a"}},
      {"one byte over", {4, 99}, {"b", "c", "d"}, {"a"}},
      {"bytes let two go", {4, 70}, {"c", "d"}, {"a", "b"}},
      {"the newest stays alone even when it is over", {4, 39}, {"d"}, {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cache cache(c.limits);
    std::vector<std::string> gone;
    int value = 0;
    for (const char* key : {"a", "b", "c", "d"}) {
      ++value;
      // The Put argument is still the outer key: a range expression is evaluated before the loop's
      // own variable comes into scope.
      for (auto& key : Keys(cache.Put(key, value, static_cast<std::size_t>(value) * 10))) gone.push_back(key);
    }
    EXPECT_EQ(Order(cache), c.kept);
    EXPECT_EQ(gone, c.gone);
    std::size_t bytes = 0;
    for (const auto& entry : cache.Entries()) bytes += entry.bytes;
    EXPECT_EQ(cache.Bytes(), bytes);
  }
}

TEST(BoundedCacheTest, TouchMakesAnEntryTheNewestAndFindLeavesTheOrder) {
  Cache cache({3, 1000});
  for (const char* key : {"a", "b", "c"}) cache.Put(key, 1, 1);
  ASSERT_NE(cache.Find("a"), nullptr);
  EXPECT_EQ(Order(cache), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(cache.Touch("a"));
  EXPECT_FALSE(cache.Touch("z"));
  // Touch turned the order into b, c, a, so "b" is now the oldest and leaves.
  EXPECT_EQ(Keys(cache.Put("d", 4, 1)), std::vector<std::string>{"b"});
  EXPECT_EQ(Order(cache), (std::vector<std::string>{"c", "a", "d"}));
}

TEST(BoundedCacheTest, PuttingAKeyAgainReplacesItsEntryWhichComesBackFirst) {
  Cache cache({2, 100});
  cache.Put("a", 1, 60);
  // The sum is 90 now. Replacing "a" gives 30 + 80 = 110, over 100, and letting "b" go brings it
  // to 80.
  cache.Put("b", 2, 30);
  // The earlier "a" goes as the one replaced; "b" then has to go for bytes.
  auto gone = cache.Put("a", 3, 80);
  ASSERT_EQ(gone.size(), 2u);
  EXPECT_EQ(gone[0].key, "a");
  EXPECT_EQ(gone[0].value, 1);
  EXPECT_EQ(gone[1].key, "b");
  EXPECT_EQ(cache.Count(), 1u);
  EXPECT_EQ(cache.Bytes(), 80u);
  EXPECT_EQ(*cache.Find("a"), 3);
}

TEST(BoundedCacheTest, SparedKeysAreSteppedOverAndTakingRemovesWhatItNames) {
  Cache cache({3, 1000});
  for (const char* key : {"a", "b", "c"}) cache.Put(key, 1, 1);
  // The predicate marks keys eviction must skip, so the next oldest goes although "a" is older.
  auto spareA = [](const std::string& key) { return key == "a"; };
  EXPECT_EQ(Keys(cache.Put("d", 1, 1, spareA)), std::vector<std::string>{"b"});
  EXPECT_EQ(Keys(cache.Put("e", 1, 1, spareA)), std::vector<std::string>{"c"});
  EXPECT_EQ(Order(cache), (std::vector<std::string>{"a", "d", "e"}));

  EXPECT_EQ(Keys(cache.TakeIf([](const std::string& key) { return key != "d"; })),
            (std::vector<std::string>{"a", "e"}));
  // TakeIf already removed "a", so taking it again yields an empty result.
  EXPECT_FALSE(cache.Take("a"));
  EXPECT_EQ(cache.Take("d")->key, "d");
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
  cache.Put("f", 1, 5);
  EXPECT_EQ(Keys(cache.TakeAll()), std::vector<std::string>{"f"});
  EXPECT_EQ(cache.Bytes(), 0u);
}

}  // namespace
