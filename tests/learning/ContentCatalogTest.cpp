/*
 * Drives a ContentCatalog with a scripted remote source and checks which catalogue it shows: the
 * built-in, the cached or the remote one. A test typically calls Create, starts LoadCatalogAsync
 * and then settles that request by its number in source_->calls, so the test decides when answers
 * arrive and in which order. The fixture counts change events, records log lines and reads or
 * plants the cache file. Source, settings, localization and log are shared by all catalogues a
 * test creates, so call numbers and log lines run on from one to the next. The last tests call the
 * static validation and name formatting without a fixture.
 */
#include <algorithm>
#include <climits>
#include <filesystem>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Text.h"
#include "learning/CatalogCacheFile.h"
#include "learning/CatalogFile.h"
#include "learning/ContentCatalog.h"
#include "learning/SectionTable.h"
#include "learning/StructureInfoTable.h"
#include "support/LearningTest.h"
#include "support/ScriptedContentSource.h"

namespace velmora::learning {
namespace {

using testing::FakeLocalization;
using testing::LearningTest;
using testing::RecordingLog;
using testing::ScriptedContentSource;

// Builds an entry that passes validation for both languages unless a test changes it: the title
// and the link text are Latin. Without a section the catalogue has to find one itself, so
// "organ-2" lands in "organ" and an id that names no section lands in "bone".
CatalogEntry Entry(std::string id, std::string title = "Title", std::optional<std::string> section = {}) {
  CatalogEntry entry;
  entry.Id = std::move(id);
  entry.Title = std::move(title);
  entry.SectionId = std::move(section);
  entry.Body = "Text of [the heart](Heart).";
  return entry;
}

// A document that states no language is accepted for whichever language was asked for. Stating one
// makes validation compare it with the request.
CatalogDocument Document(std::string version, std::vector<CatalogEntry> entries,
                         std::optional<std::string> language = {}) {
  CatalogDocument document;
  document.Version = std::move(version);
  document.Language = std::move(language);
  document.Entries = std::move(entries);
  return document;
}

// Keeps the catalogue's own order, so a comparison with a list checks the sorting as well as the
// contents.
std::vector<std::string> EntryIds(IEntryCatalog& catalog) {
  std::vector<std::string> ids;
  for (const auto& entry : catalog.Entries()) ids.push_back(entry->Id);
  return ids;
}

std::vector<std::string> SectionIds(IContentCatalog& catalog) {
  std::vector<std::string> ids;
  for (const auto& section : catalog.Sections()) ids.push_back(section.Id());
  return ids;
}

class ContentCatalogTest : public LearningTest {
 protected:
  // The member initialisers have already run here, so localization_ exists. A test that wants
  // another language sets the code before it calls Create.
  ContentCatalogTest() { localization_->code = "ru"; }

  // Builds a catalogue over the shared fakes and starts counting its changes from zero. Anything
  // raised inside the constructor goes uncounted, because the subscription comes after it. Since
  // source_ is shared, the first request of a second catalogue does not start again at calls[0].
  std::shared_ptr<ContentCatalog> Create() {
    auto catalog = std::make_shared<ContentCatalog>(source_, settings_, localization_, log_,
                                                    std::make_shared<StructureInfoTable>(log_, nullptr));
    changes_ = 0;
    subscription_ = catalog->CatalogChanged().Subscribe([this] { ++changes_; });
    return catalog;
  }
  // Asks the production code for the path, so the tests don't depend on where the cache lies or
  // how its file is named.
  std::filesystem::path CachePath(std::string_view language = "ru") {
    return CatalogCacheFile::GetCatalogCacheFilePath(language);
  }
  // ASSERT_TRUE needs a void function and on failure leaves just this helper; the calling test
  // runs on with the failure recorded.
  void WriteCache(std::string_view content, std::string_view language = "ru") {
    ASSERT_TRUE(engine::files::WriteAtomically(CachePath(language), content));
  }
  // A missing or unreadable file gives an empty string, so a test that needs the file to exist has
  // to check for that itself.
  std::string ReadCache(std::string_view language = "ru") {
    return engine::files::ReadAllText(CachePath(language)).value_or("");
  }

  std::shared_ptr<ScriptedContentSource> source_ = std::make_shared<ScriptedContentSource>();
  std::shared_ptr<ISettingsService> settings_ = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  std::shared_ptr<FakeLocalization> localization_ = std::make_shared<FakeLocalization>();
  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  // Change events of the latest catalogue since Create returned it.
  int changes_ = 0;
  // Being the last member, it is destroyed first, while the counter its callback increments still
  // exists.
  engine::EventSubscription subscription_;
};

TEST_F(ContentCatalogTest, LoadsTheCacheElseTheBuiltInCatalogueThenTheRemoteOne) {
  auto catalog = Create();
  EXPECT_FALSE(catalog->IsRemoteContent());
  EXPECT_EQ(catalog->CatalogVersion(), ContentCatalog::kBuiltInVersion);
  ASSERT_FALSE(catalog->Entries().empty());
  // The lookup ignores case: the entry's id is "bone-1".
  EXPECT_EQ(catalog->GetEntry("BONE-1")->Title, "Скелет");

  // The request reaches the source before LoadCatalogAsync returns, so it can be inspected at
  // once. The built-in entries stay on show and no change is raised until the answer comes.
  auto load = catalog->LoadCatalogAsync({});
  ASSERT_EQ(source_->calls.size(), 1u);
  EXPECT_EQ(source_->calls[0].language, "ru");
  EXPECT_EQ(source_->calls[0].kind, ContentCatalog::kCatalogKind);
  EXPECT_EQ(changes_, 0);
  // The stated language " RU " matches "ru" after trimming and ignoring case. The entries arrive
  // with the organ first but are listed with the bone first, because sections go in table order.
  source_->Answer(0, Document("v1", {Entry("organ-2", "Сердце"), Entry("bone-1")}, " RU "));
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_EQ(changes_, 1);
  EXPECT_TRUE(catalog->IsRemoteContent());
  EXPECT_EQ(catalog->CatalogVersion(), "v1");
  EXPECT_EQ(EntryIds(*catalog), (std::vector<std::string>{"bone-1", "organ-2"}));
  EXPECT_NE(ReadCache().find("\"v1\""), std::string::npos);

  // The next start reads the cache; the same document again changes nothing.
  catalog->Dispose();
  // Create sets the counter back to zero, so the checks below count just what this second
  // catalogue raises. Its content comes from the cache file that the first one wrote.
  catalog = Create();
  EXPECT_TRUE(catalog->IsRemoteContent());
  EXPECT_EQ(catalog->CatalogVersion(), "v1");
  catalog->LoadCatalogAsync({}).Forget();
  // Request number 1, because the first catalogue used number 0. The answer equals what the cache
  // already supplied, so no change is raised.
  source_->Answer(1, Document("v1", {Entry("organ-2", "Сердце"), Entry("bone-1")}, " RU "));
  EXPECT_EQ(changes_, 0);
  catalog->LoadCatalogAsync({}).Forget();
  // A new document replaces the old one as a whole. Nothing is merged, so bone-1 is gone
  // afterwards, even though the built-in catalogue has an entry of that id.
  source_->Answer(2, Document("v2", {Entry("skin-1")}));
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(EntryIds(*catalog), std::vector<std::string>{"skin-1"});
  EXPECT_EQ(catalog->GetEntry("bone-1"), nullptr);
}

TEST_F(ContentCatalogTest, RemoteFailuresKeepTheCatalogueAndTheCache) {
  auto catalog = Create();
  const auto before = EntryIds(*catalog);
  // The answer function gets the number of the request it has to settle.
  struct Case {
    std::string name;
    std::function<void(std::size_t)> answer;
  };
  const std::vector<Case> cases = {
      {"http error", [&](std::size_t i) { source_->Fail(i, 503, "unavailable"); }},
      {"other language", [&](std::size_t i) { source_->Answer(i, Document("x", {Entry("bone-1")}, "en")); }},
      {"no usable entry",
       [&](std::size_t i) {
         // One entry is disabled and the other has a blank id, which leaves no entry to show. Such
         // a document is refused instead of emptying the catalogue.
         auto disabled = Entry("bone-1");
         disabled.Enabled = false;
         source_->Answer(i, Document("x", {disabled, Entry("  ")}));
       }},
      {"exception",
       [&](std::size_t i) {
         // Here the task itself ends with an exception, unlike the HTTP failure, which arrives as
         // an answer with a status.
         source_->calls[i].answer->TrySetException(std::make_exception_ptr(std::runtime_error("token refused")));
       }},
  };
  // Each round makes exactly one request, so i is both the case and the request number. The load
  // has to complete without a fault, as the failure is handled inside the catalogue. Warnings add
  // up over the rounds: after the third case, i is 2 and three warnings are expected.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto load = catalog->LoadCatalogAsync({});
    cases[i].answer(i);
    EXPECT_TRUE(load.IsCompleted() && !load.IsFaulted()) << cases[i].name;
    EXPECT_EQ(EntryIds(*catalog), before) << cases[i].name;
    EXPECT_EQ(log_->Warnings().size(), i + 1) << cases[i].name;
  }
  EXPECT_EQ(changes_, 0);
  EXPECT_FALSE(catalog->IsRemoteContent());
  EXPECT_FALSE(std::filesystem::exists(CachePath()));
}

TEST_F(ContentCatalogTest, ALanguageChangeShowsItsCatalogueAndDropsTheOldAnswer) {
  auto catalog = Create();
  catalog->LoadCatalogAsync({}).Forget();
  // The catalogue reacts to the language event by itself: it shows the built-in English entries at
  // once, cancels the Russian request and sends a new one. That gives one change and a second
  // call, though the test started just one load.
  localization_->SetLanguage("en");
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(catalog->GetEntry("bone-1")->Title, "The skeleton");
  EXPECT_TRUE(source_->calls[0].token.IsCancellationRequested());
  ASSERT_EQ(source_->calls.size(), 2u);
  EXPECT_EQ(source_->calls[1].language, "en");

  // The cancelled request can still be answered. Its document must neither replace the English
  // entries nor be written to the Russian cache.
  source_->Answer(0, Document("ru-late", {Entry("bone-1", "Скелет")}));
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(catalog->GetEntry("bone-1")->Title, "The skeleton");
  EXPECT_FALSE(std::filesystem::exists(CachePath("ru")));

  // The second change is the remote English document, which is stored under its own language's
  // path.
  source_->Answer(1, Document("en-1", {Entry("bone-1", "Skeleton")}, "en"));
  EXPECT_EQ(changes_, 2);
  EXPECT_EQ(catalog->CatalogVersion(), "en-1");
  EXPECT_TRUE(std::filesystem::exists(CachePath("en")));
}

TEST_F(ContentCatalogTest, ANewerLoadCancelsTheRunningOne) {
  auto catalog = Create();
  auto first = catalog->LoadCatalogAsync({});
  auto second = catalog->LoadCatalogAsync({});
  EXPECT_TRUE(source_->calls[0].token.IsCancellationRequested());
  EXPECT_FALSE(source_->calls[1].token.IsCancellationRequested());
  // The answers come in reverse order. The older one arrives last and must not overwrite "second",
  // which is why a single change is counted. Both tasks still complete, so nobody waits forever on
  // a replaced load.
  source_->Answer(1, Document("second", {Entry("bone-1")}));
  source_->Answer(0, Document("first", {Entry("bone-2")}));
  EXPECT_TRUE(first.IsCompleted() && second.IsCompleted());
  EXPECT_EQ(catalog->CatalogVersion(), "second");
  EXPECT_EQ(changes_, 1);
  // A caller's own token cancels too.
  engine::CancellationTokenSource caller;
  auto third = catalog->LoadCatalogAsync(caller.Token());
  // The cancel comes before the answer, so "third" is dropped. No warning has been logged by any
  // of the three loads, because a cancellation does not count as a failure.
  caller.Cancel();
  source_->Answer(2, Document("third", {Entry("bone-3")}));
  EXPECT_EQ(catalog->CatalogVersion(), "second");
  EXPECT_TRUE(log_->Warnings().empty());
}

TEST_F(ContentCatalogTest, ABlankLanguageFallsBackToTheSettingsThenToRussian) {
  // A single space counts as no language, so the choice passes to the settings. Their " EN " is
  // trimmed and matched ignoring case.
  localization_->code = " ";
  settings_->SetLanguageCode(" EN ");
  EXPECT_EQ(Create()->GetEntry("bone-1")->Title, "The skeleton");
  // Now neither source names a language, and Russian is what remains.
  settings_->SetLanguageCode("");
  EXPECT_EQ(Create()->GetEntry("bone-1")->Title, "Скелет");
}

TEST_F(ContentCatalogTest, ACorruptCacheIsLoggedAndKeptAnInvalidOneDeleted) {
  // A well-formed cache document, half of which serves as the truncated case below.
  const std::string valid = engine::json::Serialize(Document("cached", {Entry("bone-1", "Кэш")}));
  struct Case {
    std::string name;
    std::string content;
    bool kept;
  };
  // The split is between text that cannot be read as a catalogue and a document that reads well
  // but cannot be used. The first kind stays on disk, the second is deleted: an empty entry list,
  // or English content at the Russian path.
  const std::vector<Case> cases = {
      {"truncated", valid.substr(0, valid.size() / 2), true},
      {"wrong shape", R"({"Entries": {"Id": "bone-1"}})", true},
      {"no entries", R"({"Version": "v", "Entries": []})", false},
      {"other language", engine::json::Serialize(Document("v", {Entry("bone-1")}, "en")), false},
  };
  for (const auto& c : cases) {
    // Has to come before Create, which reads the cache. It also replaces the file that a case with
    // kept set left behind, and clearing the log makes the count below belong to this case alone.
    WriteCache(c.content);
    log_->lines.clear();
    auto catalog = Create();
    EXPECT_FALSE(catalog->IsRemoteContent()) << c.name;
    EXPECT_EQ(catalog->GetEntry("bone-1")->Title, "Скелет") << c.name;
    EXPECT_EQ(log_->Warnings().size(), 1u) << c.name;
    EXPECT_EQ(std::filesystem::exists(CachePath()), c.kept) << c.name;
  }
}

TEST_F(ContentCatalogTest, AnInterruptedWriteLeavesTheCacheReadable) {
  WriteCache(engine::json::Serialize(Document("cached", {Entry("bone-1", "Кэш")})));
  // What a write stopped half-way leaves behind.
  const auto leftover = std::filesystem::path(CachePath().string() + ".Xq3k9Z.tmp");
  // The leftover itself holds JSON cut in the middle of a string. Creating a catalogue has to read
  // the real cache file and pass this one by.
  ASSERT_TRUE(engine::files::WriteAtomically(leftover, "{\"Version\": \"ha"));
  auto catalog = Create();
  EXPECT_EQ(catalog->CatalogVersion(), "cached");
  catalog->LoadCatalogAsync({}).Forget();
  source_->Answer(0, Document("fresh", {Entry("bone-1", "Новый")}));
  EXPECT_EQ(engine::json::Deserialize<CatalogDocument>(ReadCache()).Version, "fresh");
  std::vector<std::filesystem::path> files;
  for (const auto& file : std::filesystem::directory_iterator(CachePath().parent_path())) files.push_back(file.path());
  // A directory iterator gives no fixed order, so the paths are sorted. The cache path comes first
  // because the leftover's name is that same name with more text after it.
  std::sort(files.begin(), files.end());
  // The fresh write left nothing of its own beside the cache.
  EXPECT_EQ(files, (std::vector<std::filesystem::path>{CachePath(), leftover}));
}

TEST_F(ContentCatalogTest, TheCacheFileHoldsTheDocumentAsItCame) {
  // The fields are given values so that one lost on the way through the file would show when the
  // two serialised texts are compared.
  CatalogDocument document = Document("v7", {}, "ru");
  document.Info = "carried";
  // The values are id, title, subtitle, order and visibility. This section is hidden on purpose:
  // the cache has to carry it along, although the catalogue would not list it.
  document.Sections = {CatalogSection{"organ", "Органы", "Сердце и лёгкие", 2, false}};
  CatalogEntry entry = Entry("organ-2", "Сердце", "organ");
  entry.Index = -1;
  entry.Order = 4;
  entry.Enabled = true;
  entry.LinkRevision = "r3";
  entry.Extra1 = "e1";
  entry.ContentIds = {"organ_trunk"};
  entry.ExtraItems = {"Heart"};
  entry.Subtitle = "Насос";
  entry.LinkUrl = "https://example.invalid/a";
  entry.LinkName = "name";
  entry.AltLinkUrl = "https://example.invalid/b";
  entry.LinkPath = "/lessons/2";
  entry.Extra2 = "e2";
  entry.Extra3 = "e3";
  document.Entries = {entry};
  StructureViewItem heart;
  heart.Name = "Heart";
  heart.LandscapeView = CameraView{{1, 2, 3}, {0, 0, 0, 1}};
  document.StructureInfo = StructureInfoDocument{{heart}, {}};
  RecordingLog log;
  // Both spellings of the language lead to the same file, so the second call replaces the first
  // one's output with equal content.
  CatalogCacheFile::WriteCacheFile(document, " RU ", log);
  CatalogCacheFile::WriteCacheFile(document, "ru", log);
  const std::string stored = ReadCache();
  ASSERT_FALSE(stored.empty());
  // The JSON begins at the very first byte, with no byte order mark or white space before it.
  EXPECT_EQ(stored.front(), '{');
  // The stored text is parsed and serialised again before comparing, so the check is on the fields
  // and not on the layout of the file.
  EXPECT_EQ(engine::json::Serialize(engine::json::Deserialize<CatalogDocument>(stored)),
            engine::json::Serialize(document));
  EXPECT_TRUE(log.lines.empty());

  // Language codes are trimmed and matched ignoring case to find the file, and a blank code means
  // Russian.
  for (const auto* language : {" RU ", "", "  ", "Ru"}) EXPECT_EQ(CachePath(language), CachePath("ru")) << language;
  EXPECT_NE(CachePath("EN"), CachePath("ru"));
  EXPECT_EQ(CachePath(" EN"), CachePath("en"));
}

TEST_F(ContentCatalogTest, AFailedCacheWriteIsOnlyAWarning) {
  // A file where the cache folder should be.
  ASSERT_TRUE(engine::files::WriteAtomically(CachePath().parent_path(), "in the way"));
  RecordingLog log;
  // With a file in the folder's place the write cannot succeed. The call returns normally all the
  // same, and the failure shows up as one warning.
  CatalogCacheFile::WriteCacheFile(Document("v", {Entry("bone-1")}), "ru", log);
  EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST_F(ContentCatalogTest, TheBuiltInCatalogueIsCutToTenEntries) {
  CatalogFile file;
  // Eleven entries, one more than fit. The cut goes by the order in the file: x10 stays and x11
  // goes. Cutting after a sort by id would keep x11, since as text it comes before x2.
  for (int i = 1; i <= 11; ++i) file.Entries.push_back(Entry("bone-x" + std::to_string(i), "T", "bone"));
  WriteAsset("learning/catalog.json", engine::json::Serialize(file));
  auto catalog = Create();
  ASSERT_EQ(catalog->Entries().size(), 10u);
  EXPECT_NE(catalog->GetEntry("bone-x10"), nullptr);
  EXPECT_EQ(catalog->GetEntry("bone-x11"), nullptr);
  EXPECT_EQ(catalog->CatalogVersion(), ContentCatalog::kBuiltInVersion);
  // The built-in sections, of which the entries use one.
  EXPECT_EQ(SectionIds(*catalog), std::vector<std::string>{"bone"});
}

TEST_F(ContentCatalogTest, AMissingOrMalformedBuiltInCatalogueGivesTheEmptyOne) {
  // With just this other asset written, the built-in catalogue is not found, though tests that
  // write no asset do find one.
  WriteAsset("learning/other.json", "{}");
  auto missing = Create();
  EXPECT_TRUE(missing->Entries().empty());
  EXPECT_EQ(missing->CatalogVersion(), ContentCatalog::kEmptyLabel);
  // The empty catalogue still answers with a section, the first of the table, so callers get
  // something to show for an unknown id.
  EXPECT_EQ(missing->GetSection("anything"), SectionTable::AllSections()[0]);
  WriteAsset("learning/catalog.json", R"({"Entries": [{"Id": "bone-1", "Title": "Cut off)");
  auto malformed = Create();
  EXPECT_TRUE(malformed->Entries().empty());
  // The log is shared, so this is the sum over both catalogues, the missing file and the malformed
  // one.
  EXPECT_EQ(log_->Errors().size(), 2u);
}

TEST_F(ContentCatalogTest, EntriesAreKeptOncePerIdAndOrderedWithTheirNumbers) {
  auto catalog = Create();
  // The title carries the index, which tells entries with nearly equal ids apart when a check
  // fails.
  auto ordered = [](std::string id, int index, std::optional<int> order) {
    auto entry = Entry(std::move(id), "T " + std::to_string(index), "bone");
    entry.Index = index;
    entry.Order = order;
    return entry;
  };
  catalog->LoadCatalogAsync({}).Forget();
  // The last two repeat earlier ids once trimmed and compared ignoring case. The first of each id
  // wins, although the repeats have the lower index 1 and would otherwise move to the front.
  source_->Answer(0, Document("v", {
                                      ordered("unnumbered", -1, std::nullopt),
                                      ordered("third", 3, 0),
                                      ordered("first", 0, std::nullopt),
                                      ordered("second", 9, 2),
                                      ordered(" SECOND ", 1, std::nullopt),
                                      ordered("Third", 1, std::nullopt),
                                  }));
  // The keys are 0 for "first", 2 for "second", whose order goes before its index 9, and 3 for
  // "third". The entry without a number sorts after them and so is labelled by its place, 4.
  EXPECT_EQ(EntryIds(*catalog), (std::vector<std::string>{"first", "second", "third", "unnumbered"}));
  std::vector<std::string> labels;
  for (const auto& row : catalog->GetSectionEntries("BONE")) labels.push_back(row.Label());
  // The sort key is the number: index 0 without an order has none, an order
  // of 0 falls back to the index, and an entry without either takes its
  // place in the section.
  EXPECT_EQ(labels, (std::vector<std::string>{"", "Урок 2", "Урок 3", "Урок 4"}));
}

TEST_F(ContentCatalogTest, EqualSortKeysOrderByIdIgnoringCaseAndEveryEntryIsFoundWithItsSection) {
  // Plain ASCII ids, others, and pairs of both: '_' sorts after the letters
  // when compared ignoring case ("BAX" < "B_X"), unlike in lower case.
  // Ids longer than 16 bytes that share their first 16 are told apart by the rest.
  const std::vector<std::string> ids = {"b_x", "bax", "B", "a", "Äb", "äa", "Z", "_", "A-1", "a_1", "ab",
                                        "long-prefix-abcd-2", "LONG-PREFIX-ABCD-10", "long-prefix-abcd-1"};
  std::vector<CatalogEntry> entries;
  // The size is read before the entry is added, so entries at even positions go to "bone" and
  // those at odd positions to "organ".
  for (const auto& id : ids) entries.push_back(Entry(id, "T", entries.size() % 2 == 0 ? "bone" : "organ"));
  std::vector<std::string> expected[2];
  for (std::size_t i = 0; i < ids.size(); ++i) expected[i % 2].push_back(ids[i]);
  // No two ids are equal ignoring case, so the order is the ids' alone.
  for (auto& list : expected) {
    std::sort(list.begin(), list.end(),
              [](const std::string& a, const std::string& b) { return engine::text::CompareIgnoreCase(a, b) < 0; });
  }
  auto catalog = Create();
  catalog->LoadCatalogAsync({}).Forget();
  source_->Answer(0, Document("v", entries));
  // "bone" comes before "organ" in the table, so the whole list is the sorted bone ids followed by
  // the sorted organ ids.
  std::vector<std::string> all = expected[0];
  all.insert(all.end(), expected[1].begin(), expected[1].end());
  EXPECT_EQ(EntryIds(*catalog), all);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Looking up by the upper-case form checks that the index of ids ignores case just as the sort
    // does, and that it still returns the id as it was written.
    const std::string upper = engine::text::ToUpper(ids[i]);
    ASSERT_NE(catalog->GetEntry(upper), nullptr) << upper;
    EXPECT_EQ(catalog->GetEntry(upper)->Id, ids[i]);
    std::string section;
    EXPECT_TRUE(catalog->TryGetSectionIdOfEntry(upper, section)) << upper;
    EXPECT_EQ(section, i % 2 == 0 ? "bone" : "organ") << upper;
  }
}

TEST_F(ContentCatalogTest, AnIdIsKeptOnceWhateverWhiteSpaceAndCaseItComesWith) {
  // The first of each trimmed id, ignoring case, whether it or a later one
  // has white space around it.
  auto catalog = Create();
  catalog->LoadCatalogAsync({}).Forget();
  std::vector<CatalogEntry> entries;
  for (const auto* id : {" pad", "PAD", "x ", " X", "y", "Y ", "y", "\tz\t", "Z"}) entries.push_back(Entry(id));
  source_->Answer(0, Document("v", entries));
  // Nine ids leave four: " pad", "x ", "y" and "\tz\t" are each the first of their kind. They are
  // sorted untrimmed, so the tab comes before the space and both before the letters.
  EXPECT_EQ(EntryIds(*catalog), (std::vector<std::string>{"\tz\t", " pad", "x ", "y"}));
  // Found by the id as it is, ignoring case only.
  ASSERT_NE(catalog->GetEntry(" PAD"), nullptr);
  EXPECT_EQ(catalog->GetEntry(" PAD")->Id, " pad");
  EXPECT_EQ(catalog->GetEntry("pad"), nullptr);
  EXPECT_EQ(catalog->GetEntry("Y")->Id, "y");
}

TEST_F(ContentCatalogTest, NumberLabelsUseTheLocalizedFormatUnlessItIsMalformed) {
  localization_->code = "en";
  auto catalog = Create();
  EXPECT_EQ(catalog->FormatEntryNumber(3, 1), "Lesson 3") << "the sort key, not the position";
  EXPECT_EQ(catalog->FormatEntryNumber(INT_MAX, 5), "Lesson 5") << "no sort key: the position";
  // A key of zero or below gives no label at all; the position passed beside it is not used as a
  // substitute.
  EXPECT_EQ(catalog->FormatEntryNumber(0, 1), "");
  EXPECT_EQ(catalog->FormatEntryNumber(-4, 1), "");
  // The text changes after the catalogue was created and still takes effect, so the format is
  // looked up when a label is made. Doubled braces stand for single ones, which turns {{x}} into
  // {x}.
  localization_->texts["en"][std::string(ContentCatalog::kNumberFormatKey)] = "No. {0} {{x}}";
  EXPECT_EQ(catalog->FormatEntryNumber(3, 1), "No. 3 {x}");
  // There is one argument, number 0, so a format asking for {1} cannot be filled. The built-in
  // wording is used instead of an error or a half-filled label.
  localization_->texts["en"][std::string(ContentCatalog::kNumberFormatKey)] = "No. {1}";
  EXPECT_EQ(catalog->FormatEntryNumber(3, 1), "Lesson 3");
}

// The built-in catalogue names five of the table's six sections and the
// quiz section: numbered 1 to 6 in the interface language, the quiz section
// after every table section.
TEST_F(ContentCatalogTest, TheBuiltInCatalogueNumbersItsSectionsByPlaceWithTheQuizzesLast) {
  auto catalog = Create();
  ASSERT_EQ(SectionIds(*catalog), (std::vector<std::string>{"bone", "ligament", "organ", "muscle", "skin", "quiz"}));
  std::vector<std::string> labels;
  // The number is the place in this list and not the place in the table. The quiz section
  // therefore reads 6, although six table sections sort before it.
  for (const auto& section : catalog->Sections()) labels.push_back(section.Label());
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Раздел 1", "Раздел 2", "Раздел 3", "Раздел 4", "Раздел 5", "Раздел 6"}));
}

// A catalogue with some of the built-in sections (none of the fifth) and
// the quiz section: the list reads 1, 2, 3, entries are numbered by their
// sort keys (a lone lesson of index 2 is lesson 2), quizzes are numbered as
// quizzes, and only the built-in sections take the built-in titles.
TEST_F(ContentCatalogTest, SectionsAreNumberedByPlaceEntriesByTheirSortKeysAndQuizzesAsQuizzes) {
  localization_->code = "en";
  auto catalog = Create();
  catalog->LoadCatalogAsync({}).Forget();
  auto indexed = [](CatalogEntry entry, int index) {
    entry.Index = index;
    return entry;
  };
  // The first three entries name no section and get it from the start of their ids. "quiz" and
  // "Quiz" are the same section, so both quizzes end up in one list.
  source_->Answer(0, Document("v", {indexed(Entry("bone-1"), 1), indexed(Entry("ligament-2", "Knee"), 2),
                                    indexed(Entry("skin-1"), 1), indexed(Entry("quiz-bones", "Quiz: bones", "quiz"), 1),
                                    indexed(Entry("quiz-organs", "Q", "Quiz"), 2)}));
  ASSERT_EQ(SectionIds(*catalog), (std::vector<std::string>{"bone", "ligament", "skin", "quiz"}));
  std::vector<std::string> labels;
  for (const auto& section : catalog->Sections()) labels.push_back(section.Label());
  // "skin" reads 3 because two sections come before it here; in the full built-in catalogue it
  // reads 5.
  EXPECT_EQ(labels, (std::vector<std::string>{"Section 1", "Section 2", "Section 3", "Section 4"}));
  EXPECT_EQ(catalog->GetSectionEntries("ligament").at(0).Label(), "Lesson 2");
  std::vector<std::string> quizLabels;
  for (const auto& row : catalog->GetSectionEntries("quiz")) quizLabels.push_back(row.Label());
  EXPECT_EQ(quizLabels, (std::vector<std::string>{"Quiz 1", "Quiz 2"}));

  EXPECT_EQ(catalog->GetSectionSubtitleKey("skin"), SectionTable::GetSectionEntryIconKey("skin"));
  // The id is trimmed and matched ignoring case before the quiz section is recognised.
  EXPECT_EQ(catalog->GetSectionSubtitleKey(" QUIZ "), ContentCatalog::kQuizSectionTitleKey);
  EXPECT_EQ(catalog->GetSectionSubtitleKey("upper_limb-bones"), "") << "not the first built-in section's title";
  EXPECT_EQ(catalog->GetSectionTitleKey("bone"), "") << "labels are numbered by place";
}

// The built-in catalogues give every entry the index its section's list
// reads: 1, 2, 3 in each section (the one ligaments lesson is lesson 1), in
// both languages.
TEST_F(ContentCatalogTest, TheBuiltInCatalogueNumbersTheLessonsOfEachSectionFromOne) {
  for (std::string language : {"ru", "en"}) {
    localization_->code = language;
    // A fresh catalogue per language, without a remote load, so it is the built-in content that
    // gets checked.
    auto catalog = Create();
    const std::string lesson = language == "ru" ? "Урок " : "Lesson ";
    const std::string quiz = language == "ru" ? "Тест " : "Quiz ";
    ASSERT_FALSE(catalog->Sections().empty()) << language;
    for (const auto& section : catalog->Sections()) {
      const auto& rows = catalog->GetSectionEntries(section.Id());
      ASSERT_FALSE(rows.empty()) << section.Id();
      for (std::size_t i = 0; i < rows.size(); ++i) {
        // Labels come from the entries' sort keys, so a wrong index in the built-in files shows up
        // here. Indexes 1 and 3, for example, would make the second row "Lesson 3" where "Lesson
        // 2" is expected.
        EXPECT_EQ(rows[i].Label(), (section.Id() == "quiz" ? quiz : lesson) + std::to_string(i + 1))
            << language << " " << rows[i].Id();
      }
    }
    EXPECT_EQ(catalog->GetSectionEntries("ligament").size(), 1u);
  }
}

TEST_F(ContentCatalogTest, SectionsComeFromTheDocumentTheTableOrTheEntries) {
  auto catalog = Create();
  catalog->LoadCatalogAsync({}).Forget();
  // No sections: the table's referenced ones in table order, then one per
  // unknown section id, titled from the id.
  source_->Answer(0, Document("v", {Entry("skin-1"), Entry("organ-2"), Entry("x1", "T", "upper_limb-bones"),
                                    Entry("lonely")}));
  EXPECT_EQ(SectionIds(*catalog), (std::vector<std::string>{"bone", "organ", "skin", "upper_limb-bones"}));
  EXPECT_EQ(catalog->GetSection("UPPER_LIMB-BONES").Title(), "Upper limb bones");
  std::string section;
  // "lonely" neither names a section nor has an id that starts with one, so it goes to "bone" and
  // is not left without a place.
  EXPECT_TRUE(catalog->TryGetSectionIdOfEntry("LONELY", section));
  EXPECT_EQ(section, "bone");
  // A blank section id still gives a list, here of one row, whereas an unknown id gives an empty
  // one.
  EXPECT_EQ(catalog->GetSectionEntries("").size(), 1u);
  EXPECT_TRUE(catalog->GetSectionEntries("nothing").empty());

  // Declared sections: hidden ones never come back through their entries,
  // a repeated id keeps the first, order 0 sorts last.
  auto document = Document("w", {Entry("a", "T", "shown"), Entry("b", "T", "hidden"), Entry("c", "T", "last"),
                                 Entry("d", "T", "shown"), Entry("e", "T", "extra")});
  // Visibility left unset counts as visible. "unused" has the lowest order of the visible sections
  // but is not listed, because no entry belongs to it.
  document.Sections = {CatalogSection{"last", "Last", "", 0, {}}, CatalogSection{" Shown ", "First", "", 2, {}},
                       CatalogSection{"shown", "Second", "", 2, {}}, CatalogSection{"hidden", "H", "", 1, false},
                       CatalogSection{"unused", "U", "", 1, {}}};
  catalog->LoadCatalogAsync({}).Forget();
  source_->Answer(1, document);
  // The id " Shown " is trimmed but keeps its case, and the entries' "shown" still matches it.
  // "extra" is declared nowhere and is added for its entry, ahead of "last" with its order of 0.
  EXPECT_EQ(SectionIds(*catalog), (std::vector<std::string>{"Shown", "extra", "last"}));
  EXPECT_EQ(catalog->GetSection("shown").Label(), "First");
  EXPECT_EQ(catalog->GetSection("last").Title(), "Last");
  // An unknown id gives the first listed section. Entries of a hidden section can still be fetched
  // by its id, as the next check shows; the section is just not listed.
  EXPECT_EQ(catalog->GetSection("nowhere").Id(), "Shown");
  EXPECT_EQ(catalog->GetSectionEntries("hidden").size(), 1u);
}

TEST(CatalogValidationTest, DocumentsForTheSecondLanguageHoldNoCyrillicText) {
  // Each case edits a document that is valid for English, so the result depends on that one
  // change.
  struct Case {
    std::string name;
    std::string language;
    std::function<void(CatalogDocument&)> change;
    bool valid;
  };
  // The cases sit on both sides of the refused range: U+03FF and U+0530 pass, while letters
  // between them fail. Just the text a reader sees is checked, so a Cyrillic link target passes
  // and a Cyrillic body text does not. Hidden sections and disabled entries are skipped for the
  // same reason.
  const std::vector<Case> cases = {
      {"plain english", "en", [](CatalogDocument&) {}, true},
      {"cyrillic title", "en", [](CatalogDocument& d) { d.Entries[0].Title = "Сердце"; }, false},
      {"cyrillic subtitle", "en", [](CatalogDocument& d) { d.Entries[0].Subtitle = "ё"; }, false},
      {"cyrillic body", "en", [](CatalogDocument& d) { d.Entries[0].Body = "The [heart](Heart) Ԯ"; }, false},
      {"cyrillic link target only", "en", [](CatalogDocument& d) { d.Entries[0].Body = "The [heart](Сердце)"; }, true},
      {"just below the block", "en", [](CatalogDocument& d) { d.Entries[0].Title = "\u03FF"; }, true},
      {"just past the block", "en", [](CatalogDocument& d) { d.Entries[0].Title = "\u0530"; }, true},
      {"visible cyrillic section", "en",
       [](CatalogDocument& d) { d.Sections = {CatalogSection{"s", "Раздел", "", 1, {}}}; }, false},
      {"hidden cyrillic section", "en",
       [](CatalogDocument& d) { d.Sections = {CatalogSection{"s", "", "Раздел", 1, false}}; }, true},
      {"disabled cyrillic entry", "en",
       [](CatalogDocument& d) {
         // Added beside the valid first entry, so the document still has something usable once
         // this one is skipped.
         d.Entries.push_back(Entry("x", "Сердце"));
         d.Entries.back().Enabled = false;
       },
       true},
      {"russian may be cyrillic", "ru", [](CatalogDocument& d) { d.Entries[0].Title = "Сердце"; }, true},
      {"stated language in other case", "en", [](CatalogDocument& d) { d.Language = " EN "; }, true},
      {"stated language differs", "en", [](CatalogDocument& d) { d.Language = "ru"; }, false},
      {"blank request means russian", "", [](CatalogDocument& d) { d.Language = "ru"; }, true},
  };
  for (const auto& c : cases) {
    // Built anew for each case, so one case's change cannot reach the next.
    auto document = Document("v", {Entry("bone-1", "Heart")});
    c.change(document);
    EXPECT_EQ(ContentCatalog::ValidateCatalog(&document, c.language), c.valid) << c.name;
  }
  EXPECT_FALSE(ContentCatalog::ValidateCatalog(nullptr, "ru"));
}

TEST(CatalogValidationTest, DisplayNamesOfSectionIds) {
  // Underscores and hyphens become spaces, the ends are trimmed and the first letter is raised;
  // the other letters stay as they are. So " -x- " comes down to "x" and then "X". Raising the
  // first letter works for Cyrillic too, and a blank id gives an empty name.
  EXPECT_EQ(ContentCatalog::FormatDisplayName("upper_limb-bones"), "Upper limb bones");
  EXPECT_EQ(ContentCatalog::FormatDisplayName(" -x- "), "X");
  EXPECT_EQ(ContentCatalog::FormatDisplayName("органы"), "Органы");
  EXPECT_EQ(ContentCatalog::FormatDisplayName("  "), "");
}

}  // namespace
}  // namespace velmora::learning
