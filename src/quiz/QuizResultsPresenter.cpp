/*
 * Shows the outcome of a quiz and leads from there to a replay, the viewer or the profile. Open
 * sorts its arguments by type into progress_, result_, playedQuiz_, returnSnapshot_ and origin_,
 * fills the view from them and subscribes to its buttons; Close unsubscribes and drops the played
 * quiz, the result and the origin. The button handlers read those same fields, so they rely on the
 * last Open. A replay is looked for in two ways: first over objects present in the scene, then
 * through the loading screen with the structure ids of the stored result.
 */
#include "quiz/QuizResultsPresenter.h"

#include <algorithm>
#include <unordered_set>

#include "app/settings/SettingsRecord.h"
#include "engine/core/Text.h"
#include "home/LoadingScreenArgs.h"
#include "home/ViewerReturnFlag.h"
#include "quiz/QuizTextTable.h"
#include "quiz/StructureReferences.h"
#include "scene/services/VisibilitySnapshot.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/localization/StructureDisplayName.h"

namespace velmora {

namespace txt = engine::text;

QuizResultsPresenter::QuizResultsPresenter(std::shared_ptr<QuizResultsView> view,
                                           std::shared_ptr<INavigationService> navigation,
                                           std::shared_ptr<IQuizFeedbackMessages> feedback,
                                           std::shared_ptr<ISceneFacade> scene,
                                           std::shared_ptr<IQuizResultsQuery> results,
                                           std::shared_ptr<IStructureReferences> references,
                                           std::shared_ptr<ILocalizationService> localization,
                                           std::shared_ptr<ILogService> log, std::shared_ptr<ScreenRegistry> screens)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      feedback_(std::move(feedback)),
      scene_(std::move(scene)),
      results_(std::move(results)),
      references_(std::move(references)),
      localization_(std::move(localization)),
      screens_(std::move(screens)) {}

// An absent registry, an unknown name or a registration without a view type is logged, and no
// navigation takes place.
void QuizResultsPresenter::ResetAndOpenByName(std::string_view name) {
  auto registration = screens_ ? screens_->FindByName(name) : nullptr;
  if (!registration || !registration->ViewType()) {
    Log().Error("No screen is registered under the name '" + std::string(name) + "'");
    return;
  }
  Navigation().ResetAndOpenScreen(*registration->ViewType(), {});
}

// Minutes are not split into hours: 125 gives "2:05" and 3600 gives "60:00". Negative input counts
// as 0 and gives "0:00".
std::string QuizResultsPresenter::FormatDuration(int seconds) {
  seconds = std::max(0, seconds);
  int rest = seconds % 60;
  return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

std::string QuizResultsPresenter::FormatScore(int correct, int total) {
  // The total is raised to 0 first because std::clamp needs its lower bound not to exceed the
  // upper one. With correct 7 and total 5 the text is "5 / 5".
  total = std::max(0, total);
  return std::to_string(std::clamp(correct, 0, total)) + std::string(QuizResultsView::Separator) +
         std::to_string(total);
}

std::string QuizResultsPresenter::FormatPercent(float percent) { return std::to_string(RoundPercent(percent)) + "%"; }

// Tells ids from other text by their prefix, so a label that holds a content name instead of ids
// yields no ids in the callers.
bool QuizResultsPresenter::IsStructureId(const std::string& text) {
  if (txt::IsBlank(text)) return false;
  return text.starts_with(StructureReferences::StructurePrefix) || text.starts_with(StructureReferences::MarkerPrefix);
}

void QuizResultsPresenter::Open(const ScreenArgs& args) {
  // The pointer form of any_cast gives null for another type, so a missing and a mistyped first
  // argument end in the same error, before any field or the view is touched.
  const auto* progress = args.Empty() ? nullptr : std::any_cast<QuizProgress>(&args.At(0));
  if (!progress) {
    Log().Error("The quiz results screen needs the quiz progress as its first argument");
    return;
  }
  // Everything from an earlier opening is replaced here. returnSnapshot_ in particular is not
  // cleared by Close, so without this reset an old snapshot could be restored for a new quiz.
  progress_ = *progress;
  result_.reset();
  returnSnapshot_.reset();
  playedQuiz_.reset();
  origin_ = QuizResultsOrigin::FromQuiz;
  for (std::size_t i = 1; i < args.Size(); ++i) {
    const std::any& value = args.At(i);
    if (const auto* options = std::any_cast<QuizStartOptions>(&value)) {
      playedQuiz_ = *options;
      // The options and a separate snapshot argument both write returnSnapshot_, so the later of
      // the two in the argument list decides.
      returnSnapshot_ = options->Snapshot;
    } else if (const auto* snapshot = std::any_cast<VisibilitySnapshot>(&value)) {
      returnSnapshot_ = *snapshot;
    } else if (const auto* result = std::any_cast<QuizResult>(&value)) {
      result_ = *result;
    } else if (const auto* origin = std::any_cast<QuizResultsOrigin>(&value)) {
      origin_ = *origin;
    }
  }
  // Options that were passed in take precedence; rebuilding from the result serves openings that
  // bring a stored result alone, and it has to happen before the check for a possible replay
  // below.
  if (!playedQuiz_ && result_) RestoreOptionsFromResult();
  // A stored result may hold any two counts: read within 0 <= solved <= total.
  const int total = std::max(0, progress_.Total);
  // Solved 12 of 10 is read as 10, which keeps the wrong count at 0 instead of -2.
  const int solved = std::clamp(progress_.Solved, 0, total);
  Log().Info("Quiz results: " + std::to_string(solved) + " of " + std::to_string(total));
  // The score is correct / total; the wrong count is what completes it.
  view_->SetCounts(std::to_string(solved), std::to_string(total - solved));
  view_->SetFeedbackMessage(feedback_->GetMessage(progress_.Percent));
  // With a stored result, the summary comes from its own counts and time; the progress then
  // supplies just the counts and the feedback line set above.
  if (result_) {
    view_->SetSummary(FormatScore(result_->Correct, result_->Total), FormatPercent(result_->GetResultPercent()),
                      FormatDuration(result_->ElapsedSeconds),
                      StructureDisplayName::OfList(result_->Subject.Title, localization_.get()));
    std::vector<ResultSummary> rows;
    // One more than needed is requested because the result on show may be among the recent ones
    // and is skipped by its id. Of 7 results, 6 remain; if the shown one is not among them, the
    // size check stops at 6.
    for (const auto& earlier : results_->RecentResults(EarlierResults + 1)) {
      if (earlier.Id == result_->Id) continue;
      if (static_cast<int>(rows.size()) == EarlierResults) break;
      rows.push_back(BuildHistoryRow(earlier));
    }
    view_->SetHistoryRows(std::move(rows));
  } else {
    // The progress carries neither a time nor a title, so both stay blank, and no history is
    // queried.
    view_->SetSummary(FormatScore(solved, total), FormatPercent(progress_.Percent), "", "");
    view_->SetHistoryRows({});
  }
  // Either way of replaying is enough. OnRetryClicked tries them again in this order, as the scene
  // may have changed by the time of the click.
  bool canRetry = TryBuildRetryOptions().has_value() || SceneReplayArgs().has_value();
  // Results opened from the profile belong to the profile's section, a quiz
  // run's to the 3D viewer's.
  view_->SetActiveSection(origin_ == QuizResultsOrigin::FromProfile ? SectionNavBar::ProfileItem
                                                                     : SectionNavBar::ViewerItem);
  view_->SetRetryAvailable(canRetry);
  Subscribe();
  // Subscribe adds all three handlers, so the retry handler is taken off again afterwards; a click
  // on retry then does nothing even if the button could still be reached.
  if (!canRetry) view_->RetryClicked.Remove(this, &QuizResultsPresenter::OnRetryClicked);
  view_->Show();
}

// Removing first keeps one handler per event when Open runs again without a Close in between;
// otherwise a single click would navigate twice.
void QuizResultsPresenter::Subscribe() {
  Unsubscribe();
  subscribed_ = true;
  view_->RetryClicked.Add(this, &QuizResultsPresenter::OnRetryClicked);
  view_->BackClicked.Add(this, &QuizResultsPresenter::OnBackClicked);
  view_->OpenViewerClicked.Add(this, &QuizResultsPresenter::ReturnToViewer);
}

void QuizResultsPresenter::Unsubscribe() {
  // The flag makes repeated calls harmless, which matters because Subscribe, Close and OnDispose
  // all come through here.
  if (!subscribed_) return;
  subscribed_ = false;
  view_->RetryClicked.Remove(this, &QuizResultsPresenter::OnRetryClicked);
  view_->BackClicked.Remove(this, &QuizResultsPresenter::OnBackClicked);
  view_->OpenViewerClicked.Remove(this, &QuizResultsPresenter::ReturnToViewer);
}

// The handlers go first, so no click can reach a handler after the fields it reads were reset.
void QuizResultsPresenter::Close() {
  Unsubscribe();
  view_->SetRetryAvailable(false);
  view_->Hide();
  playedQuiz_.reset();
  result_.reset();
  origin_ = QuizResultsOrigin::FromQuiz;
}

void QuizResultsPresenter::OnDispose() { Unsubscribe(); }

// An empty std::any means that there is no object registry; TryBuildRetryOptions takes that as no
// snapshot and offers no replay over the scene.
std::any QuizResultsPresenter::CaptureVisibility() {
  auto registry = scene_->Model().Objects();
  if (!registry) return {};
  return registry->CaptureVisibility();
}

void QuizResultsPresenter::RestoreVisibility(const std::any& snapshot) {
  auto registry = scene_->Model().Objects();
  // If the std::any is empty or holds another type, the cast gives null instead of throwing, and
  // that null is handed to the registry.
  if (registry) registry->RestoreVisibility(std::any_cast<VisibilitySnapshot>(&snapshot));
}

// Needs result_ to be set. On success it fills playedQuiz_ as if the quiz screen had passed it;
// otherwise playedQuiz_ stays empty and the log tells whether a replay can still load the scene.
void QuizResultsPresenter::RestoreOptionsFromResult() {
  auto objects = ResolveDescriptorObjects(result_->Subject);
  if (objects.empty()) {
    if (SceneReplayArgs()) {
      Log().Info("The structures of the quiz result '" + result_->Id + "' are not in the scene; a replay loads " +
                 result_->Subject.ContentId);
    } else {
      Log().Warning("The structures of the quiz result '" + result_->Id + "' are not in the scene");
    }
    return;
  }
  QuizStartOptions options;
  options.Targets = objects;
  options.Snapshot = CaptureVisibility();
  options.Language = txt::IsBlank(result_->Language) ? std::string(LanguageCodes::Default) : result_->Language;
  // No snapshot from before the quiz is at hand here, so the visibility at opening becomes the
  // state to return to.
  returnSnapshot_ = options.Snapshot;
  playedQuiz_ = std::move(options);
  Log().Info("Replay of " + std::to_string(objects.size()) + " structures rebuilt from the result '" + result_->Id +
             "'");
}

// Reads the ids out of the comma-separated label, in order and without repeats. When there are
// none, or none leads to an object, the current selection stands in, so an empty result means that
// both sources failed.
std::vector<std::shared_ptr<engine::GameObject>> QuizResultsPresenter::ResolveDescriptorObjects(
    const QuizSubject& subject) {
  std::vector<std::string> ids;
  for (const auto& part : txt::Split(subject.TargetsLabel, ',')) {
    std::string id = txt::Trim(part);
    if (IsStructureId(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  if (!ids.empty()) {
    auto objects = DistinctAlive(references_->ResolveStructureIds(ids));
    if (!objects.empty()) return objects;
  }
  return DistinctAlive(scene_->Selection().SelectedSet()->Items());
}

// Collects the structures from the recorded answers instead of the label. Unlike
// ResolveDescriptorObjects it has no fallback to the selection.
std::vector<std::shared_ptr<engine::GameObject>> QuizResultsPresenter::ResolveQuestionObjects(
    const QuizResult& result) {
  std::vector<std::string> ids;
  for (const auto& answer : result.Answers) {
    if (IsStructureId(answer.StructureId) && std::find(ids.begin(), ids.end(), answer.StructureId) == ids.end()) {
      ids.push_back(answer.StructureId);
    }
  }
  if (ids.empty()) return {};
  return DistinctAlive(references_->ResolveStructureIds(ids));
}

std::vector<std::shared_ptr<engine::GameObject>> QuizResultsPresenter::NormalizeQuizObjects(
    const std::vector<ObjectPtr>& objects) {
  std::vector<ObjectPtr> out;
  for (const auto& object : objects) {
    if (!engine::IsAlive(object)) continue;
    ObjectPtr kept = object;
    if (StructureReferences::IsMarker(object.get())) {
      // A marker is replaced by the object it hangs on. A marker without a parent is kept itself,
      // while a parent without a game object drops the entry.
      if (auto parent = object->transform().GetParent()) kept = parent->GetGameObject();
    }
    if (kept) out.push_back(kept);
  }
  // Duplicates have to be handled after the replacement, since two markers on one structure become
  // the same object.
  return DistinctAlive(out);
}

// The first source with a usable object wins: the targets played, the result's label, its answers,
// then the selection. ResolveDescriptorObjects already ends at the selection, so the answers are
// reached just when label and selection both give nothing.
std::vector<std::shared_ptr<engine::GameObject>> QuizResultsPresenter::GetQuizObjects() {
  if (playedQuiz_) {
    if (auto objects = NormalizeQuizObjects(playedQuiz_->Targets); !objects.empty()) return objects;
  }
  if (result_) {
    if (auto objects = NormalizeQuizObjects(ResolveDescriptorObjects(result_->Subject)); !objects.empty()) {
      return objects;
    }
    if (auto objects = NormalizeQuizObjects(ResolveQuestionObjects(*result_)); !objects.empty()) return objects;
  }
  return NormalizeQuizObjects(scene_->Selection().SelectedSet()->Items());
}

std::optional<QuizStartOptions> QuizResultsPresenter::TryBuildRetryOptions() {
  auto objects = GetQuizObjects();
  if (objects.empty()) return std::nullopt;
  // The snapshot of the played quiz comes first, then the one kept for the return to the viewer.
  // The present visibility is the last resort, as the quiz may have changed it.
  std::any snapshot = playedQuiz_ && playedQuiz_->Snapshot.has_value() ? playedQuiz_->Snapshot
                      : returnSnapshot_.has_value()                   ? returnSnapshot_
                                                                      : CaptureVisibility();
  if (!snapshot.has_value()) return std::nullopt;
  std::string language = playedQuiz_ && !txt::IsBlank(playedQuiz_->Language) ? playedQuiz_->Language
                         : result_ && !txt::IsBlank(result_->Language)       ? result_->Language
                                                                             : std::string(LanguageCodes::Default);
  // The question set, start ids and title of the played quiz are not carried over, so the replay
  // covers all its structures and not just those answered wrongly.
  QuizStartOptions request;
  request.Targets = std::move(objects);
  request.Snapshot = std::move(snapshot);
  request.Language = std::move(language);
  return request;
}

std::optional<ScreenArgs> QuizResultsPresenter::SceneReplayArgs() const {
  if (!result_ || txt::IsBlank(result_->Subject.ContentId)) return std::nullopt;
  std::vector<std::string> ids;
  auto add = [&ids](const std::string& id) {
    if (IsStructureId(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  for (const auto& part : txt::Split(result_->Subject.TargetsLabel, ',')) add(txt::Trim(part));
  // The answers are consulted when the label gave no id at all; the two sources are never mixed.
  if (ids.empty()) {
    for (const auto& answer : result_->Answers) add(answer.StructureId);
  }
  if (ids.empty()) return std::nullopt;
  QuizStartOptions quiz;
  quiz.Language = txt::IsBlank(result_->Language) ? std::string(LanguageCodes::Default) : result_->Language;
  // Targets stay empty because the objects are not loaded yet; the ids alone tell the quiz what to
  // ask.
  quiz.StartQuestionIds = std::move(ids);
  quiz.Title = result_->Subject.Title;
  std::vector<std::any> args = LoadingScreenArgs::OpenSelection(result_->Subject.ContentId).Values();
  // Padding with empty values, or cutting, to exactly QuizIndex entries puts the quiz appended
  // next at that index.
  args.resize(LoadingScreenArgs::QuizIndex);
  args.emplace_back(std::move(quiz));
  return ScreenArgs(std::move(args));
}

void QuizResultsPresenter::OnRetryClicked() {
  auto request = TryBuildRetryOptions();
  if (!request) {
    if (auto replay = SceneReplayArgs()) {
      Log().Info("Replaying the quiz result '" + result_->Id + "' over its scene " + result_->Subject.ContentId);
      Navigation().Open<LoadingScreenView>(std::move(*replay));
      return;
    }
    Log().Warning("The quiz cannot be replayed: no structures or no snapshot");
    return;
  }
  // The visibility is put back before the quiz screen opens, and before the request is moved away
  // in the last line.
  RestoreVisibility(request->Snapshot);
  Log().Info("Replaying the quiz over " + std::to_string(request->Targets.size()) + " structures, language " +
             request->Language);
  Navigation().OpenByName(QuizScreenName, ScreenArgs{std::any(std::move(*request))});
}

// Results from the profile return to it, through the history if there is any and by name
// otherwise. Results of a quiz run go to the viewer.
void QuizResultsPresenter::OnBackClicked() {
  if (origin_ != QuizResultsOrigin::FromProfile) {
    ReturnToViewer();
    return;
  }
  Log().Info("Back from the quiz results to the profile");
  if (Navigation().CanGoBack()) {
    Navigation().NavigateBack();
  } else {
    ResetAndOpenByName(ProfileScreenName);
  }
}

void QuizResultsPresenter::ReturnToViewer() {
  Log().Info(std::string("Back to the viewer: snapshot ") + (returnSnapshot_.has_value() ? "yes" : "no") +
             ", played quiz " + (playedQuiz_ ? "yes" : "no") + ", result " + (result_ ? "yes" : "no"));
  if (returnSnapshot_.has_value()) RestoreVisibility(returnSnapshot_);
  scene_->Selection().Selection()->ClearSelection();
  // The flag is raised before the navigation, so whatever the opening of the viewer runs already
  // finds it set.
  ViewerReturnFlag::Set(true);
  ResetAndOpenByName(ViewerScreenName);
}

// Uses just the services and the given result, not the state set by Open. A blank title falls back
// to the localized default.
ResultSummary QuizResultsPresenter::BuildHistoryRow(const QuizResult& result) {
  ResultSummary row;
  row.Title = txt::IsBlank(result.Subject.Title)
                  ? QuizTextTable::Text(localization_.get(), TitleKey, TitleFallback)
                  : StructureDisplayName::OfList(result.Subject.Title, localization_.get());
  row.ScoreText = FormatScore(result.Correct, result.Total);
  row.PercentText = FormatPercent(result.GetResultPercent());
  row.TimeText = FormatDuration(result.ElapsedSeconds);
  row.FeedbackLine = feedback_->GetMessage(result.GetResultPercent());
  return row;
}

}  // namespace velmora
