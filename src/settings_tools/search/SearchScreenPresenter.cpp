/*
 * Turns the search view's events into searches and navigation. Typing and tab changes both end in
 * RunSearch, which stores the text, clears the list and refills it from the matching; choosing a
 * row builds loading arguments and opens the loading screen. The query and filter are held here as
 * well as in the view, so Open resets them just before the view resets its own. Subscriptions are
 * made at construction and taken back in OnDispose.
 */
#include "settings_tools/search/SearchScreenPresenter.h"

#include <any>

#include "engine/core/Text.h"
#include "settings_tools/search/SearchDataFiles.h"
#include "settings_tools/search/SearchRules.h"
#include "ui/loading/LoadingScreenView.h"

namespace velmora {

namespace {

std::unique_ptr<SearchScreenQuery> BuiltInQuery(ILogService* log) {
  // The screen names a missing configuration; the indexes are read with the
  // lower-cased path after the prefix.
  return std::make_unique<SearchScreenQuery>(SearchDataFiles::LoadConfig(log, true), [log](std::string_view language) {
    // The loader keeps the raw log pointer and uses it on later index reads, so the log must
    // outlive the query.
    return SearchDataFiles::LoadIndex(language, log, SearchDataFiles::PathCase::LowerAfterPrefix);
  });
}

}  // namespace

// The pointers are copied rather than moved, because log.get() is evaluated in the same argument
// list, in no fixed order with the other arguments.
SearchScreenPresenter::SearchScreenPresenter(std::shared_ptr<INavigationService> navigation,
                                             std::shared_ptr<SearchScreenView> view,
                                             std::shared_ptr<ILocalizationService> localization,
                                             std::shared_ptr<ILogService> log)
    : SearchScreenPresenter(navigation, view, localization, log, BuiltInQuery(log.get())) {}

SearchScreenPresenter::SearchScreenPresenter(std::shared_ptr<INavigationService> navigation,
                                             std::shared_ptr<SearchScreenView> view,
                                             std::shared_ptr<ILocalizationService> localization,
                                             std::shared_ptr<ILogService> log,
                                             std::unique_ptr<SearchScreenQuery> query)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      texts_(std::move(localization)),
      search_(std::move(query)) {
  Subscribe();
}

void SearchScreenPresenter::Subscribe() {
  if (!view_) return;
  // The handlers capture this, so their tokens are kept to remove them before the presenter goes
  // away.
  queryToken_ = view_->QueryChanged.Add([this](const std::string& query) { RunSearch(query); });
  filterToken_ = view_->FilterChanged.Add([this](SearchFilterMode mode) { OnFilterChanged(mode); });
  closeToken_ = view_->CloseRequested.Add([this] {
    if (auto navigation = NavigationPtr()) navigation->NavigateBack();
  });
  resultToken_ = view_->ResultChosen.Add(
      [this](const std::string& groupKey, const std::string& itemKey) { OnResultChosen(groupKey, itemKey); });
}

void SearchScreenPresenter::OnDispose() {
  if (!view_) return;
  view_->QueryChanged.Remove(queryToken_);
  view_->FilterChanged.Remove(filterToken_);
  view_->CloseRequested.Remove(closeToken_);
  view_->ResultChosen.Remove(resultToken_);
}

void SearchScreenPresenter::Open(const ScreenArgs&) {
  query_.clear();
  filterMode_ = SearchFilterMode::All;
  if (engine::IsAlive(view_)) view_->ShowScreenView();
}

void SearchScreenPresenter::Close() {
  if (engine::IsAlive(view_)) view_->HideScreenView();
}

void SearchScreenPresenter::OnFilterChanged(SearchFilterMode mode) {
  filterMode_ = mode;
  // RunSearch takes a string view and overwrites query_, so a copy is passed instead of the member
  // itself.
  RunSearch(std::string(query_));
}

void SearchScreenPresenter::RunSearch(std::string_view query) {
  query_ = std::string(query);
  if (!engine::IsAlive(view_)) return;
  view_->ClearResults();
  if (engine::text::IsBlank(query_)) {
    // Spaces alone keep the typing state; an empty field is neutral.
    if (!view_->HasQueryText()) view_->SetResultState(false, false, false);
    return;
  }
  // With a filter other than All the old rows are already cleared, and the matching is not run.
  if (filterMode_ != SearchFilterMode::All) {
    view_->ShowNoResults();
    return;
  }
  auto rows = search_->Run(query_, texts_.Localization());
  if (rows.empty()) {
    view_->ShowNoResults();
    return;
  }
  // The header is captioned like the first tab.
  view_->AddResultHeader(texts_.LocalizeOr(SearchScreenView::Texts::TabKeys[0], kHeaderFallback));
  // Adding a row is what switches the view to its rows state; the header alone does not.
  for (auto& row : rows) view_->AddResultRow(row.Text, std::move(row.GroupKey), std::move(row.ItemKey));
}

void SearchScreenPresenter::OnResultChosen(const std::string& groupKey, const std::string& itemKey) {
  if (engine::text::IsEmpty(groupKey)) {
    Log().Warning("A search result without a group key was chosen; nothing opens.");
    return;
  }
  Log().Info("Search result chosen: group '" + groupKey + "', item '" + itemKey + "'.");
  auto navigation = NavigationPtr();
  if (!navigation) return;
  // Under the key rules 'partknee' becomes 'part_knee' and 'knee' gets the full prefix too, while
  // a key holding '_system' gets the saved-selection arguments.
  auto arguments = search_rules::LoadingArgumentsFor(groupKey, itemKey);
  // Logged before the arguments are moved into Open.
  Log().Info("Opening " + arguments.GetOr<std::string>(0, {}) + " at " + itemKey + ".");
  navigation->Open<LoadingScreenView>(std::move(arguments));
}

}  // namespace velmora
