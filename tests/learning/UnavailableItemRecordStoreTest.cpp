/*
 * Checks the record store that accepts nothing: submitting, changing and removing are refused,
 * each with a message, and the lists stay empty. The fake localization gives each key a different
 * short text, so the message shows which reason was chosen.
 */
#include "learning/UnavailableItemRecordStore.h"
#include "support/LearningTest.h"

namespace velmora::learning {
namespace {

TEST(UnavailableItemRecordStoreTest, RefusesEverythingWithTheFittingMessage) {
  auto localization = std::make_shared<testing::FakeLocalization>();
  localization->texts["en"] = {{"items.incomplete", "incomplete"},
                               {"items.unavailable", "unavailable"},
                               {"items.change_unavailable", "change unavailable"},
                               {"items.empty_text", "empty"}};
  UnavailableItemRecordStore store(localization);
  EXPECT_FALSE(store.IsEnabled());
  std::string message;
  const ItemRecordSubmission complete{"bone-1", "The skeleton", "", "text", "", "more"};
  // Even a complete submission is refused. Completeness is judged first, so this message appears
  // only when the fields pass, while the cases below get "incomplete".
  EXPECT_FALSE(store.TrySubmit(&complete, message));
  EXPECT_EQ(message, "unavailable");
  for (auto incomplete : {ItemRecordSubmission{" ", "", "", "text", "", "more"},
                          ItemRecordSubmission{"bone-1", "", "", " ", "", "more"},
                          ItemRecordSubmission{"bone-1", "", "", "text", "", ""}}) {
    EXPECT_FALSE(store.TrySubmit(&incomplete, message));
    EXPECT_EQ(message, "incomplete");
  }
  // A null submission is allowed and counts as incomplete.
  EXPECT_FALSE(store.TrySubmit(nullptr, message));
  EXPECT_EQ(message, "incomplete");
  // The new text is checked before availability: a blank one gives "empty", a filled one the
  // general refusal.
  EXPECT_FALSE(store.TryChange("r1", "  ", message));
  EXPECT_EQ(message, "empty");
  EXPECT_FALSE(store.TryChange("r1", "new", message));
  EXPECT_EQ(message, "change unavailable");
  EXPECT_FALSE(store.TryRemove("r1", message));
  EXPECT_EQ(message, "change unavailable");
  EXPECT_TRUE(store.GetRecords("bone-1", "").empty());
  EXPECT_TRUE(store.GetNames().empty());
}

}  // namespace
}  // namespace velmora::learning
