/*
 * Runs the content catalogue against text assets that the tests write themselves, and checks which
 * text form is read, what the result reports and which outcomes are kept for a later load. The
 * assets and the catalogue have to be written before LoadAsync is called, because the load finds
 * its texts through the gallery label. Failures are told apart by their status text and by the
 * number of warnings in the shared recording log.
 */
#include "gallery/ContentGalleryCatalog.h"

#include "gallery/GalleryContentTest.h"

namespace velmora::testing {
namespace {

class ContentGalleryCatalogTest : public GalleryContentTest {
 protected:
  // A content catalogue with the gallery's texts under the gallery label.
  void WriteTexts(const std::string& document, const std::string& lines, const std::string& title = "") {
    std::string entries;
    auto add = [&](std::string_view key, const std::string& file, const std::string& text) {
      // An empty text writes neither asset nor entry, so a test can leave a form out; a text of
      // blanks is still written.
      if (text.empty()) return;
      WriteAsset("gallery/" + file, text);
      entries += R"({"Address": ")" + std::string(key) + R"(", "Labels": ["gallery"], "Type": "text", "InternalId": "gallery/)" +
                 file + R"("},)";
    };
    add(ContentGalleryCatalog::kDocumentKey, "catalog.json", document);
    add(ContentGalleryCatalog::kLinesKey, "catalog.jsonl", lines);
    add(ContentGalleryCatalog::kTitleKey, "title.txt", title);
    // Without any text the gallery label must still exist in the catalogue, or the download would
    // fail first and hide the status for a missing catalogue.
    if (entries.empty()) entries = R"({"Address": "gallery/other", "Labels": ["gallery"], "Type": "text", "InternalId": "gallery/o.txt"},)";
    WriteAsset("gallery/o.txt", "x");
    // Each entry ends with a comma and there is at least one by now, so this removes just the last
    // comma, which JSON does not allow.
    entries.pop_back();
    WriteCatalog(R"({"Entries": [)" + entries + "]}");
  }
  GalleryCatalogResultPtr Load(ContentGalleryCatalog& catalog, std::shared_ptr<RecordingProgress> progress = nullptr) {
    return Await(catalog.LoadAsync({}, progress));
  }
  std::shared_ptr<ContentGalleryCatalog> catalog_ = std::make_shared<ContentGalleryCatalog>(log_);
};

TEST_F(ContentGalleryCatalogTest, TheDocumentFormIsReadFirstAndOrderedWithItsTitle) {
  // The entry with the blank image is dropped and index 1 moves ahead of index 2; index 9 of the
  // lines text would show up if that form were read as well.
  WriteTexts(R"({"entries": [{"index": 2, "image": "b.png"}, {"index": 1, "image": "a.png"}, {"index": 0, "image": " "}]})",
             R"({"index": 9, "image": "z.png"})", "  Sample atlas \n");
  auto progress = std::make_shared<RecordingProgress>();
  auto result = Load(*catalog_, progress);
  ASSERT_EQ(result->Entries().size(), 2u);
  EXPECT_EQ(result->Entries()[0].ImagePath, "a.png");
  EXPECT_EQ(result->Title(), "Sample atlas");
  EXPECT_EQ(result->StatusText(), "2 images");
  EXPECT_EQ(result->SourceName(), GalleryCatalogText::kContentSourceName);
  ASSERT_FALSE(progress->reports.empty());
  EXPECT_EQ(progress->reports.back().Fraction, 1.0f);
  // Every text operation was released again.
  EXPECT_EQ(engine::ContentSystem::LoadedAssetCount(), 0u);
}

TEST_F(ContentGalleryCatalogTest, ABlankDocumentFallsBackToTheLinesForm) {
  WriteTexts(" \n ", "{\"index\": 1, \"image\": \"a.png\"}\r\n\r\n{\"index\": 0, \"image\": \"b.png\"}\n");
  auto result = Load(*catalog_);
  ASSERT_EQ(result->Entries().size(), 2u);
  EXPECT_EQ(result->Entries()[0].ImagePath, "b.png");
  EXPECT_EQ(result->Title(), GalleryCatalogText::kDefaultTitle);
}

TEST_F(ContentGalleryCatalogTest, FailuresGiveTheirStatusAndAreKept) {
  struct Case {
    std::string document, lines, status;
  };
  // The rows are a document without the entries member, a broken second line, a document whose
  // root is an array, and no text. Only the two in the middle are parse failures and log a
  // warning.
  const Case cases[] = {
      {R"({"items": []})", "", std::string(GalleryCatalogText::kNoEntriesText)},
      {"", "{\"index\": 1, \"image\": \"a.png\"}\n{broken\n", std::string(GalleryCatalogText::kParseFailedText)},
      {"[1]", "", std::string(GalleryCatalogText::kParseFailedText)},
      {"", "", std::string(GalleryCatalogText::kCatalogMissingText)},
  };
  for (const auto& c : cases) {
    RestartEngine();
    WriteTexts(c.document, c.lines);
    // A catalogue keeps its result, so each row needs one of its own; the log is shared and its
    // warnings add up over the rows.
    auto catalog = std::make_shared<ContentGalleryCatalog>(log_);
    auto first = Load(*catalog);
    EXPECT_FALSE(first->HasEntries());
    EXPECT_EQ(first->StatusText(), c.status) << c.document << c.lines;
    auto progress = std::make_shared<RecordingProgress>();
    // This compares pointers: the second load hands out the very same result object.
    EXPECT_EQ(Load(*catalog, progress), first);
    // The kept result answers at once with one full report.
    ASSERT_EQ(progress->reports.size(), 1u);
    EXPECT_EQ(progress->reports[0], GalleryLoadProgress(1, 0, 0));
  }
  EXPECT_EQ(log_->Warnings().size(), 2u);  // the two parse failures
}

TEST_F(ContentGalleryCatalogTest, AFailedDownloadIsTriedAgainByTheNextLoad) {
  WriteCatalog(R"({"Entries": []})");  // no gallery label: the download fails
  auto first = Load(*catalog_);
  EXPECT_EQ(first->StatusText(), GalleryCatalogText::kDownloadFailedText);
  auto second = Load(*catalog_);
  // A new result object shows that the download was tried again, and the two warnings below stand
  // for the two attempts.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->StatusText(), GalleryCatalogText::kDownloadFailedText);
  EXPECT_EQ(log_->Warnings().size(), 2u);
}

TEST_F(ContentGalleryCatalogTest, ACancelledLoadKeepsNothing) {
  WriteTexts(R"({"entries": [{"index": 1, "image": "a.png"}]})", "");
  engine::CancellationTokenSource source;
  auto task = catalog_->LoadAsync(source.Token(), nullptr);
  source.Cancel();
  EXPECT_TRUE(Until([&] { return task.IsCompleted(); }));
  EXPECT_TRUE(task.IsCanceled());
  // The same catalogue loads normally afterwards, so the cancelled load was not stored as its
  // result.
  EXPECT_TRUE(Load(*catalog_)->HasEntries());
}

}  // namespace
}  // namespace velmora::testing
