/*
 * Checks the shipped Russian and English lessons against the catalogue's validation and against
 * each other. Both tests read the two assets through Lessons and compare them entry by entry, so
 * the order in the files matters as well as the content. The first looks at ids, content ids and
 * the formatting the bodies produce, the second at the link targets.
 */
#include "learning/CatalogFile.h"
#include "learning/ContentCatalog.h"
#include "learning/MarkdownRichTextConverter.h"
#include "support/LearningTest.h"

namespace velmora::learning {
namespace {

using testing::LearningTest;

// The lessons shipped for the sample model (what they name in the model:
// BuiltInContentTest).
class BuiltInLessonsTest : public LearningTest {
 protected:
  // A missing asset is reported with its path and gives an empty file, because ASSERT cannot be
  // used in a function that returns a value.
  static CatalogFile Lessons(std::string_view path) {
    auto asset = engine::Resources::LoadText(path);
    EXPECT_TRUE(asset) << path;
    return asset ? engine::json::Deserialize<CatalogFile>(asset->Text()) : CatalogFile{};
  }
};

TEST_F(BuiltInLessonsTest, BothLanguagesShipTheSameValidLessonsUsingEveryRule) {
  const auto russian = Lessons(ContentCatalog::kDefaultAssetPath);
  const auto english = Lessons(ContentCatalog::kEnglishAssetPath);
  // Validation takes a whole document, so the entries are wrapped in one whose language matches
  // the language asked for.
  CatalogDocument ru{"v", {}, "ru", {}, russian.Entries, {}};
  CatalogDocument en{"v", {}, "en", {}, english.Entries, {}};
  EXPECT_TRUE(ContentCatalog::ValidateCatalog(&ru, "ru"));
  EXPECT_TRUE(ContentCatalog::ValidateCatalog(&en, "en"));
  // Stops the test on a mismatch, because the loop below indexes the English entries with a
  // counter that also runs over the Russian ones.
  ASSERT_EQ(russian.Entries.size(), english.Entries.size());
  EXPECT_LE(russian.Entries.size(), ContentCatalog::kBuiltInEntryLimit);
  MarkdownRichTextConverter markdown;
  for (const auto* lessons : {&russian, &english}) {
    // The rich text of one language is joined, so each tag has to occur in some lesson, not in
    // every lesson.
    std::string all;
    for (std::size_t i = 0; i < lessons->Entries.size(); ++i) {
      EXPECT_EQ(lessons->Entries[i].Id, english.Entries[i].Id);
      EXPECT_EQ(lessons->Entries[i].ContentIds, english.Entries[i].ContentIds);
      all += markdown.ToRichText(lessons->Entries[i].Body);
    }
    for (auto tag : {MarkdownRichTextConverter::kHeadingTag, MarkdownRichTextConverter::kHeading2Tag,
                     MarkdownRichTextConverter::kHeading3Tag, MarkdownRichTextConverter::kBullet,
                     MarkdownRichTextConverter::kQuoteOpen, std::string_view("<b>"), std::string_view("<i>"),
                     std::string_view("<u>"), std::string_view("<s>"), std::string_view("<link=")}) {
      EXPECT_NE(all.find(tag), std::string::npos) << tag;
    }
  }
}

// The narration of a lesson gets one cue time per link only when both
// languages link the same structures in the same order in the narrated text
// (the build lays both clips out on one timeline then).
TEST_F(BuiltInLessonsTest, BothLanguagesLinkTheSameStructuresInTheSameOrder) {
  const auto russian = Lessons(ContentCatalog::kDefaultAssetPath);
  const auto english = Lessons(ContentCatalog::kEnglishAssetPath);
  ASSERT_EQ(russian.Entries.size(), english.Entries.size());
  auto targets = [](const CatalogEntry& entry) {
    std::vector<std::string> names;
    // Links after the narrated part are cut off and do not count. The offsets FindLinks returns
    // refer to this cut view, so the names are taken from it too.
    const auto narrated = std::string_view(entry.Body).substr(0, MarkdownRichTextConverter::FindBodyEnd(entry.Body));
    for (const auto& link : MarkdownRichTextConverter::FindLinks(narrated)) {
      names.emplace_back(narrated.substr(link.targetStart, link.targetEnd - link.targetStart));
    }
    return names;
  };
  for (std::size_t i = 0; i < russian.Entries.size(); ++i) {
    const auto ru = targets(russian.Entries[i]);
    EXPECT_FALSE(ru.empty()) << russian.Entries[i].Id;
    EXPECT_EQ(ru, targets(english.Entries[i])) << russian.Entries[i].Id;
  }
}

}  // namespace
}  // namespace velmora::learning
