#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/ISettingsService.h"
#include "backend/IUserStateService.h"
#include "engine/core/Container.h"
#include "learning/IContentCatalog.h"
#include "learning/IEntryCatalog.h"
#include "learning/IItemRecordStore.h"
#include "learning/IProgressStore.h"
#include "learning/IStructureGroupResolver.h"
#include "sections/EntryListView.h"
#include "sections/IRemoteImageCache.h"
#include "ui/screens/ScreenPresenter.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora::sections {

// The catalogue screen's presenter. Without a query it lists the catalogue's
// sections, each with the picture of its first listable entry; with one it
// searches the listable entries (numbered over the whole catalogue) by title
// and subtitle, from three characters also by body text, and lists the best
// twelve: title matches first, then subtitle matches, then body matches, each
// by number. One cancellable refresh at a time fills the list.
class EntryListPresenter : public ScreenPresenter {
 public:
  static constexpr std::string_view RefreshOperation = "RefreshEntries";
  static constexpr std::size_t MaxResults = 12;
  struct Texts {
    static constexpr std::string_view HintKey = "entries.hint";
    static constexpr std::string_view ToggleKey = "entries.toggle";
    // The same key and fallback as the section panel's loading text.
    static constexpr std::string_view LoadingKey = "entries.loading";
    static constexpr std::string_view NoResultsKey = "entries.no_results";
    // The same text as the search screen's no-results label.
    static constexpr std::string_view NoResultsFallback = "Nothing was found";
  };

  struct NumberedEntry {
    learning::CatalogEntryPtr entry;
    int number = 0;
  };

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<EntryListView>>, ISettingsService,
                              ILocalizationService, engine::InjectOptional<ISceneFacade>, learning::IEntryCatalog,
                              learning::IContentCatalog, learning::IProgressStore, IRemoteImageCache,
                              engine::InjectOptional<learning::IItemRecordStore>,
                              engine::InjectOptional<IUserStateService>,
                              engine::InjectOptional<learning::IStructureGroupResolver>, ILogService>;
  EntryListPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<EntryListView> view,
                     std::shared_ptr<ISettingsService> settings, std::shared_ptr<ILocalizationService> localization,
                     std::shared_ptr<ISceneFacade> scene, std::shared_ptr<learning::IEntryCatalog> entries,
                     std::shared_ptr<learning::IContentCatalog> catalog,
                     std::shared_ptr<learning::IProgressStore> progress, std::shared_ptr<IRemoteImageCache> images,
                     std::shared_ptr<learning::IItemRecordStore> records, std::shared_ptr<IUserStateService> users,
                     std::shared_ptr<learning::IStructureGroupResolver> groups, std::shared_ptr<ILogService> log);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  void OnEntryClicked(const std::string& id);
  void OnQueryChanged(const std::string& value);
  void OpenViewer();

  const std::string& Query() const { return query_; }
  int SelectedIndex() const { return selectedIndex_; }
  // The refresh started last.
  const std::optional<engine::Task<void>>& Refresh() const { return refresh_; }

  static bool IsListableEntry(const learning::CatalogEntry* entry);
  static bool EntryMatchesQuery(const learning::CatalogEntry& entry, std::string_view query);
  static int EntryMatchRank(const learning::CatalogEntry& entry, std::string_view query);

 protected:
  void OnDispose() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void UpdateHeader();
  void StartRefresh();
  void CancelRefresh();
  engine::Task<void> RefreshEntriesAsync(engine::CancellationToken token);
  std::vector<EntryRow> SearchRows() const;
  EntryRow BuildSectionRow(const learning::SectionDescriptor& section) const;
  std::vector<NumberedEntry> GetVisibleEntries() const;
  SectionsTexts Texts() const { return SectionsTexts(localization_); }

  std::shared_ptr<EntryListView> view_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<ISceneFacade> scene_;
  std::shared_ptr<learning::IEntryCatalog> entries_;
  std::shared_ptr<learning::IContentCatalog> catalog_;
  std::shared_ptr<learning::IProgressStore> progress_;
  std::shared_ptr<IRemoteImageCache> images_;
  std::shared_ptr<learning::IItemRecordStore> records_;
  std::shared_ptr<IUserStateService> users_;
  std::shared_ptr<learning::IStructureGroupResolver> groups_;
  int selectedIndex_ = 0;
  std::string query_;
  std::unique_ptr<engine::CancellationTokenSource> refreshSource_;
  std::optional<engine::Task<void>> refresh_;
  bool subscribed_ = false;
  std::vector<engine::EventToken> tokens_;
};

}  // namespace velmora::sections
