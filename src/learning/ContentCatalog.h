#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/logging/ILogService.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "engine/core/Text.h"
#include "learning/CatalogDocument.h"
#include "learning/IContentCatalog.h"
#include "learning/IContentSource.h"
#include "learning/IEntryCatalog.h"
#include "learning/IStructureInfoTable.h"
#include "ui/localization/ILocalizationService.h"

namespace velmora::learning {

// The lesson catalogue of the current language. At construction and on every
// language change it reads the language's cache file, else the built-in
// asset (cut to its first 10 entries); LoadCatalogAsync then asks the
// content service and, when the answer is valid and the language still
// current, applies it, rewrites the cache and raises CatalogChanged. A
// failure anywhere keeps what the catalogue has. A remote document equal to
// the one applied from the cache changes nothing and raises nothing.
class ContentCatalog final : public IContentCatalog,
                             public IEntryCatalog,
                             public std::enable_shared_from_this<ContentCatalog> {
 public:
  static constexpr std::string_view kCatalogKind = "lessons";
  static constexpr std::string_view kDefaultAssetPath = "learning/catalog";
  static constexpr std::string_view kLanguageAssetPrefix = "learning/catalog_";
  static constexpr std::string_view kEnglishAssetPath = "learning/catalog_en";
  static constexpr std::string_view kBuiltInVersion = "builtin-1";
  static constexpr std::string_view kBuiltInLabelPrefix = "builtin:";
  static constexpr std::string_view kCacheLabel = "cache";
  static constexpr std::string_view kRemoteLabel = "remote";
  static constexpr std::string_view kEmptyLabel = "empty";
  static constexpr std::string_view kTextTable = "Learning";
  static constexpr std::string_view kNumberFormatKey = "entry.number";
  static constexpr std::string_view kRussianNumberFormat = "Урок {0}";
  static constexpr std::string_view kOtherNumberFormat = "Lesson {0}";
  // The number labels of quizzes and of sections.
  static constexpr std::string_view kQuizNumberFormatKey = "entry.quiz_number";
  static constexpr std::string_view kRussianQuizFormat = "Тест {0}";
  static constexpr std::string_view kOtherQuizFormat = "Quiz {0}";
  static constexpr std::string_view kSectionNumberFormatKey = "section.number";
  static constexpr std::string_view kRussianSectionFormat = "Раздел {0}";
  static constexpr std::string_view kOtherSectionFormat = "Section {0}";
  // The section whose entries are quizzes, and the key of its title.
  static constexpr std::string_view kQuizSectionId = "quiz";
  static constexpr std::string_view kQuizSectionTitleKey = "section.quiz.title";
  static constexpr std::size_t kBuiltInEntryLimit = 10;

  using Interfaces = engine::Interfaces<IContentCatalog, IEntryCatalog>;
  using Deps = engine::Inject<engine::InjectOptional<IContentSource>, ISettingsService, ILocalizationService,
                              ILogService, IStructureInfoTable>;
  ContentCatalog(std::shared_ptr<IContentSource> source, std::shared_ptr<ISettingsService> settings,
                 std::shared_ptr<ILocalizationService> localization, std::shared_ptr<ILogService> log,
                 std::shared_ptr<IStructureInfoTable> infoTable);
  ~ContentCatalog() override;
  ContentCatalog(const ContentCatalog&) = delete;
  ContentCatalog& operator=(const ContentCatalog&) = delete;

  // IContentCatalog
  engine::Event<>& CatalogChanged() override { return catalogChanged_; }
  std::string CatalogVersion() const override { return catalogVersion_; }
  bool IsRemoteContent() const override { return isRemoteContent_; }
  const std::vector<SectionDescriptor>& Sections() const override { return sections_; }
  SectionDescriptor GetSection(std::string_view sectionId) const override;
  const std::vector<SectionEntry>& GetSectionEntries(std::string_view sectionId) const override;
  bool TryGetSectionIdOfEntry(std::string_view entryId, std::string& sectionId) const override;
  std::string GetSectionTitleKey(std::string_view sectionId) const override;
  std::string GetSectionSubtitleKey(std::string_view sectionId) const override;
  std::string GetEntryTitleKey(std::string_view entryId) const override;
  engine::Task<void> LoadCatalogAsync(engine::CancellationToken token) override;

  // IEntryCatalog
  CatalogEntryPtr GetEntry(std::string_view entryId) override;
  const std::vector<CatalogEntryPtr>& Entries() override { return entries_; }

  // Stops following the language and cancels a running remote load.
  void Dispose();

  // Whether the document has a usable entry, is for the language and, for
  // the second language, holds no Cyrillic letter in its visible texts.
  static bool ValidateCatalog(const CatalogDocument* document, std::string_view language);
  static bool IsUsableEntry(const CatalogEntry& entry);
  // Markdown links reduced to their text.
  static std::string StripMarkup(std::string_view text);
  static std::string GetSectionKey(const CatalogEntry& entry);
  static int GetEntrySortKey(const CatalogEntry& entry);
  // "upper_limb-bones" -> "Upper limb bones".
  static std::string FormatDisplayName(std::string_view id);
  // The ordered sections of a document for its entries (the built-in ones
  // when it declares none).
  static std::vector<SectionDescriptor> BuildSections(const std::vector<CatalogSection>& sections,
                                                      const std::vector<CatalogEntry>& entries, bool includeAll);
  // The document made from the built-in section table with no entries.
  static CatalogDocument CreateEmptyDocument();
  // The number label of an entry ("Lesson 3"): its sort key, or its position
  // in its section (from 1) when the sort key is kLast; empty for a number of
  // 0 or less.
  std::string FormatEntryNumber(int sortKey, int position);
  // Whether the section (trimmed, ignoring case) is the quiz section, whose
  // entries open as quizzes.
  static bool IsQuizSection(std::string_view sectionId);

 private:
  using IgnoreCaseHash = engine::text::IgnoreCaseHash;
  using IgnoreCaseEqual = engine::text::IgnoreCaseEqual;
  template <class T>
  using IdMap = std::unordered_map<std::string, T, IgnoreCaseHash, IgnoreCaseEqual>;
  // Keyed by the id inside the entry, which the map's entries keep alive.
  template <class T>
  using EntryIdMap = std::unordered_map<std::string_view, T, IgnoreCaseHash, IgnoreCaseEqual>;

  std::string GetCurrentLanguage() const;
  void OnLanguageChanged();
  bool TryLoadCacheFile();
  void LoadBundledCatalog();
  // Takes the document's entries over (callers hand in one they no longer need).
  void ApplyDocument(CatalogDocument document, bool remote, std::string_view label);
  // The number format in use: the localized one when usable, else the built-in one.
  std::string EntryNumberFormat() const;
  std::string NumberFormat(std::string_view key, std::string_view russianFormat, std::string_view otherFormat) const;
  static std::string FormatEntryNumber(std::string_view format, int sortKey, int position);
  // BuildSections over the entries' section keys, in the entries' order
  // (a key may come more than once).
  static std::vector<SectionDescriptor> BuildSections(const std::vector<CatalogSection>& sections,
                                                      const std::vector<std::string>& keys, bool includeAll);

  std::shared_ptr<IContentSource> source_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<IStructureInfoTable> infoTable_;

  // An entry and the key of its section, found by the entry's id.
  struct IndexedEntry {
    CatalogEntryPtr entry;
    std::string section;
  };

  EntryIdMap<IndexedEntry> entriesById_;
  std::vector<CatalogEntryPtr> entries_;
  std::vector<SectionDescriptor> sections_;
  IdMap<std::vector<SectionEntry>> rowsBySection_;
  std::shared_ptr<engine::CancellationTokenSource> remoteLoad_;
  engine::Event<> catalogChanged_;
  engine::EventSubscription languageSubscription_;
  std::string catalogVersion_{kBuiltInVersion};
  bool isRemoteContent_ = false;
  // The JSON of the document applied from the cache or the service.
  std::string appliedRemoteJson_;
};

}  // namespace velmora::learning
