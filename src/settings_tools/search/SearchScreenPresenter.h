#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "settings_tools/SettingsToolsTexts.h"
#include "settings_tools/search/SearchFilterMode.h"
#include "settings_tools/search/SearchScreenQuery.h"
#include "settings_tools/search/SearchScreenView.h"
#include "ui/screens/ScreenPresenter.h"

namespace velmora {

// The search screen's presenter: every change of the field runs a full
// search (SearchScreenQuery) and fills the list under one header; only the
// first filter tab searches. A chosen result opens its content through the
// loading screen: a content selection with the seven arguments of a saved
// selection, any other group key brought to the full content prefix, with
// the item key.
class SearchScreenPresenter : public ScreenPresenter {
 public:
  static constexpr std::string_view kHeaderFallback = "Structures";

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<SearchScreenView>>,
                              ILocalizationService, ILogService>;
  SearchScreenPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<SearchScreenView> view,
                        std::shared_ptr<ILocalizationService> localization, std::shared_ptr<ILogService> log);
  // With the matching given (the tests' and the benchmark's data).
  SearchScreenPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<SearchScreenView> view,
                        std::shared_ptr<ILocalizationService> localization, std::shared_ptr<ILogService> log,
                        std::unique_ptr<SearchScreenQuery> query);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  void RunSearch(std::string_view query);
  void OnFilterChanged(SearchFilterMode mode);
  void OnResultChosen(const std::string& groupKey, const std::string& itemKey);

  const std::string& Query() const { return query_; }
  SearchFilterMode FilterMode() const { return filterMode_; }
  const SearchScreenQuery& Matching() const { return *search_; }

 protected:
  void OnDispose() override;

 private:
  void Subscribe();

  std::shared_ptr<SearchScreenView> view_;
  SettingsToolsTexts texts_;
  std::unique_ptr<SearchScreenQuery> search_;
  SearchFilterMode filterMode_ = SearchFilterMode::All;
  std::string query_;
  engine::EventToken queryToken_;
  engine::EventToken filterToken_;
  engine::EventToken closeToken_;
  engine::EventToken resultToken_;
};

}  // namespace velmora
