/*
 * Holds the lessons of the current language and answers lookups by entry and by section. Content
 * comes from the cache file, else from a built-in asset, so something can be shown before the
 * asynchronous remote load answers; a valid remote answer that differs then replaces it and is
 * written to the cache. Each of these sources ends in ApplyDocument, which rebuilds the id map,
 * the sorted entry list, the sections and the rows per section together. A language change repeats
 * the whole sequence, and starting a new remote load cancels the one before it.
 */
#include "learning/ContentCatalog.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <unordered_set>

#include "app/logging/LogRedaction.h"
#include "backend/ApiHttpClient.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/core/Resources.h"
#include "learning/CatalogCacheFile.h"
#include "learning/CatalogDocumentReader.h"
#include "learning/CatalogFile.h"
#include "learning/CatalogLanguage.h"
#include "learning/MarkdownRichTextConverter.h"
#include "learning/SectionTable.h"

namespace velmora::learning {

namespace text = engine::text;

namespace {

// Stands for "no number": it sorts behind every real key, and the label code replaces it with the
// entry's position.
constexpr int kLast = INT_MAX;

// Fills the one placeholder "{0}" ("{{" and "}}" are braces); nullopt for a
// format with any other use of braces.
std::optional<std::string> FormatNumber(std::string_view format, int number) {
  // "Lesson {0}" with 3 gives "Lesson 3", and "{{0}}" gives the literal "{0}". Whether the result
  // is nullopt depends on the format alone, not on the number.
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '{') {
      if (format.compare(i, 2, "{{") == 0) {
        out.push_back('{');
        ++i;
      } else if (format.compare(i, 3, "{0}") == 0) {
        out += std::to_string(number);
        // Skips "0}"; the loop's own step passes the opening brace.
        i += 2;
      } else {
        return std::nullopt;
      }
    } else if (c == '}') {
      if (format.compare(i, 2, "}}") != 0) return std::nullopt;
      out.push_back('}');
      ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// A section the document does not declare: no label of its own, so it is
// numbered by its place in the list.
CatalogSection UndeclaredSection(const SectionDescriptor& descriptor, int order) {
  // The title goes into the Text field and Title stays empty: BuildSections turns Title into the
  // label and Text into the heading, and ApplyDocument numbers sections whose label is blank.
  return CatalogSection{descriptor.Id(), {}, descriptor.Title(), order, true};
}

std::vector<CatalogSection> TableSections() {
  std::vector<CatalogSection> sections;
  int order = 0;
  // Numbered by place like any undeclared section: a table section the
  // entries do not use leaves no gap in the numbers.
  for (const auto& descriptor : SectionTable::AllSections()) sections.push_back(UndeclaredSection(descriptor, ++order));
  return sections;
}

// Link targets are stripped first, so Cyrillic letters inside an address alone do not count as
// Cyrillic text.
bool HasCyrillicText(std::string_view value) {
  return text::ContainsCyrillic(ContentCatalog::StripMarkup(value));
}

}  // namespace

// Source, settings and localization may be null, as their uses are guarded; the log and the info
// table are used without a check and must be given. Local content is applied before the
// constructor returns, but the remote load is left to a call of LoadCatalogAsync.
ContentCatalog::ContentCatalog(std::shared_ptr<IContentSource> source, std::shared_ptr<ISettingsService> settings,
                               std::shared_ptr<ILocalizationService> localization, std::shared_ptr<ILogService> log,
                               std::shared_ptr<IStructureInfoTable> infoTable)
    : source_(std::move(source)),
      settings_(std::move(settings)),
      localization_(std::move(localization)),
      log_(std::move(log)),
      infoTable_(std::move(infoTable)) {
  if (localization_) {
    languageSubscription_ = localization_->LanguageChanged().Subscribe([this] { OnLanguageChanged(); });
  }
  if (!TryLoadCacheFile()) LoadBundledCatalog();
}

ContentCatalog::~ContentCatalog() { Dispose(); }

// The language handler captures a bare this, so its subscription goes first. Calling this twice is
// harmless, since remoteLoad_ is empty the second time; a load still running holds its own
// reference to its cancellation source.
void ContentCatalog::Dispose() {
  languageSubscription_ = {};
  if (remoteLoad_) remoteLoad_->Cancel();
  remoteLoad_.reset();
}

// The localization service decides, the stored setting is asked only when that code is blank, and
// Normalize turns a code that is still blank into the default language.
std::string ContentCatalog::GetCurrentLanguage() const {
  std::string code = localization_ ? localization_->LanguageCode() : std::string();
  if (text::IsBlank(code) && settings_) code = settings_->GetLanguageCode();
  return CatalogLanguage::Normalize(code);
}

// The old load is cancelled before local content is applied. Listeners are told once the new
// language's local content is in place, and a second time if the remote answer differs from it.
void ContentCatalog::OnLanguageChanged() {
  if (remoteLoad_) remoteLoad_->Cancel();
  if (!TryLoadCacheFile()) LoadBundledCatalog();
  catalogChanged_.Invoke();
  LoadCatalogAsync({}).Forget();
}

// False tells the caller to load the built-in catalogue instead. A file that parses but fails
// validation is deleted, while one that cannot be read or parsed stays on disk until a later write
// replaces it.
bool ContentCatalog::TryLoadCacheFile() {
  const std::string language = GetCurrentLanguage();
  const auto path = CatalogCacheFile::GetCatalogCacheFilePath(language);
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) return false;
  try {
    auto content = engine::files::ReadAllText(path);
    if (!content) throw std::runtime_error("the file could not be read");
    // The whole document is parsed before anything of it is applied.
    auto document = CatalogDocumentReader::Read(*content);
    if (!ValidateCatalog(&document, language)) {
      log_->Warning("Catalogue cache is not valid for '" + language + "' and is deleted");
      std::error_code error;
      std::filesystem::remove(path, error);
      if (error) log_->Warning("Catalogue cache not deleted: " + error.message());
      return false;
    }
    ApplyDocument(std::move(document), true, kCacheLabel);
    // The file holds the document as the service's answer was written.
    appliedRemoteJson_ = std::move(*content);
    return true;
  } catch (const std::exception& e) {
    log_->Warning("Catalogue cache not read: " + std::string(e.what()));
    return false;
  }
}

// For "de" the order is the German asset, the English one, then the default; "en" goes from its
// own asset straight to the default, and the default language asks for the default asset only.
void ContentCatalog::LoadBundledCatalog() {
  const std::string language = GetCurrentLanguage();
  std::shared_ptr<engine::TextAsset> asset;
  if (language != CatalogLanguage::kDefault) {
    asset = engine::Resources::LoadText(std::string(kLanguageAssetPrefix) + language);
    if (!asset && language != CatalogLanguage::kSecond) asset = engine::Resources::LoadText(kEnglishAssetPath);
  }
  if (!asset) asset = engine::Resources::LoadText(kDefaultAssetPath);
  // Built-in content is not a remote answer. With the old text left here, a remote answer equal to
  // it would be skipped and the built-in entries would stay on show.
  appliedRemoteJson_.clear();
  if (!asset) {
    log_->Error("No built-in catalogue for '" + language + "'");
    ApplyDocument(CreateEmptyDocument(), false, kEmptyLabel);
    return;
  }
  try {
    auto file = engine::json::Deserialize<CatalogFile>(asset->Text());
    CatalogDocument document;
    document.Version = std::string(kBuiltInVersion);
    // Cut before the move, so that entries past the limit are not indexed or sorted.
    if (file.Entries.size() > kBuiltInEntryLimit) file.Entries.resize(kBuiltInEntryLimit);
    document.Entries = std::move(file.Entries);
    // The table's sections are all declared here; BuildSections later keeps those that the entries
    // refer to.
    document.Sections = TableSections();
    ApplyDocument(std::move(document), false, std::string(kBuiltInLabelPrefix) + language);
  } catch (const engine::json::JsonParseError& e) {
    log_->Error("Built-in catalogue for '" + language + "' not read: " + e.what());
    ApplyDocument(CreateEmptyDocument(), false, kEmptyLabel);
  }
}

CatalogDocument ContentCatalog::CreateEmptyDocument() {
  CatalogDocument document;
  document.Version = std::string(kEmptyLabel);
  document.Sections = TableSections();
  return document;
}

// At most one load is current: storing the new source cancels the previous one. Failures are
// logged and end here, leaving the catalogue that was applied before.
engine::Task<void> ContentCatalog::LoadCatalogAsync(engine::CancellationToken token) {
  // Keeps this object alive while the coroutine is suspended in the wait below.
  auto self = engine::KeepAlive(this);
  const std::string language = GetCurrentLanguage();
  auto run = std::make_shared<engine::CancellationTokenSource>(
      engine::CancellationTokenSource::CreateLinkedTokenSource({token}));
  if (auto previous = std::exchange(remoteLoad_, run)) previous->Cancel();
  try {
    if (!source_) throw std::runtime_error("no content source");
    auto result = co_await source_->GetCatalogAsync(language, std::string(kCatalogKind), run->Token());
    // A load that was cancelled during the wait must stop here, before it touches the catalogue.
    run->Token().ThrowIfCancellationRequested();
    if (!text::EqualsIgnoreCase(GetCurrentLanguage(), language)) {
      // The answer is for a language that is no longer shown.
    } else if (!result.IsSuccess() && result.Error() == ApiHttpClient::kNotConfiguredError) {
      // Working offline without a backend is no failure.
      log_->Debug("No remote catalogue: no backend server is configured");
    } else if (!result.IsSuccess()) {
      log_->Warning("Remote catalogue not loaded (" + std::to_string(result.StatusCode()) + "): " +
                    LogRedaction::Redact(result.Error()));
    } else if (!ValidateCatalog(&result.Value(), language)) {
      log_->Warning("Remote catalogue is not valid for '" + language + "'");
    } else {
      // The answer is compared in serialised form. If nothing changed, the lists are not rebuilt,
      // the cache is not written and listeners are not called.
      std::string json = engine::json::Serialize(result.Value());
      if (json != appliedRemoteJson_) {
        ApplyDocument(result.Value(), true, kRemoteLabel);
        // Recorded only after the document was applied, so if applying throws, the next equal
        // answer is tried again.
        appliedRemoteJson_ = std::move(json);
        CatalogCacheFile::WriteCacheFile(result.Value(), language, *log_);
        catalogChanged_.Invoke();
      }
    }
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& e) {
    log_->Warning("Remote catalogue not loaded: " + std::string(e.what()));
  }
  // A newer load may have taken this place during the wait; clearing it then would leave that load
  // with no way to be cancelled from here.
  if (remoteLoad_ == run) remoteLoad_.reset();
  run->Dispose();
}

// A missing enabled flag counts as enabled; only an explicit false or a blank id drops the entry.
bool ContentCatalog::IsUsableEntry(const CatalogEntry& entry) { return !text::IsBlank(entry.Id) && entry.IsEnabled(); }

// Rejects a document with no usable entry or with a different declared language; a blank language
// is accepted. Disabled entries and hidden sections are left out of the Cyrillic test, because
// they are not shown.
bool ContentCatalog::ValidateCatalog(const CatalogDocument* document, std::string_view language) {
  if (document == nullptr) return false;
  std::vector<const CatalogEntry*> usable;
  for (const auto& entry : document->Entries) {
    if (IsUsableEntry(entry)) usable.push_back(&entry);
  }
  if (usable.empty()) return false;
  const std::string requested = CatalogLanguage::Normalize(language);
  if (!text::IsBlank(document->Language) &&
      !text::EqualsIgnoreCase(CatalogLanguage::Normalize(*document->Language), requested)) {
    return false;
  }
  if (requested != CatalogLanguage::kSecond) return true;
  for (const auto* entry : usable) {
    if (HasCyrillicText(entry->Title) || HasCyrillicText(entry->Subtitle) || HasCyrillicText(entry->Body)) {
      return false;
    }
  }
  for (const auto& section : document->Sections) {
    if (section.IsVisible() && (text::ContainsCyrillic(section.Text) || text::ContainsCyrillic(section.Title))) {
      return false;
    }
  }
  return true;
}

// Keeps a link's text and drops the rest of it: "See [heart](x) now" becomes "See heart now". The
// links must come in text order without overlap, because link.start - copied is unsigned and would
// wrap.
std::string ContentCatalog::StripMarkup(std::string_view value) {
  if (value.empty()) return {};
  const auto links = MarkdownRichTextConverter::FindLinks(value);
  std::string out;
  out.reserve(value.size());
  std::size_t copied = 0;
  for (const auto& link : links) {
    out.append(value.substr(copied, link.start - copied));
    out.append(value.substr(link.textStart, link.textEnd - link.textStart));
    copied = link.end;
  }
  out.append(value.substr(copied));
  return out;
}

// Replaces all catalogue state and raises no event; callers do that after it returns. The steps
// build on each other: index the entries, build the sections their keys need, sort, then fill the
// rows in sorted order.
void ContentCatalog::ApplyDocument(CatalogDocument document, bool remote, std::string_view label) {
  infoTable_->ApplyInfoDocument(document.StructureInfo);

  entriesById_.clear();
  entries_.clear();
  sections_.clear();
  rowsBySection_.clear();

  // The entries stay where the reader put them: one block that every entry
  // pointer shares, so applying a document copies and moves no entry.
  auto block = std::make_shared<std::vector<CatalogEntry>>(std::move(document.Entries));

  // One walk over the entries in the document's order, the order the reader
  // laid them out in memory: the usable ones are kept once per trimmed id
  // (the first one), put in the id map with their section key, and their
  // rows' texts copied (moved into the rows once sorted). The section keys
  // are numbered by first use, ignoring case, so that the sections are built
  // and looked up once per key rather than once per entry.
  struct Keyed {
    int section;
    int sort;
    // Place in kept, texts and slotOf, which grow in step. As the last tie-break it also makes the
    // result of std::sort repeatable.
    std::size_t index;
    // The id's first 16 bytes upper-cased, big-endian, zero-padded, and
    // whether the id is plain ASCII: two ASCII ids compare ignoring case as
    // their upper-cased bytes do, so unequal prefixes order them without
    // reading the ids; equal prefixes, and any other id, take the full rule.
    std::uint64_t prefix[2];
    bool ascii;
  };
  struct RowTexts {
    std::string id;
    std::string title;
  };
  std::vector<const CatalogEntry*> kept;
  std::vector<std::size_t> slotOf;
  std::vector<Keyed> order;
  std::vector<RowTexts> texts;
  std::vector<std::string> distinctKeys;
  kept.reserve(block->size());
  slotOf.reserve(block->size());
  order.reserve(block->size());
  texts.reserve(block->size());
  entriesById_.reserve(block->size());
  {
    // Keyed by the section keys the id map holds.
    EntryIdMap<std::size_t> slots;
    // The trimmed ids of kept entries whose id has white space around it; the
    // id map holds every other kept id as it is, which is its trimmed id.
    std::unordered_set<std::string_view, IgnoreCaseHash, IgnoreCaseEqual> padded;
    for (const auto& entry : *block) {
      if (!IsUsableEntry(entry)) continue;
      const std::string_view id = entry.Id;
      const std::string_view trimmed = text::TrimView(id);
      // Ids that differ only in surrounding blanks are one entry. After " a1 " was kept, "a1"
      // stops here; after "a1" was kept, " a1 " is stopped by the next line, which looks up its
      // trimmed form.
      if (!padded.empty() && padded.contains(trimmed)) continue;
      if (trimmed.size() != id.size() && (entriesById_.contains(trimmed) || !padded.insert(trimmed).second)) continue;
      auto [indexed, added] = entriesById_.try_emplace(id);
      if (!added) continue;
      // Filled only after the insert succeeded, so no section key is worked out for a duplicate.
      indexed->second = IndexedEntry{CatalogEntryPtr(block, &entry), GetSectionKey(entry)};
      const std::string& key = indexed->second.section;
      // Keys "heart", "Heart", "lung" get slots 0, 0 and 1. The current size is the index that a
      // new key takes when it is pushed on the next line.
      auto [slot, newKey] = slots.try_emplace(std::string_view(key), distinctKeys.size());
      if (newKey) distinctKeys.push_back(key);
      slotOf.push_back(slot->second);
      // The section place is a stand-by 0 until the sections have been built and the loop over
      // order fills it in.
      order.push_back(Keyed{0, GetEntrySortKey(entry), kept.size(), {0, 0}, true});
      Keyed& keyed = order.back();
      // The loop goes on past 16 bytes to finish the ASCII test and ends at the first byte that is
      // not ASCII. For "ab-1", prefix[0] is 0x41422D3100000000, so comparing the numbers compares
      // the letters from left to right.
      for (std::size_t at = 0; at < id.size() && keyed.ascii; ++at) {
        const auto c = static_cast<unsigned char>(id[at]);
        keyed.ascii = c < 0x80;
        if (at < 16) {
          const std::uint64_t upper = c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
          keyed.prefix[at / 8] |= upper << (8 * (7 - at % 8));
        }
      }
      texts.push_back({entry.Id, entry.Title});
      kept.push_back(&entry);
    }
  }
  auto sections = BuildSections(document.Sections, distinctKeys, false);

  IdMap<int> position;
  const std::string sectionFormat = NumberFormat(kSectionNumberFormatKey, kRussianSectionFormat, kOtherSectionFormat);
  for (auto& section : sections) {
    rowsBySection_.try_emplace(section.Id());
    // sections_.size() is the place this section is about to take, so the map matches the list
    // built below.
    position.try_emplace(section.Id(), static_cast<int>(sections_.size()));
    // Numbered by place, so the list reads 1, 2, 3 whichever sections it has.
    if (text::IsBlank(section.Label())) {
      // A section with its own label still uses up a number: if the second of three has one, the
      // others are numbered 1 and 3.
      const int number = static_cast<int>(sections_.size()) + 1;
      section = SectionDescriptor(section.Id(), FormatNumber(sectionFormat, number).value_or(std::string()),
                                  section.Title(), number);
    }
    sections_.push_back(std::move(section));
  }

  // Per distinct key: the section's place (kLast for a key no section
  // lists), its row list (the map's values do not move), whether its
  // entries are quizzes, and how many rows it gets.
  struct Slot {
    int place;
    std::vector<SectionEntry>* rows;
    bool quiz;
    std::size_t count;
  };
  std::vector<Slot> slotInfo;
  slotInfo.reserve(distinctKeys.size());
  for (const auto& key : distinctKeys) {
    auto found = position.find(key);
    // A key without a listed section, such as one declared hidden, still gets a row list. Its
    // entries sort last but can be found through GetSectionEntries.
    slotInfo.push_back({found == position.end() ? kLast : found->second, &rowsBySection_[key], IsQuizSection(key), 0});
  }
  for (auto& item : order) {
    Slot& slot = slotInfo[slotOf[item.index]];
    item.section = slot.place;
    ++slot.count;
  }
  // The counts are known by now, so the row lists need not grow while they are filled.
  for (const auto& slot : slotInfo) slot.rows->reserve(slot.rows->size() + slot.count);

  // Stable: equal keys keep the document's order.
  std::sort(order.begin(), order.end(), [&](const Keyed& a, const Keyed& b) {
    // Section place comes first, then sort key, then id ignoring case, then document order.
    if (a.section != b.section) return a.section < b.section;
    if (a.sort != b.sort) return a.sort < b.sort;
    if (a.ascii && b.ascii) {
      if (a.prefix[0] != b.prefix[0]) return a.prefix[0] < b.prefix[0];
      if (a.prefix[1] != b.prefix[1]) return a.prefix[1] < b.prefix[1];
    }
    if (int c = text::CompareIgnoreCase(texts[a.index].id, texts[b.index].id); c != 0) return c < 0;
    return a.index < b.index;
  });

  entries_.reserve(order.size());
  const std::string numberFormat = EntryNumberFormat();
  const std::string quizFormat = NumberFormat(kQuizNumberFormatKey, kRussianQuizFormat, kOtherQuizFormat);
  // Number labels of the small numbers, written once per format and number.
  constexpr int kCachedNumbers = 1024;
  std::vector<std::string> numberLabels;
  std::vector<std::string> quizLabels;
  // The vectors are indexed by number and filled from 0 upwards: a first request for 5 writes
  // labels 0 to 5, label 0 being empty. Quiz and ordinary labels need separate vectors because
  // their formats differ.
  auto numberLabel = [](std::vector<std::string>& labels, const std::string& format, int sort, int position) {
    const int number = sort == kLast ? position : sort;
    if (number <= 0 || number >= kCachedNumbers) return FormatEntryNumber(format, number, number);
    const auto at = static_cast<std::size_t>(number);
    while (labels.size() <= at) {
      const int next = static_cast<int>(labels.size());
      labels.push_back(FormatEntryNumber(format, next, next));
    }
    return labels[at];
  };
  for (const auto& item : order) {
    entries_.emplace_back(block, kept[item.index]);
    const Slot& slot = slotInfo[slotOf[item.index]];
    auto& rows = *slot.rows;
    // Numbered by the sort key; an entry without one by its place in the section.
    const int position = static_cast<int>(rows.size()) + 1;
    // The sort is over and each index occurs once in order, so the texts can be moved out.
    RowTexts& row = texts[item.index];
    rows.emplace_back(std::move(row.id),
                      numberLabel(slot.quiz ? quizLabels : numberLabels, slot.quiz ? quizFormat : numberFormat,
                                  item.sort, position),
                      std::move(row.title));
  }

  // A blank version is replaced by the label of the source, so the version is not left blank when
  // that label has text.
  catalogVersion_ = text::IsBlank(document.Version) ? std::string(label) : document.Version;
  isRemoteContent_ = remote;
  log_->Info("Catalogue applied: " + std::to_string(entries_.size()) + " entries from " + std::string(label) +
             ", version " + catalogVersion_);
}

std::vector<SectionDescriptor> ContentCatalog::BuildSections(const std::vector<CatalogSection>& documentSections,
                                                             const std::vector<CatalogEntry>& entries,
                                                             bool includeAll) {
  std::vector<std::string> keys;
  keys.reserve(entries.size());
  for (const auto& entry : entries) keys.push_back(GetSectionKey(entry));
  return BuildSections(documentSections, keys, includeAll);
}

// Merges the declared sections with the keys the entries use. Unless includeAll is set, hidden
// sections and those no key refers to are dropped. The order of keys matters, since undeclared
// sections are appended in it.
std::vector<SectionDescriptor> ContentCatalog::BuildSections(const std::vector<CatalogSection>& documentSections,
                                                             const std::vector<std::string>& keys,
                                                             bool includeAll) {
  using IdSet = std::unordered_set<std::string, IgnoreCaseHash, IgnoreCaseEqual>;
  IdSet referenced;
  for (const auto& key : keys) {
    if (!text::IsBlank(key)) referenced.insert(key);
  }
  // Hidden sections are included on purpose: their ids stop the loop over keys below from adding
  // them back as undeclared ones.
  IdSet declared;
  for (const auto& section : documentSections) {
    if (!text::IsBlank(section.Id)) declared.insert(text::Trim(section.Id));
  }

  std::vector<CatalogSection> kept;
  IdSet keptIds;
  for (const auto& section : documentSections) {
    if (text::IsBlank(section.Id) || (!includeAll && !section.IsVisible())) continue;
    std::string id = text::Trim(section.Id);
    if (!includeAll && !referenced.contains(id)) continue;
    kept.push_back(section);
    keptIds.insert(std::move(id));
  }
  // Table sections stand in only when the document declares none at all; if it declares only
  // hidden ones, the list is not filled from the table.
  if (kept.empty() && declared.empty()) {
    for (const auto& descriptor : SectionTable::AllSections()) {
      if (!referenced.contains(descriptor.Id())) continue;
      kept.push_back(UndeclaredSection(descriptor, static_cast<int>(kept.size()) + 1));
      keptIds.insert(descriptor.Id());
    }
  }
  // Sections only the entries name come after every kept one.
  int lastOrder = 0;
  for (const auto& section : kept) lastOrder = std::max(lastOrder, section.Order);
  for (const std::string& key : keys) {
    if (keptIds.contains(key) || declared.contains(key)) continue;
    // With kept orders 2 and 5, the first two undeclared keys get 6 and 7. Negative orders do not
    // lower the start, which is at least 0.
    const int order = ++lastOrder;
    if (const auto* builtIn = SectionTable::TryGetBuiltInSection(key)) {
      kept.push_back(UndeclaredSection(*builtIn, order));
    } else {
      kept.push_back(CatalogSection{key, {}, FormatDisplayName(key), order, true});
    }
    keptIds.insert(key);
  }
  // Stable: equal keys keep their order.
  std::vector<std::size_t> byOrder(kept.size());
  // Sorting indexes rather than the sections moves no strings and keeps the original place for the
  // tie-break.
  for (std::size_t i = 0; i < byOrder.size(); ++i) byOrder[i] = i;
  std::sort(byOrder.begin(), byOrder.end(), [&](std::size_t ia, std::size_t ib) {
    const auto& a = kept[ia];
    const auto& b = kept[ib];
    const int orderA = a.Order == 0 ? kLast : a.Order;
    const int orderB = b.Order == 0 ? kLast : b.Order;
    if (orderA != orderB) return orderA < orderB;
    if (int c = text::CompareIgnoreCase(a.Id, b.Id); c != 0) return c < 0;
    return ia < ib;
  });
  std::vector<SectionDescriptor> result;
  IdSet emitted;
  for (std::size_t i : byOrder) {
    const auto& section = kept[i];
    std::string id = text::Trim(section.Id);
    // Of sections with the same id ignoring case, the first in sorted order wins: "heart" with
    // order 3 loses to "Heart" with order 1.
    if (!emitted.insert(id).second) continue;
    std::string subtitle = text::IsBlank(section.Text) ? FormatDisplayName(id) : section.Text;
    result.emplace_back(std::move(id), section.Title, std::move(subtitle));
  }
  return result;
}

// Tries the entry's own section, then the built-in table, then the part of the id before the first
// dash, then the default section. "heart-01" gives "heart" only if the table has such a section;
// otherwise the prefix is ignored.
std::string ContentCatalog::GetSectionKey(const CatalogEntry& entry) {
  if (!text::IsBlank(entry.SectionId)) return text::Trim(*entry.SectionId);
  std::string section;
  if (SectionTable::GetSectionDescriptors(entry.Id, section) && !text::IsBlank(section)) return section;
  const auto dash = entry.Id.find('-');
  if (dash != std::string::npos && dash > 0) {
    const std::string_view head = std::string_view(entry.Id).substr(0, dash);
    if (SectionTable::TryGetBuiltInSection(head) != nullptr) return std::string(head);
  }
  return SectionTable::DefaultSectionId();
}

// Order 4 with Index 9 gives 4, Order 0 with Index 9 gives 9, and no Order with Index -1 gives
// kLast. A result of 0 sorts first and gets an empty label.
int ContentCatalog::GetEntrySortKey(const CatalogEntry& entry) {
  if (entry.Order && *entry.Order > 0) return *entry.Order;
  if (entry.Index >= 0) return entry.Index;
  return kLast;
}

std::string ContentCatalog::FormatEntryNumber(int sortKey, int position) {
  return FormatEntryNumber(EntryNumberFormat(), sortKey, position);
}

std::string ContentCatalog::EntryNumberFormat() const {
  return NumberFormat(kNumberFormatKey, kRussianNumberFormat, kOtherNumberFormat);
}

// The localised text is tried out with the number 1. That is enough, because a format accepted for
// one number is accepted for all.
std::string ContentCatalog::NumberFormat(std::string_view key, std::string_view russianFormat,
                                         std::string_view otherFormat) const {
  const bool russian = GetCurrentLanguage() == CatalogLanguage::kDefault;
  const std::string_view builtIn = russian ? russianFormat : otherFormat;
  std::string format = localization_ ? localization_->GetText(key, kTextTable) : std::string();
  // A format that is blank, untranslated or not a number format falls back.
  if (text::IsBlank(format) || format == key || !FormatNumber(format, 1)) return std::string(builtIn);
  return format;
}

std::string ContentCatalog::FormatEntryNumber(std::string_view format, int sortKey, int position) {
  const int number = sortKey == kLast ? position : sortKey;
  if (number <= 0) return {};
  return FormatNumber(format, number).value_or(std::string());
}

bool ContentCatalog::IsQuizSection(std::string_view sectionId) {
  return text::EqualsIgnoreCase(text::TrimView(sectionId), kQuizSectionId);
}

// "heart_valves-2" becomes "Heart valves 2".
std::string ContentCatalog::FormatDisplayName(std::string_view id) {
  if (text::IsBlank(id)) return {};
  std::string spaced(id);
  std::replace(spaced.begin(), spaced.end(), '-', ' ');
  std::replace(spaced.begin(), spaced.end(), '_', ' ');
  std::string trimmed = text::Trim(spaced);
  // Also covers an id made only of separators, which is empty after trimming and has no first
  // letter to decode.
  if (text::Utf16Length(trimmed) <= 1) return text::ToUpper(trimmed);
  std::size_t next = 0;
  // DecodeNext moves next past the whole first code point, so a letter of several bytes is
  // replaced as one.
  const char32_t first = text::DecodeNext(trimmed, next);
  return text::FromCodePoint(text::ToUpper(first)) + trimmed.substr(next);
}

// An unknown or blank id gives the first section; with no sections applied, the first row of the
// built-in table is used, so that table must not be empty.
SectionDescriptor ContentCatalog::GetSection(std::string_view sectionId) const {
  if (sections_.empty()) return SectionTable::AllSections().front();
  if (text::IsBlank(sectionId)) return sections_.front();
  for (const auto& section : sections_) {
    if (text::EqualsIgnoreCase(section.Id(), sectionId)) return section;
  }
  return sections_.front();
}

// The reference points into the catalogue's own map, which the next applied document clears, so
// callers must not keep it across a change. An unknown section gives the static empty list.
const std::vector<SectionEntry>& ContentCatalog::GetSectionEntries(std::string_view sectionId) const {
  static const std::vector<SectionEntry> kNone;
  const std::string id = text::IsBlank(sectionId) ? SectionTable::DefaultSectionId() : text::Trim(sectionId);
  auto found = rowsBySection_.find(id);
  return found == rowsBySection_.end() ? kNone : found->second;
}

// The applied catalogue is asked first; the built-in table answers only for ids that it does not
// hold.
bool ContentCatalog::TryGetSectionIdOfEntry(std::string_view entryId, std::string& sectionId) const {
  sectionId.clear();
  if (text::IsBlank(entryId)) return false;
  if (auto found = entriesById_.find(entryId); found != entriesById_.end()) {
    sectionId = found->second.section;
    return true;
  }
  return SectionTable::GetSectionDescriptors(entryId, sectionId);
}

std::string ContentCatalog::GetSectionTitleKey(std::string_view) const {
  // Sections are numbered by their place in the list (their label), never by
  // the built-in table's row.
  return {};
}

// The quiz section is tested first, so it gets its key whether or not the table lists it.
std::string ContentCatalog::GetSectionSubtitleKey(std::string_view sectionId) const {
  // The table's title key stands for the table's sections only: another
  // section keeps the title the catalogue gives it.
  if (IsQuizSection(sectionId)) return std::string(kQuizSectionTitleKey);
  if (!SectionTable::TryGetBuiltInSection(text::TrimView(sectionId))) return {};
  return SectionTable::GetSectionEntryIconKey(text::TrimView(sectionId));
}

std::string ContentCatalog::GetEntryTitleKey(std::string_view entryId) const {
  return SectionTable::GetSectionEntryKey(entryId);
}

// Gives null for a blank or unknown id. The pointer shares ownership of its entry block, so it
// stays usable after another document is applied.
CatalogEntryPtr ContentCatalog::GetEntry(std::string_view entryId) {
  if (text::IsBlank(entryId)) return nullptr;
  auto found = entriesById_.find(entryId);
  return found == entriesById_.end() ? nullptr : found->second.entry;
}

}  // namespace velmora::learning
