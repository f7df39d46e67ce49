/*
 * Runs the catalogue list: view events change the query or open something, and changes of query,
 * language or catalogue start a new refresh. StartRefresh cancels the previous run, shows the
 * loading message and starts RefreshEntriesAsync, which builds section rows or search rows, loads
 * their pictures and hands them to the view. The fields are shared between the handlers and the
 * refresh, so a refresh checks its token after waiting and before it touches the view. Open
 * subscribes, while Close and OnDispose cancel and unsubscribe.
 */
#include "sections/EntryListPresenter.h"

#include <algorithm>

#include "app/prefs/ContentSelectionPrefs.h"
#include "engine/core/Text.h"
#include "home/LoadingScreenArgs.h"
#include "scene/names/ContentLanguage.h"
#include "sections/CatalogueQuiz.h"
#include "sections/CatalogueRows.h"
#include "sections/EntryPictureSources.h"
#include "sections/SectionPanelView.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/navigation/RouteNames.h"
#include "home/HomeScreenNames.h"
#include "sections/ScreenRoutes.h"

namespace velmora::sections {

namespace text = engine::text;
using text::StringComparison;

EntryListPresenter::EntryListPresenter(std::shared_ptr<INavigationService> navigation,
                                       std::shared_ptr<EntryListView> view, std::shared_ptr<ISettingsService> settings,
                                       std::shared_ptr<ILocalizationService> localization,
                                       std::shared_ptr<ISceneFacade> scene,
                                       std::shared_ptr<learning::IEntryCatalog> entries,
                                       std::shared_ptr<learning::IContentCatalog> catalog,
                                       std::shared_ptr<learning::IProgressStore> progress,
                                       std::shared_ptr<IRemoteImageCache> images,
                                       std::shared_ptr<learning::IItemRecordStore> records,
                                       std::shared_ptr<IUserStateService> users,
                                       std::shared_ptr<learning::IStructureGroupResolver> groups,
                                       std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      settings_(std::move(settings)),
      localization_(std::move(localization)),
      scene_(std::move(scene)),
      entries_(std::move(entries)),
      catalog_(std::move(catalog)),
      progress_(std::move(progress)),
      images_(std::move(images)),
      records_(std::move(records)),
      users_(std::move(users)),
      groups_(std::move(groups)) {}

// Each opening starts afresh with no query and the first tab selected. On a first open the view is
// reset before Subscribe, so events raised by the reset do not reach the handlers. The refresh
// comes last, when the query is already empty.
void EntryListPresenter::Open(const ScreenArgs&) {
  settings_->SetLastRoute(RouteNames::EntryList);
  selectedIndex_ = 0;
  query_.clear();
  UpdateHeader();
  view_->ShowScreenView();
  view_->SetSelectedIndex(0, false);
  view_->ClearQuery();
  view_->SetSearchActive(false);
  view_->SetListExpanded(true);
  Subscribe();
  StartRefresh();
}

void EntryListPresenter::Close() {
  CancelRefresh();
  view_->HideScreenView();
  Unsubscribe();
}

// Repeats the cleanup of Close without hiding the view. Both steps do nothing if Close has already
// run.
void EntryListPresenter::OnDispose() {
  CancelRefresh();
  Unsubscribe();
}

void EntryListPresenter::Subscribe() {
  if (subscribed_) return;
  subscribed_ = true;
  // The order matters: Unsubscribe removes these tokens by their position, 0 to 8. A handler added
  // in the middle shifts the later indices there.
  tokens_ = {
      view_->EntryClicked.Add([this](const std::string& id) { OnEntryClicked(id); }),
      view_->QueryChanged.Add([this](const std::string& value) { OnQueryChanged(value); }),
      view_->SelectionChanged.Add([this](int value) { selectedIndex_ = value; }),
      view_->NavHomeClicked.Add([this] { Navigation().OpenByName(ScreenRoutes::Home); }),
      view_->NavViewerClicked.Add([this] { OpenViewer(); }),
      view_->NavSearchClicked.Add([this] { Navigation().OpenByName(HomeScreenNames::Search); }),
      view_->NavProfileClicked.Add([this] { Navigation().OpenByName(ScreenRoutes::Profile); }),
      localization_->LanguageChanged().Add([this] {
        UpdateHeader();
        StartRefresh();
      }),
      catalog_->CatalogChanged().Add([this] { StartRefresh(); }),
  };
}

void EntryListPresenter::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  view_->EntryClicked.Remove(tokens_[0]);
  view_->QueryChanged.Remove(tokens_[1]);
  view_->SelectionChanged.Remove(tokens_[2]);
  view_->NavHomeClicked.Remove(tokens_[3]);
  view_->NavViewerClicked.Remove(tokens_[4]);
  view_->NavSearchClicked.Remove(tokens_[5]);
  view_->NavProfileClicked.Remove(tokens_[6]);
  localization_->LanguageChanged().Remove(tokens_[7]);
  catalog_->CatalogChanged().Remove(tokens_[8]);
  tokens_.clear();
}

void EntryListPresenter::UpdateHeader() {
  const auto texts = Texts();
  view_->SetHeaderTexts(texts.LocalizeOr(Texts::HintKey, EntryListView::DefaultHint),
                        texts.LocalizeOr(Texts::ToggleKey, EntryListView::DefaultToggle));
}

// Does nothing when no source exists, so it may be called repeatedly. Dropping the source after
// cancelling leaves the running refresh with its own copy of the token.
void EntryListPresenter::CancelRefresh() {
  if (!refreshSource_) return;
  refreshSource_->Cancel();
  refreshSource_.reset();
}

// The old run is cancelled before the new token is made, so a slow earlier search cannot overwrite
// the rows of a later one.
void EntryListPresenter::StartRefresh() {
  CancelRefresh();
  refreshSource_ = std::make_unique<engine::CancellationTokenSource>();
  auto token = refreshSource_->Token();
  view_->ShowMessage(Texts().LocalizeOr(Texts::LoadingKey, EntryListView::DefaultMessage));
  refresh_ = RunSafeAsync([this, token]() { return RefreshEntriesAsync(token); }, std::string(RefreshOperation));
}

engine::Task<void> EntryListPresenter::RefreshEntriesAsync(engine::CancellationToken token) {
  // Keeps the presenter alive while the coroutine is suspended, since it uses fields after each
  // wait.
  auto self = engine::KeepAlive(this);
  if (!query_.empty()) {
    auto rows = co_await CatalogueRows::LoadImagesAsync(SearchRows(), images_, LogPtr(), true, token);
    // Needed even though a cancelled fetch throws: a row without sources never looks at the token,
    // so a list without pictures would otherwise reach the view after cancellation.
    if (token.IsCancellationRequested()) co_return;
    if (rows.empty()) {
      view_->ShowEmpty(Texts().LocalizeOr(Texts::NoResultsKey, Texts::NoResultsFallback));
      co_return;
    }
    view_->SetRows(rows);
    // Marks are set after the rows they refer to. An account that may not see markers gets an
    // empty set, as does the section list below.
    view_->MarkRows(CatalogueRows::CanShowRecordMarkers(records_.get(), users_.get())
                        ? CatalogueRows::MarkedIds(records_.get(), rows)
                        : IdSet{});
    co_return;
  }
  std::vector<EntryRow> rows;
  for (const auto& section : catalog_->Sections()) rows.push_back(BuildSectionRow(section));
  rows = co_await CatalogueRows::LoadImagesAsync(std::move(rows), images_, LogPtr(), true, token);
  if (token.IsCancellationRequested()) co_return;
  view_->SetRows(rows);
  view_->MarkRows({});
}

// An entry needs an id, body text and at least one content id to be listed. Null is accepted and
// gives false, so lookup results can be passed in directly.
bool EntryListPresenter::IsListableEntry(const learning::CatalogEntry* entry) {
  return entry && !text::IsBlank(entry->Id) && !text::IsBlank(entry->Body) && !entry->ContentIds.empty();
}

bool EntryListPresenter::EntryMatchesQuery(const learning::CatalogEntry& entry, std::string_view query) {
  if (!text::IsBlank(entry.Title) && text::Contains(entry.Title, query, StringComparison::OrdinalIgnoreCase)) {
    return true;
  }
  if (!text::IsBlank(entry.Subtitle) && text::Contains(entry.Subtitle, query, StringComparison::OrdinalIgnoreCase)) {
    return true;
  }
  // Shorter queries stop at title and subtitle: "ab" does not search the body, "abc" does. The
  // length is counted in UTF-16 units, not in bytes, so two accented letters still count as two.
  if (text::Utf16Length(query) < 3) return false;
  return !text::IsBlank(entry.Body) && text::Contains(entry.Body, query, StringComparison::OrdinalIgnoreCase);
}

// Returns 0 for a title match, 1 for a subtitle match and 2 for the rest. It does not test the
// body, so 2 means a body match only for an entry that has already passed EntryMatchesQuery.
int EntryListPresenter::EntryMatchRank(const learning::CatalogEntry& entry, std::string_view query) {
  if (!text::IsBlank(entry.Title) && text::Contains(entry.Title, query, StringComparison::OrdinalIgnoreCase)) return 0;
  if (text::IsBlank(entry.Subtitle)) return 2;
  return text::Contains(entry.Subtitle, query, StringComparison::OrdinalIgnoreCase) ? 1 : 2;
}

// Numbers run over listable entries and leave no gaps: if the second of four entries has no body,
// the other three are numbered 1, 2 and 3. Numbering happens before any search, so an entry keeps
// its number whatever the query.
std::vector<EntryListPresenter::NumberedEntry> EntryListPresenter::GetVisibleEntries() const {
  std::vector<NumberedEntry> visible;
  for (const auto& entry : entries_->Entries()) {
    if (IsListableEntry(entry.get())) visible.push_back({entry, static_cast<int>(visible.size()) + 1});
  }
  return visible;
}

std::vector<EntryRow> EntryListPresenter::SearchRows() const {
  const auto& completed = progress_->CompletedIds();
  std::vector<std::pair<int, NumberedEntry>> found;
  for (auto& numbered : GetVisibleEntries()) {
    if (EntryMatchesQuery(*numbered.entry, query_)) found.emplace_back(EntryMatchRank(*numbered.entry, query_), numbered);
  }
  // Sorts by rank, then by number. Matches of rank 0 number 9, rank 1 number 2 and rank 0 number 4
  // come out as 4, 9, 2. Numbers are unique, so no two matches tie.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.number < b.second.number;
  });
  // Cut after sorting, so the weakest matches are the ones dropped.
  if (found.size() > MaxResults) found.resize(MaxResults);
  std::vector<EntryRow> rows;
  const auto texts = Texts();
  for (const auto& [rank, numbered] : found) {
    const auto& entry = *numbered.entry;
    rows.emplace_back(entry.Id, CatalogueRows::FormatNumber(numbered.number, texts), entry.Title, entry.Subtitle,
                      completed.count(entry.Id) > 0, EntryPictureSources::ForEntryList(entry), nullptr,
                      progress_->GetProgress(entry.Id), true);
  }
  return rows;
}

// Takes the picture sources of the section's first listable entry and adds the section's own
// picture after them, as a last resort. A section without listable entries is left with its own
// picture alone.
EntryRow EntryListPresenter::BuildSectionRow(const learning::SectionDescriptor& section) const {
  std::vector<std::string> sources;
  for (const auto& sectionEntry : catalog_->GetSectionEntries(section.Id())) {
    // The section's item is looked up by id in the entry catalogue, and a missing entry is passed
    // over by the null check in IsListableEntry.
    auto entry = entries_->GetEntry(sectionEntry.Id());
    if (IsListableEntry(entry.get())) {
      sources = EntryPictureSources::ForEntryList(*entry);
      break;
    }
  }
  // The section's own picture when its entries name none.
  EntryPictureSources::AddUnique(sources, EntryPictureSources::KindPicture(section.Id()));
  const auto texts = Texts();
  return EntryRow(section.Id(), texts.SectionLabel(section), texts.SectionTitle(section), "", false, std::move(sources),
                  nullptr, 0.0f, false);
}

void EntryListPresenter::OnQueryChanged(const std::string& value) {
  const std::string next = text::Trim(value);
  const std::string shown = text::Trim(view_->GetQuery());
  // A non-empty value while the search box is already empty is out of date, for example one
  // delivered after the box was cleared, and must not bring the old search back. An empty value
  // goes through, which returns the list to sections.
  if (!next.empty() && shown.empty()) return;
  query_ = next;
  view_->SetSearchActive(!query_.empty());
  StartRefresh();
}

// Row ids can be section ids or entry ids, because both kinds of list raise the same event.
// Sections are tried first, so an id used by both opens the section.
void EntryListPresenter::OnEntryClicked(const std::string& id) {
  if (id.empty()) return;
  for (const auto& section : catalog_->Sections()) {
    if (section.Id() == id) {
      Navigation().Open<SectionPanelView>({id});
      return;
    }
  }
  auto entry = entries_->GetEntry(id);
  if (!entry) {
    Log().Warning("The catalogue has no entry " + id + "; nothing to open");
    return;
  }
  // Tested before the ordinary opening below, which would start the entry as a lesson. The group
  // resolver is optional, and QuestionNames accepts null for it.
  if (CatalogueQuiz::IsQuiz(*entry)) {
    Navigation().Open<LoadingScreenView>(CatalogueQuiz::LoadingArgs(
        *entry, CatalogueQuiz::QuestionNames(*entry, groups_.get()), ContentLanguageCode(*settings_)));
    return;
  }
  Navigation().Open<LoadingScreenView>(LoadingScreenArgs::OpenItem(id));
}

void EntryListPresenter::OpenViewer() {
  // The scene is optional and may have no key state; both cases give an empty id. The saved
  // selection then goes through the loading screen, while a scene with content goes straight to
  // the viewer without loading again.
  const std::string contentId =
      scene_ && scene_->Model().KeyState() ? scene_->Model().KeyState()->ContentId() : std::string();
  if (contentId.empty()) {
    Navigation().Open<LoadingScreenView>(LoadingScreenArgs::OpenSelection(ContentSelectionPrefs::GetContentSelection()));
    return;
  }
  Navigation().OpenByName(HomeScreenNames::MainViewer);
}

}  // namespace velmora::sections
