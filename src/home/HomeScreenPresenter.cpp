/*
 * Turns the home view's events into navigation, saved-view handling, search and quiz rows, and
 * pushes the results back into the view. A start request first looks for a saved record of the
 * same key set: without one the loading screen opens at once, with one the key set and the record
 * wait in two pending fields until the prompt is answered by continue or restart. Both answers end
 * in the same opening step, which also stores the selection for a later visit. Subscriptions are
 * made in the constructor and dropped on disposal, so closing the screen hides the view without
 * detaching the handlers.
 */
#include "home/HomeScreenPresenter.h"

#include <algorithm>

#include "app/host/AppWindow.h"
#include "app/prefs/ContentSelectionPrefs.h"
#include "engine/core/Text.h"
#include "home/HomeScreenNames.h"
#include "home/LoadingScreenArgs.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/localization/StructureDisplayName.h"

namespace velmora {

namespace txt = engine::text;

// The log pointer is copied, not moved, into the base because search_ still reads it afterwards;
// localization is likewise shared by texts_ and search_.
HomeScreenPresenter::HomeScreenPresenter(std::shared_ptr<INavigationService> navigation,
                                         std::shared_ptr<HomeScreenView> view, std::shared_ptr<ISceneFacade> scene,
                                         std::shared_ptr<ISettingsService> settings,
                                         std::shared_ptr<IJsonRecordStore> records,
                                         std::shared_ptr<ILocalizationService> localization,
                                         std::shared_ptr<IHomeQuizSource> quizzes, std::shared_ptr<ILogService> log,
                                         std::shared_ptr<ILoadingOverlay> overlay)
    : ScreenPresenter(std::move(navigation), log),
      view_(std::move(view)),
      scene_(std::move(scene)),
      settings_(std::move(settings)),
      records_(std::move(records)),
      quizzes_(std::move(quizzes)),
      texts_(localization),
      search_(HomeTexts(localization), log.get()) {
  auto& v = *view_;
  // The first-start tour waits while the loading overlay covers the screen.
  if (overlay) {
    // The current state is read once here because the event reports later changes, and the overlay
    // may already be up when the presenter is built.
    v.HoldTour(overlay->IsVisible());
    if (auto* changed = overlay->VisibilityChanged()) On(*changed, [this](bool visible) { view_->HoldTour(visible); });
  }
  On(v.ViewerRequested, [this] { OpenViewerFromHome(); });
  On(v.CatalogueRequested, [this] { Navigation().OpenByName(HomeScreenNames::EntryList); });
  On(v.ProfileRequested, [this] { Navigation().OpenByName(HomeScreenNames::Profile); });
  On(v.StartRequested, [this](const std::string& keySet) { OpenViewerOrPromptContinue(keySet); });
  On(v.SearchScreenRequested, [this] { Navigation().OpenByName(HomeScreenNames::Search); });
  On(v.SearchQueryChanged, [this](const std::string& query) { SearchHome(query); });
  On(v.SearchResultChosen, [this](const std::string& value) { OpenHomeSearchResult(value); });
  On(v.QuitRequested, [] { app_window::QuitApplication(); });
  On(v.MinimizeRequested, [] { app_window::MinimizeWindow(); });
  On(v.WindowModeToggleRequested, [] { app_window::ToggleWindowedMode(); });
  On(v.StoriesRequested, [this] { Navigation().OpenByName(HomeScreenNames::Stories); });
  // A negative index is raised to 0, so -1 starts at the first story.
  On(v.StoryChosen, [this](int index) { Navigation().OpenByName(HomeScreenNames::Stories, {std::max(index, 0)}); });
  On(v.ContinueRequested, [this] { ContinueSavedViewer(); });
  On(v.RestartRequested, [this] { RestartViewer(); });
  On(v.CatalogueCardRequested, [this] { Navigation().OpenByName(HomeScreenNames::EntryList); });
  On(v.GalleryRequested, [this] { Navigation().OpenByName(HomeScreenNames::Gallery); });
  On(v.QuizChosen, [this](const std::string& quizId) { OpenQuizFromHome(quizId); });
}

void HomeScreenPresenter::Open(const ScreenArgs&) {
  // The route is stored before the view check, so it is recorded even when the view is already
  // gone.
  settings_->SetLastRoute(kHomeRoute);
  if (!engine::IsAlive(view_)) return;
  view_->Show();
  view_->ClearSearch();
  // The quiz is read again on each opening, so progress made since the last visit shows up on the
  // card.
  RefreshQuizList();
}

void HomeScreenPresenter::Close() {
  if (engine::IsAlive(view_)) view_->Hide();
}

void HomeScreenPresenter::OnDispose() { subscriptions_.clear(); }

std::string HomeScreenPresenter::MapCategoryAlias(std::string_view part) {
  // Matching is by substring and the first fragment found wins, so the order counts:
  // "Left_UpperLimb" gives "upperlimb", and "head_trunk" would give "head". The text is lowered
  // first, so a fragment has to be lower case to match. A part that matches nothing returns empty
  // and the caller drops it.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kAliases = {{
      {"head", "head"},
      {"upperlimb", "upperlimb"},
      {"lowerlimb", "lowerlimb"},
      {"trunk", "trunk"},
      {ContentSelectionPrefs::kDefaultRegionKey, ContentSelectionPrefs::kDefaultRegionKey},
  }};
  const std::string text = txt::ToLower(txt::Trim(part));
  for (const auto& [fragment, key] : kAliases) {
    if (text.find(fragment) != std::string::npos) return std::string(key);
  }
  return {};
}

// The result names the saved record, so the order in which regions were picked must not change it.
// For example "Trunk+left_upperlimb+Right_UpperLimb" becomes "trunk+upperlimb": both arms fall
// into one category and the keys are sorted.
std::string HomeScreenPresenter::NormalizeCategoryKeySet(std::string_view keySet) {
  if (txt::IsBlank(keySet)) return {};
  std::vector<std::string> keys;
  for (const auto& part : txt::Split(keySet, '+', txt::SplitRemoveEmpty)) {
    std::string key = MapCategoryAlias(part);
    if (txt::IsBlank(key)) continue;
    if (std::none_of(keys.begin(), keys.end(), [&](const std::string& k) { return txt::EqualsIgnoreCase(k, key); })) {
      keys.push_back(std::move(key));
    }
  }
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return txt::CompareIgnoreCase(a, b) < 0;
  });
  return txt::Join(keys, kKeySetSeparator);
}

void HomeScreenPresenter::OpenViewerFromHome() {
  // What the scene holds now takes precedence; the stored selection is the fallback. If both are
  // empty, the next call logs a warning and opens nothing.
  std::string keySet = scene_->Model().KeyState()->ContentId();
  if (keySet.empty()) keySet = ContentSelectionPrefs::GetContentSelection();
  OpenViewerOrPromptContinue(keySet);
}

void HomeScreenPresenter::OpenViewerOrPromptContinue(const std::string& keySet) {
  if (keySet.empty()) {
    Log().Warning("The home screen was asked to open an empty key set.");
    return;
  }
  const std::string name = NormalizeCategoryKeySet(keySet);
  if (!name.empty()) {
    auto record = records_->Load<SavedViewerState>(name);
    // Different key sets can share a normalized name, such as a left and a right arm, so the
    // record's full ContentId must also match before it is offered. A record that hides nothing is
    // not worth a prompt, and the viewer opens directly.
    if (record && !record->HiddenIds.empty() && txt::EqualsIgnoreCase(record->ContentId, keySet)) {
      // Both pending fields are set before the prompt appears, because ContinueSavedViewer and
      // RestartViewer read their data from there and not from the click.
      pendingKeySet_ = keySet;
      pendingViewerState_ = std::move(record);
      if (engine::IsAlive(view_)) view_->ShowContinuePrompt();
      return;
    }
  }
  OpenViewerWithSelection(keySet);
}

void HomeScreenPresenter::OpenViewerWithSelection(const std::string& selection) {
  if (selection.empty()) {
    Log().Warning("The home screen was asked to open an empty selection.");
    return;
  }
  // Stored before navigating, so that OpenViewerFromHome can fall back on it when the scene
  // reports no content.
  ContentSelectionPrefs::SaveContentSelection(selection);
  Navigation().Open<LoadingScreenView>(LoadingScreenArgs::OpenSelection(selection));
}

void HomeScreenPresenter::ContinueSavedViewer() {
  if (engine::IsAlive(view_)) view_->HideContinuePrompt();
  std::string selection = pendingKeySet_;
  if (pendingViewerState_) {
    // The record is handed to the store before the loading screen opens. Its own ContentId, when
    // set, replaces the pending key set as the selection.
    records_->SetPendingRecord(*pendingViewerState_);
    if (!pendingViewerState_->ContentId.empty()) selection = pendingViewerState_->ContentId;
  }
  pendingViewerState_.reset();
  OpenViewerWithSelection(selection);
}

void HomeScreenPresenter::RestartViewer() {
  if (engine::IsAlive(view_)) view_->HideContinuePrompt();
  // The record's own key is preferred for the deletion; without one, the name is rebuilt in the
  // way the record was looked up. The reset must come after this, since the key is read from the
  // pending record.
  if (pendingViewerState_ && !txt::IsBlank(pendingViewerState_->ContentKey)) {
    records_->Delete(pendingViewerState_->ContentKey);
  } else if (!txt::IsBlank(pendingKeySet_)) {
    records_->Delete(NormalizeCategoryKeySet(pendingKeySet_));
  }
  pendingViewerState_.reset();
  OpenViewerWithSelection(pendingKeySet_);
}

void HomeScreenPresenter::OpenQuizFromHome(const std::string& quizId) {
  if (txt::IsBlank(quizId) || !quizzes_) return;
  auto quiz = quizzes_->TryGetQuiz(quizId);
  if (!quiz) return;
  // A quiz without a scene, or with a blank selection for it, opens directly. Otherwise the
  // loading screen gets both the selection to load and the quiz argument to pass on.
  if (!quiz->NeedsScene || txt::IsBlank(quiz->SceneSelection)) {
    Navigation().OpenByName(HomeScreenNames::Quiz, {QuizLaunchArgument(quizId)});
    return;
  }
  Navigation().Open<LoadingScreenView>(LoadingScreenArgs::OpenQuiz(quiz->SceneSelection, QuizLaunchArgument(quizId)));
}

void HomeScreenPresenter::RefreshQuizList() {
  if (!engine::IsAlive(view_)) return;
  auto quiz = quizzes_ ? quizzes_->GetLatestQuiz() : std::nullopt;
  if (!quiz) {
    view_->SetQuizItems({});
    return;
  }
  // The total is raised to 0 first because std::clamp needs a lower bound that is not above the
  // upper one. With 12 answered of 10, the row shows 10 of 10 and a ratio of 1.
  const int total = std::max(quiz->QuestionCount, 0);
  const int answered = std::clamp(quiz->AnsweredCount, 0, total);
  HomeQuizRow row;
  row.QuizId = quiz->QuizId;
  row.Title = txt::IsBlank(quiz->Title) ? texts_.LocalizeOr(kQuizTitleKey, kQuizTitleFallback)
                                       : StructureDisplayName::OfList(quiz->Title, texts_.Localization());
  std::string progress = texts_.LocalizeOr(kQuizProgressKey, kQuizProgressFallback);
  progress = txt::Replace(progress, "{0}", std::to_string(answered));
  row.ProgressText = txt::Replace(progress, "{1}", std::to_string(total));
  // A quiz without questions gets ratio 0 instead of a division by zero.
  row.ProgressRatio = total == 0 ? 0.0f : static_cast<float>(answered) / static_cast<float>(total);
  row.ScoreText = std::to_string(std::max(quiz->Score, 0)) + " pts";
  const int seconds = std::max(quiz->ElapsedSeconds, 0);
  char time[16];
  // Minutes are not carried into hours: 125 seconds give "2:05" and 3725 give "62:05". The largest
  // int needs 11 characters and the terminator, which fits the buffer.
  std::snprintf(time, sizeof time, "%d:%02d", seconds / 60, seconds % 60);
  row.TimeText = time;
  view_->SetQuizItems({row});
}

void HomeScreenPresenter::SearchHome(const std::string& query) {
  if (!engine::IsAlive(view_)) return;
  search_.Search(query, searchRows_);
  view_->SetSearchResults(searchRows_);
}

void HomeScreenPresenter::OpenHomeSearchResult(const std::string& value) {
  // A value that yields no arguments is ignored and the home screen stays as it is.
  auto args = HomeSearch::OpenArgumentsFor(value);
  if (args) Navigation().Open<LoadingScreenView>(std::move(*args));
}

}  // namespace velmora
