/*
 * Checks the pure text side of the gallery: parsing both catalogue forms, cleaning up and ordering
 * entries, building results, resolving file paths and deriving content keys and load orders. None
 * of it needs a running engine, so the tests use plain strings and literal lists. Parsing keeps
 * the written order and throws on broken input, while dropping and sorting entries is left to
 * CleanUp.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Json.h"
#include "gallery/GalleryCatalogResult.h"
#include "gallery/GalleryCatalogText.h"
#include "gallery/GalleryImageKeys.h"

namespace velmora {
namespace {

std::vector<int> Indices(const std::vector<GalleryEntry>& entries) {
  std::vector<int> out;
  for (const auto& entry : entries) out.push_back(entry.Index);
  return out;
}

// Captions tell entries with the same index apart, which a list of indices could not.
std::vector<std::string> Captions(const std::vector<GalleryEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& entry : entries) out.push_back(entry.Caption);
  return out;
}

TEST(GalleryCatalogTextTest, LinesSplitAtEveryLineBreakAndSkipBlankLines) {
  const std::string a = R"({"index": 2, "category": "muscles", "caption": "b", "image": "images/b.png"})";
  // This line leaves out the category, which must then read as empty; the other optional values
  // are present.
  const std::string b = R"({"index": 1, "caption": "a", "image": "images/a.png", "fraction": 0.5, "aux1": 7})";
  // The three texts cover CR LF, LF with a break at the end, and a mix with single CRs, leading
  // breaks and a line of spaces. Each holds the same two entries.
  for (const std::string& text : {a + "\r\n" + b, a + "\n" + b + "\n", "\n\n" + a + "\r\r\n  \n" + b + "\r"}) {
    auto entries = GalleryCatalogText::ParseLines(text);
    ASSERT_EQ(entries.size(), 2u) << text;
    EXPECT_EQ(entries[0].Category, "muscles");
    EXPECT_EQ(entries[1].Fraction, 0.5f);
    EXPECT_EQ(entries[1].AuxInt1, 7);
    EXPECT_EQ(entries[1].Category, "");
  }
  std::istringstream stream(a + "\r\n\n" + b + "\n");
  EXPECT_EQ(GalleryCatalogText::ParseLines(stream).size(), 2u);
}

TEST(GalleryCatalogTextTest, OneBrokenLineBreaksTheWholeLinesText) {
  // The second line breaks off after its image member. The good lines around it are not returned;
  // the parse throws for the text as a whole.
  const std::string text = R"({"index": 1, "image": "a.png"})" "\n" R"({"index": 2, "image": )" "\n"
                           R"({"index": 3, "image": "c.png"})";
  EXPECT_THROW(GalleryCatalogText::ParseLines(text), engine::json::JsonParseError);
  std::istringstream stream(text);
  EXPECT_THROW(GalleryCatalogText::ParseLines(stream), engine::json::JsonParseError);
  // This is valid JSON, but a line must hold an object, so it is refused with the same exception.
  EXPECT_THROW(GalleryCatalogText::ParseLines("[1, 2]"), engine::json::JsonParseError);
}

TEST(GalleryCatalogTextTest, DocumentFormReadsTheEntriesMemberOnly) {
  // The null element is skipped and the comment after the document is accepted. The indices stay
  // 4, 3 as written, because parsing does not sort.
  auto entries = GalleryCatalogText::ParseDocument(
      R"({"title": "x", "entries": [{"index": 4, "image": "d.png"}, null, {"index": 3, "image": "c.png"}]} // end)");
  EXPECT_EQ(Indices(entries), (std::vector<int>{4, 3}));
  // A missing or non-array member is a catalogue without entries, not an error.
  EXPECT_TRUE(GalleryCatalogText::ParseDocument(R"({"items": [{"index": 1, "image": "a.png"}]})").empty());
  EXPECT_TRUE(GalleryCatalogText::ParseDocument(R"({"entries": {"index": 1}})").empty());
  // The member name is compared exactly.
  EXPECT_TRUE(GalleryCatalogText::ParseDocument(R"({"Entries": [{"index": 1, "image": "a.png"}]})").empty());
  // In order: a root that is not an object, a second value after the document, an array that is
  // never closed, and a text where the index must be a number.
  for (std::string_view broken : {"[]", R"({"entries": []} {})", R"({"entries": [)", R"({"entries": [{"index": "x"}]})"}) {
    EXPECT_THROW(GalleryCatalogText::ParseDocument(broken), engine::json::JsonParseError) << broken;
  }
}

TEST(GalleryCatalogTextTest, CleanUpDropsBlankPathsAndOrdersStablyByIndex) {
  std::vector<GalleryEntry> entries = {
      {5, "", "five", "e.png"}, {1, "", "one-a", "a.png"}, {3, "", "blank", "  "},
      {1, "", "one-b", "b.png"}, {0, "", "empty", ""},     {1, "", "one-c", "c.png"}};
  // The blank and the empty path go. The three entries with index 1 keep their written order a, b,
  // c, which needs a stable sort, and index 5 comes last.
  GalleryCatalogText::CleanUp(entries);
  EXPECT_EQ(Captions(entries), (std::vector<std::string>{"one-a", "one-b", "one-c", "five"}));
}

TEST(GalleryCatalogTextTest, ResultsCarryTheStatusOfWhatWasRead) {
  auto parsed = GalleryCatalogText::Parsed("content", "", "  My title  ", {{0, "", "", "a.png"}, {1, "", "", "b.png"}});
  EXPECT_EQ(parsed->StatusText(), "2 images");
  EXPECT_TRUE(parsed->HasEntries());
  // An empty list is no failure to build a result; it only changes the status text.
  EXPECT_EQ(GalleryCatalogText::Parsed("content", "", "t", {})->StatusText(), GalleryCatalogText::kNoEntriesText);
  auto failed = GalleryCatalogText::Failed("content", GalleryCatalogText::kParseFailedText);
  EXPECT_EQ(failed->Title(), GalleryCatalogText::kDefaultTitle);
  EXPECT_FALSE(failed->HasEntries());
  EXPECT_EQ(GalleryCatalogText::TitleOrDefault("  Atlas \n"), "Atlas");
  EXPECT_EQ(GalleryCatalogText::TitleOrDefault(" \n"), GalleryCatalogText::kDefaultTitle);
}

TEST(GalleryCatalogTextTest, FilePathsStayInsideTheRootFolder) {
  GalleryCatalogResult result("folder", "/data/gallery", "t", {}, "");
  auto resolve = [&](std::string path) {
    GalleryEntry entry;
    entry.ImagePath = std::move(path);
    return result.ResolveFilePath(&entry);
  };
  EXPECT_EQ(resolve("images\\bone/1.png"), "/data/gallery/images/bone/1.png");
  // Two dots inside a file name are allowed; only a path segment made of just the two dots is
  // refused.
  EXPECT_EQ(resolve("a..b.png"), "/data/gallery/a..b.png");
  // The third and fourth climb out of the folder, one directly and one after first entering
  // images. Refused paths give an empty string, as do the blank path and a null entry.
  for (std::string outside : {"/etc/passwd", "\\etc\\passwd", "../secret.png", "images/../../x.png", "..\\x.png", " "}) {
    EXPECT_EQ(resolve(outside), "") << outside;
  }
  EXPECT_EQ(result.ResolveFilePath(nullptr), "");
}

TEST(GalleryImageKeysTest, KeysNormaliseThePathUnderTheirPrefixes) {
  // Backslashes become slashes and all leading ones are dropped, so the prefix is followed by
  // exactly one.
  EXPECT_EQ(GalleryImageKeys::FullImageKey("\\images\\bone\\1.png"), "gallery/full/images/bone/1.png");
  EXPECT_EQ(GalleryImageKeys::FullImageKey("//x.png"), "gallery/full/x.png");
  EXPECT_EQ(GalleryImageKeys::FullImageKey("  "), "");
  // Only a path that starts with the source folder loses it.
  EXPECT_EQ(GalleryImageKeys::PreviewImageKey("/images/bone/1.png"), "gallery/preview/bone/1.png");
  EXPECT_EQ(GalleryImageKeys::PreviewImageKey("other/images/1.png"), "gallery/preview/other/images/1.png");
  // The comparison is case-sensitive, so Images is not taken for the source folder and stays in
  // the key.
  EXPECT_EQ(GalleryImageKeys::PreviewImageKey("Images/1.png"), "gallery/preview/Images/1.png");
  // The cast chooses the overload that takes an entry pointer; a null entry gives an empty key.
  EXPECT_EQ(GalleryImageKeys::PreviewImageKey(static_cast<const GalleryEntry*>(nullptr)), "");
}

TEST(GalleryImageKeysTest, NeighbourAndDistanceOrders) {
  // Around 1 within a radius of 3, distance 1 gives 2 and 0, distance 2 gives 3 because -1 is out
  // of range, and distance 3 gives 4. The centre is not in the list.
  EXPECT_EQ(GalleryImageKeys::NeighbourIndices(10, 1, 3), (std::vector<int>{2, 0, 3, 4}));
  // At the right end only the left side remains, still nearest first.
  EXPECT_EQ(GalleryImageKeys::NeighbourIndices(10, 9, 2), (std::vector<int>{8, 7}));
  EXPECT_TRUE(GalleryImageKeys::NeighbourIndices(10, 4, -1).empty());
  // This order includes the centre and covers the whole list: 3, then 4 and 2, then 1 and 0, since
  // nothing is left on the right.
  EXPECT_EQ(GalleryImageKeys::IndicesByDistance(5, 3), (std::vector<int>{3, 4, 2, 1, 0}));
  EXPECT_EQ(GalleryImageKeys::IndicesByDistance(4, 0), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(GalleryImageKeys::IndicesByDistance(1, 0), (std::vector<int>{0}));
}

}  // namespace
}  // namespace velmora
