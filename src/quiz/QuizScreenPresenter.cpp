/*
 * Runs a quiz from its start or resumption to its stored result. Open turns a launch argument,
 * start options or the current selection into one request, creates and starts a session, and shows
 * its first step. Each reply passes through Answer, which updates the counts and score and saves
 * progress; ShowNextQuestion moves on until Finish hands over to the results screen. session_
 * marks a running quiz: most handlers do nothing without it, and Close uses it to decide whether
 * something is left to store. The answer mode lives in the settings, not here.
 */
#include "quiz/QuizScreenPresenter.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_set>

#include "app/settings/SettingsRecord.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "home/QuizLaunchArgument.h"
#include "quiz/IQuizCameraReadiness.h"
#include "quiz/QuizHistoryStore.h"
#include "quiz/QuizResultsView.h"
#include "quiz/QuizTextTable.h"
#include "quiz/StructureReferences.h"
#include "viewer/OverlayModeFlag.h"

namespace velmora {

namespace txt = engine::text;

namespace {

// Limits the label of a stored quiz, not the quiz: of 20 target ids the label names 12, while
// TargetIds keeps all 20.
constexpr int kTargetsInLabel = 12;
constexpr int kNamesInTitle = 3;
constexpr std::string_view kNoWrongIds = "-";
constexpr std::string_view CameraSettleOperation = "QuizCameraSettle";

// Keeps the order of first appearance: "a", blank, "b", "a" gives "a", "b". The insert reports
// true just for an id not seen before.
std::vector<std::string> DistinctNonBlank(const std::vector<std::string>& ids) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const auto& id : ids) {
    if (!txt::IsBlank(id) && seen.insert(id).second) out.push_back(id);
  }
  return out;
}

}  // namespace

QuizScreenPresenter::QuizScreenPresenter(std::shared_ptr<QuizScreenView> view, std::shared_ptr<ISceneFacade> scene,
                                         std::shared_ptr<ISettingsService> settings,
                                         std::shared_ptr<IQuizSessionFactory> factory,
                                         std::shared_ptr<ILocalizationService> localization,
                                         std::shared_ptr<INavigationService> navigation,
                                         std::shared_ptr<IAnalyticsService> analytics,
                                         std::shared_ptr<IQuizRecords> records,
                                         std::shared_ptr<IStructureReferences> references,
                                         std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      scene_(std::move(scene)),
      settings_(std::move(settings)),
      factory_(std::move(factory)),
      localization_(std::move(localization)),
      analytics_(std::move(analytics)),
      records_(std::move(records)),
      references_(std::move(references)),
      namingLanguage_(LanguageCodes::Default) {}

// Gives one spelling per language for storage and analytics: blank or any casing of the default
// becomes the default constant, and other codes are put in lower case.
std::string QuizScreenPresenter::NormalizeLanguage(const std::string& code) {
  if (txt::IsBlank(code) || txt::EqualsIgnoreCase(code, LanguageCodes::Default)) {
    return std::string(LanguageCodes::Default);
  }
  return txt::ToLower(code);
}

// The setting is read on each call, so a change made through ToggleAnswerMode applies at once; 1
// means typed, and any other value means a choice of options.
bool QuizScreenPresenter::TypedMode() { return settings_->GetQuizAnswerMode() == 1; }

std::string QuizScreenPresenter::ModeText() {
  return std::string(TypedMode() ? QuizTexts::TypedMode : QuizTexts::ChoiceMode);
}

// The flag keeps handlers from being added twice. An event added here needs its counterpart in
// Unsubscribe.
void QuizScreenPresenter::Subscribe() {
  if (subscribed_) return;
  subscribed_ = true;
  auto& v = *view_;
  v.BaseLanguageClicked.Add(this, &QuizScreenPresenter::OnBaseLanguage);
  v.SettingsLanguageClicked.Add(this, &QuizScreenPresenter::OnSettingsLanguage);
  v.AnswerModeToggled.Add(this, &QuizScreenPresenter::ToggleAnswerMode);
  v.FinishClicked.Add(this, &QuizScreenPresenter::Finish);
  v.NextClicked.Add(this, &QuizScreenPresenter::ShowNextQuestion);
  v.LayoutChanged.Add(this, &QuizScreenPresenter::UpdateCameraInsets);
  v.OptionChosen.Add(this, &QuizScreenPresenter::OnOptionChosen);
  v.TypedTextChanged.Add(this, &QuizScreenPresenter::OnTypedText);
  v.TypedAnswerSubmitted.Add(this, &QuizScreenPresenter::OnTypedAnswer);
}

void QuizScreenPresenter::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  auto& v = *view_;
  v.BaseLanguageClicked.Remove(this, &QuizScreenPresenter::OnBaseLanguage);
  v.SettingsLanguageClicked.Remove(this, &QuizScreenPresenter::OnSettingsLanguage);
  v.AnswerModeToggled.Remove(this, &QuizScreenPresenter::ToggleAnswerMode);
  v.FinishClicked.Remove(this, &QuizScreenPresenter::Finish);
  v.NextClicked.Remove(this, &QuizScreenPresenter::ShowNextQuestion);
  v.LayoutChanged.Remove(this, &QuizScreenPresenter::UpdateCameraInsets);
  v.OptionChosen.Remove(this, &QuizScreenPresenter::OnOptionChosen);
  v.TypedTextChanged.Remove(this, &QuizScreenPresenter::OnTypedText);
  v.TypedAnswerSubmitted.Remove(this, &QuizScreenPresenter::OnTypedAnswer);
}

void QuizScreenPresenter::Open(const ScreenArgs& args) {
  // Picking and the overlay flag are switched before anything can fail. Close turns picking on
  // again, while TearDown, Finish and OnDispose clear the flag.
  scene_->Selection().Picking()->SetPickingEnabled(false);
  OverlayModeFlag::Set(true);
  auto registry = scene_->Model().Objects();
  // The selection and the language from the settings are the defaults; they hold when the first
  // argument is neither a stored quiz nor start options.
  std::vector<std::shared_ptr<engine::GameObject>> targets = scene_->Selection().SelectedSet()->Items();
  std::any visibility;
  std::string language = settings_->GetLanguageCode();
  savedQuiz_.reset();
  quizId_.clear();
  storedResult_.reset();
  std::optional<std::vector<std::shared_ptr<engine::GameObject>>> questionSet;
  std::optional<std::vector<std::string>> startIds;
  bool keepOrder = false;
  bool listKind = false;
  std::string title;
  const std::any* first = args.Empty() ? nullptr : &args.At(0);
  // The home screen names a stored quiz by its own launch argument.
  std::optional<SavedQuizArgument> launched;
  if (const auto* launch = first ? std::any_cast<QuizLaunchArgument>(first) : nullptr) {
    launched = SavedQuizArgument(launch->QuizId);
  }
  // The pointer may lead into launched, which is why that variable is declared outside the block
  // that fills it.
  const auto* saved = launched ? &*launched : first ? std::any_cast<SavedQuizArgument>(first) : nullptr;
  if (saved) {
    auto quiz = records_->TryGetQuizSet(saved->Id);
    if (!quiz) {
      Log().Warning("No stored quiz '" + saved->Id + "' to resume");
      Leave();
      return;
    }
    // Both refusals happen before savedQuiz_ and quizId_ are set, so a later Close has no quiz to
    // write to.
    if (!quiz->Settings.Resumable) {
      Log().Warning("The stored quiz '" + quiz->Id + "' cannot be resumed");
      Leave();
      return;
    }
    savedQuiz_ = *quiz;
    quizId_ = quiz->Id;
    listKind = quiz->Settings.Subject.Kind == QuizTexts::ListKind;
    targets = references_->ResolveStructureIds(quiz->Settings.TargetIds);
    language = quiz->Settings.Language;
    // The stored mode is written to the settings because TypedMode reads it there. Any text other
    // than the typed mode selects the choice of options.
    settings_->SetQuizAnswerMode(txt::EqualsIgnoreCase(quiz->Settings.AnswerMode, QuizTexts::TypedMode) ? 1 : 0);
    // The stored position and the question indexes of the answers count along this order, so the
    // session has to keep it and not shuffle.
    startIds = quiz->Settings.QuestionOrder;
    keepOrder = true;
  } else if (const auto* options = first ? std::any_cast<QuizStartOptions>(first) : nullptr) {
    title = options->Title;
    targets = options->Targets;
    visibility = options->Snapshot;
    language = options->Language;
    questionSet = options->QuestionSet;
    startIds = options->StartQuestionIds;
    keepOrder = options->KeepOrder;
    // A quiz counts as a list when its questions were named explicitly, as objects or as ids;
    // otherwise it is stored as a selection.
    listKind = questionSet.has_value() || (startIds && !startIds->empty());
  }
  // The model's visibility as the quiz found it, handed back on replay.
  if (!visibility.has_value() && registry) visibility = registry->CaptureVisibility();
  visibilityState_ = visibility;
  targets_ = DistinctAlive(targets);
  namingLanguage_ = language;
  if (questionSet) questionSet = DistinctAlive(*questionSet);
  // What the previous quiz left here would otherwise count in the new one; a resumed quiz fills
  // both again further down.
  wrongTargets_.clear();
  answeredQuestions_.clear();

  // The values follow the order of the struct's fields, so a field added in the middle of
  // QuizStartOptions shifts them here and in Finish.
  QuizStartOptions request{targets_, visibilityState_, language, questionSet, startIds, keepOrder, title};
  Log().Info("Quiz start: list " + std::string(listKind ? "yes" : "no") + ", " + std::to_string(targets_.size()) +
             " targets, set " + std::to_string(questionSet ? questionSet->size() : 0) + ", ids " +
             std::to_string(startIds ? startIds->size() : 0) + ", language " + language);
  session_ = factory_->Create(request);
  if (!session_) {
    Log().Error("No quiz session for " + std::to_string(targets_.size()) + " targets");
    Leave();
    return;
  }
  Log().Info("Quiz session " + session_->TypeName() + " with " + std::to_string(session_->Count()) + " questions");
  title_ = title;
  if (targets_.empty()) {
    // A quiz started from its questions alone (a catalogue quiz): they are
    // its structures, stored with it and asked again on a replay.
    targets_ = DistinctAlive(references_->ResolveStructureIds(session_->QuestionIds()));
    // BuildQuizSettings takes the stored ids and the title from the request, so it needs the
    // resolved targets as well.
    request.Targets = targets_;
  }
  if (!session_->Start()) {
    Log().Error("The quiz session " + session_->TypeName() + " did not start (" +
                std::to_string(session_->Count()) + " questions)");
    Leave();
    return;
  }
  const int count = session_->Count();
  if (savedQuiz_) {
    // The mistakes made before the quiz was left still count for the replay.
    wrongTargets_ = DistinctAlive(references_->ResolveStructureIds(savedQuiz_->WrongIds));
    for (const auto& answer : savedQuiz_->Answers) {
      // An index outside the present question count is skipped; it would otherwise raise the
      // number of answered questions that Close compares with the total.
      if (answer.QuestionIndex >= 0 && answer.QuestionIndex < count) {
        answeredQuestions_[answer.QuestionIndex] = answer.IsCorrect;
      }
    }
    // A stored position of 12 in a quiz of 10 questions resumes at index 9, and an empty quiz
    // gives 0.
    int position = std::clamp(savedQuiz_->Position, 0, std::max(0, count - 1));
    if (!session_->Resume(position, savedQuiz_->Correct)) {
      Log().Warning("The stored quiz '" + quizId_ + "' cannot resume at question " + std::to_string(position + 1) +
                    " of " + std::to_string(count));
      Leave();
      return;
    }
  } else {
    // The record is created after the session has started, so a quiz that fails to start leaves
    // none behind. Its settings also need the session's question ids.
    savedQuiz_ = records_->CreateQuizSet(BuildQuizSettings(request, listKind));
    quizId_ = savedQuiz_->Id;
  }
  const int elapsed = savedQuiz_->ElapsedSeconds;
  analytics_->ReportQuizStarted(ModeText(), NormalizeLanguage(namingLanguage_), count,
                               static_cast<int>(targets_.size()));
  analytics_->SetQuizActive(true);
  // Stored numbers are brought into range before use, so that answered and correct counts cannot
  // exceed the questions.
  score_ = std::max(0, savedQuiz_->Score);
  answered_ = std::clamp(savedQuiz_->Answered, 0, count);
  correct_ = std::clamp(savedQuiz_->Correct, 0, count);

  // Every path that gives up lies above this line, so the view's events are connected just for a
  // quiz that is running.
  Subscribe();
  if (auto object = view_->GetGameObject()) object->SetActive(true);
  view_->ShowScreenView();
  view_->StartTimer(elapsed);
  view_->SetQuestionTotal(std::to_string(count));
  modelNames_ = AsksModelNamesIn(namingLanguage_);
  view_->SetLanguageButtons(modelNames_);
  view_->SetAnswerModeButtons(TypedMode() ? QuizScreenView::TypedMarker : QuizScreenView::ChoiceMarker);
  ApplyAnswerMode();
  ShowQuizStep(session_->CurrentStep());
  // ApplyAnswerMode has already set the insets, but before the first question filled the panels
  // whose sizes they are taken from.
  UpdateCameraInsets();
  // Not awaited: the quiz can be answered while the camera is still moving.
  RunSafeAsync([this] { return WaitForCameraSettleAsync(); }, std::string(CameraSettleOperation)).Forget();
}

// Repeats the insets while the camera comes to rest, for sessions that can tell whether it has.
// After a delay of 250 it makes up to six rounds with a delay of 100 each, so at most 250 + 6 x
// 100 = 850 in the units of Delay, plus the yields.
engine::Task<void> QuizScreenPresenter::WaitForCameraSettleAsync() {
  // The coroutine outlives the call that started it, so it keeps the presenter alive itself. The
  // local copy of the session does the same for the readiness pointer, which points into it.
  auto self = engine::KeepAlive(this);
  const auto session = session_;
  const auto* readiness = dynamic_cast<const IQuizCameraReadiness*>(session.get());
  if (!readiness) co_return;
  const auto token = DisposalToken();
  co_await engine::Yield();
  co_await engine::Yield();
  co_await engine::Delay(250, token);
  co_await engine::Yield();
  for (int round = 0; round < 6; ++round) {
    // Finish and TearDown clear session_, and a new Open replaces it. Stopping here prevents quiz
    // insets from being applied after ResetCameraInsets.
    if (session_ != session) co_return;
    UpdateCameraInsets();
    if (readiness->IsCameraSettled()) co_return;
    co_await engine::Delay(100, token);
    co_await engine::Yield();
  }
}

// Describes the running quiz so that it can be resumed later. It reads session_ and
// namingLanguage_ besides the request, so it must run after the session was created.
QuizSettings QuizScreenPresenter::BuildQuizSettings(const QuizStartOptions& request, bool listKind) {
  std::string contentId = scene_->Model().KeyState()->ContentId();
  if (txt::IsBlank(contentId)) {
    // When the model reports no content id, the name in the visibility snapshot stands in; a
    // snapshot of another type leaves it blank.
    if (const auto* snapshot = std::any_cast<VisibilitySnapshot>(&request.Snapshot)) contentId = snapshot->Name;
  }
  std::vector<std::string> targetIds;
  for (const auto& target : request.Targets) targetIds.push_back(references_->GetStructureId(target));
  targetIds = DistinctNonBlank(targetIds);
  auto questionIds = DistinctNonBlank(session_->QuestionIds());
  std::string label;
  if (targetIds.empty()) {
    // Without target ids the label holds the content id instead. The results screen filters label
    // parts by id prefix, so both forms can share the field.
    label = contentId;
  } else {
    std::vector<std::string> firstIds(targetIds.begin(),
                                      targetIds.begin() + std::min<std::ptrdiff_t>(kTargetsInLabel, targetIds.size()));
    label = txt::Join(firstIds, QuizTexts::TargetsSeparator);
  }
  QuizSettings settings;
  settings.Subject.Kind = std::string(listKind ? QuizTexts::ListKind : QuizTexts::SelectionKind);
  settings.Subject.ContentId = contentId;
  settings.Subject.TargetsLabel = label;
  settings.Subject.Title = txt::IsBlank(request.Title) ? BuildQuizTitle(request.Targets) : request.Title;
  settings.Subject.OpensScene = true;
  settings.AnswerMode = ModeText();
  settings.Language = NormalizeLanguage(namingLanguage_);
  settings.TargetIds = targetIds;
  settings.QuestionIds = questionIds;
  // Open resumes from QuestionOrder, so it has to be the order in which the session really asks.
  settings.QuestionOrder = questionIds;
  settings.Resumable = true;
  return settings;
}

// Joins up to three different names, skipping null targets and blank names. Repeats are compared
// on the names in the model, before translation. Without any name the localized default title is
// used.
std::string QuizScreenPresenter::BuildQuizTitle(const std::vector<std::shared_ptr<engine::GameObject>>& targets) {
  std::vector<std::string> names;
  for (const auto& target : targets) {
    if (!target || txt::IsBlank(target->GetName())) continue;
    if (std::find(names.begin(), names.end(), target->GetName()) == names.end()) names.push_back(target->GetName());
    if (static_cast<int>(names.size()) == kNamesInTitle) break;
  }
  // Shown to the user: each name as the interface language names it.
  for (auto& name : names) name = QuizTextTable::Text(localization_.get(), name, name);
  if (!names.empty()) return txt::Join(names, TitleSeparator);
  return QuizTextTable::Text(localization_.get(), TitleKey, TitleFallback);
}

// Resets the input for a question and hides the next button until there is an answer. It also runs
// for the current question after a switch of mode or language, which makes that question
// answerable again.
void QuizScreenPresenter::ShowQuizStep(const QuizStep& step) {
  view_->SetQuestionNumber(std::to_string(step.Number));
  view_->SetNextVisible(false);
  if (TypedMode()) {
    auto names = session_->AnswerNames();
    // A session without a list of names for typing falls back to the options of this step; the
    // suggestions then change from question to question.
    if (names.empty()) names = step.Options;
    suggestionNames_.clear();
    for (const auto& name : names) {
      // Names differing just in case would look like duplicates in the suggestions, so the first
      // spelling is kept.
      bool seen = std::any_of(suggestionNames_.begin(), suggestionNames_.end(),
                              [&](const std::string& s) { return txt::EqualsIgnoreCase(s, name); });
      if (!seen) suggestionNames_.push_back(name);
    }
    view_->ClearTypedAnswer();
    view_->SetTypedInputEnabled(true);
    view_->ShowSuggestions({});
  } else {
    view_->ShowOptions(step.Options);
    view_->SetOptionsEnabled(true);
  }
}

// The view reports a position, while the session checks text, so the option's text is read back
// from the view. A click that arrives in typed mode is ignored.
void QuizScreenPresenter::OnOptionChosen(int index) {
  if (!session_ || TypedMode()) return;
  std::string answer = view_->GetOptionText(index);
  bool ok = session_->CheckAnswer(answer);
  view_->ShowOptionResult(index, session_->CurrentStep().Answer);
  Answer(answer, ok);
  // Locking the options after the first choice keeps one showing of a question from being scored
  // twice.
  view_->SetOptionsEnabled(false);
  view_->SetNextVisible(true);
}

// Matches anywhere in a name and regardless of case, so "emu" finds "Femur". Blank input yields an
// empty list and not every name.
void QuizScreenPresenter::OnTypedTextChanged(const std::string& text) {
  if (!session_ || !TypedMode()) return;
  std::vector<std::string> matches;
  if (!txt::IsBlank(text)) {
    for (const auto& name : suggestionNames_) {
      if (txt::Contains(name, text, txt::StringComparison::OrdinalIgnoreCase)) matches.push_back(name);
    }
  }
  view_->ShowSuggestions(matches);
}

// The input is locked right after the check, so the same text cannot be submitted and scored again
// while the result is on show.
void QuizScreenPresenter::OnTypedAnswerSubmitted(const std::string& text) {
  if (!session_) return;
  bool ok = session_->CheckAnswer(text);
  view_->SetTypedInputEnabled(false);
  view_->ShowTypedResult(text, ok, session_->CurrentStep().Answer);
  Answer(text, ok);
  view_->SetNextVisible(true);
}

// Keeps the counts, mistakes and score, and then stores them. The stored counts and position come
// from these fields, so RecordAnswer has to stay last.
void QuizScreenPresenter::Answer(const std::string& answer, bool ok) {
  const QuizStep& step = session_->CurrentStep();
  // A question answered again (after a switch of the answer mode or of the
  // naming language showed it afresh) scores its points again and its stored
  // record is replaced; the counts of answered and correct questions follow
  // each question's latest answer, so they never pass the question count.
  const int index = std::max(0, step.Number - 1);
  const auto earlier = answeredQuestions_.find(index);
  if (earlier == answeredQuestions_.end()) {
    answered_ += 1;
    if (ok) correct_ += 1;
    answeredQuestions_.emplace(index, ok);
  } else {
    // Takes the question's earlier contribution out and adds the new one: wrong and then right
    // gives 0 + 1 - 0 = 1, right and then wrong gives 1 + 0 - 1 = 0. answered_ does not change.
    correct_ = std::max(0, correct_ + (ok ? 1 : 0) - (earlier->second ? 1 : 0));
    earlier->second = ok;
  }
  // A target enters once and stays, even if the question is later answered correctly, so it still
  // belongs to the mistakes handed to the results.
  if (!ok && engine::IsAlive(step.Target) &&
      std::find(wrongTargets_.begin(), wrongTargets_.end(), step.Target) == wrongTargets_.end()) {
    wrongTargets_.push_back(step.Target);
  }
  // A resumed quiz brings its stored score: the sum stays within 0 .. INT_MAX.
  score_ = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{score_} + (ok ? CorrectPoints : WrongPoints), 0,
                                                     std::numeric_limits<int>::max()));
  RecordAnswer(answer, ok);
}

// The index at which a resumed quiz continues: the current question, or the next one if the
// current is answered. Of 10 questions, index 3 answered gives 4, while index 9 answered stays 9
// because nothing follows.
int QuizScreenPresenter::Position() const {
  if (!session_) return 0;
  int index = std::max(0, session_->QuestionNumber() - 1);
  if (answeredQuestions_.contains(index) && index + 1 < session_->Count()) ++index;
  return index;
}

void QuizScreenPresenter::RecordAnswer(const std::string& answer, bool ok) {
  // Without a stored quiz there is no record to update; the answer then counts in this run alone.
  if (!session_ || txt::IsBlank(quizId_)) return;
  const QuizStep& step = session_->CurrentStep();
  QuizAnswerRecord record;
  // The target may have been destroyed during the quiz; the answer is stored all the same, with an
  // empty structure id.
  record.StructureId = engine::IsAlive(step.Target) ? references_->GetStructureId(step.Target) : std::string();
  record.GivenAnswer = answer;
  record.CorrectAnswer = step.Answer;
  record.IsCorrect = ok;
  record.QuestionIndex = std::max(0, step.Number - 1);
  record.ElapsedSeconds = view_->GetElapsedSeconds();
  record.AnsweredTicks = QuizNowTicks();
  // Answer has already marked this question, so Position points past it and a resumed quiz does
  // not ask it again, unless it is the last one.
  records_->SaveProgress(quizId_, record, answered_, correct_, score_, record.ElapsedSeconds, ModeText(),
                         NormalizeLanguage(namingLanguage_), Position());
}

// The end of the questions and a refused step forward both finish the quiz.
void QuizScreenPresenter::ShowNextQuestion() {
  if (!session_) return;
  if (!session_->HasNext() || !session_->Next()) {
    Finish();
    return;
  }
  ShowQuizStep(session_->CurrentStep());
}

void QuizScreenPresenter::ToggleAnswerMode() {
  settings_->SetQuizAnswerMode(TypedMode() ? 0 : 1);
  view_->SetAnswerModeButtons(TypedMode() ? QuizScreenView::TypedMarker : QuizScreenView::ChoiceMarker);
  ApplyAnswerMode();
  // The current question is drawn again for the other kind of input, even if it was already
  // answered; Answer then replaces its earlier outcome.
  if (session_) ShowQuizStep(session_->CurrentStep());
}

void QuizScreenPresenter::ApplyAnswerMode() {
  view_->SetChoicePanelVisible(!TypedMode());
  view_->SetTypedPanelVisible(TypedMode());
  // Swapping the panels changes the area they cover, so the camera has to learn the new insets.
  UpdateCameraInsets();
}

// True when the names are asked in the model's language while the interface uses another. Without
// a localization service the interface language is blank and counts as another.
bool QuizScreenPresenter::AsksModelNamesIn(const std::string& code) const {
  const std::string interface = localization_ ? localization_->LanguageCode() : std::string();
  return txt::EqualsIgnoreCase(code, QuizTexts::ModelLanguage) &&
         !txt::EqualsIgnoreCase(interface, QuizTexts::ModelLanguage);
}

void QuizScreenPresenter::OnBaseLanguage() { SetNamingLanguage(std::string(QuizTexts::ModelLanguage), true); }

void QuizScreenPresenter::OnSettingsLanguage() { SetNamingLanguage(settings_->GetLanguageCode(), false); }

void QuizScreenPresenter::SetNamingLanguage(const std::string& code, bool modelNames) {
  // An interface that speaks the model's language shows the same names in
  // both modes: the marked button still follows the user's choice.
  if (code == namingLanguage_ && modelNames == modelNames_) return;
  namingLanguage_ = code;
  modelNames_ = modelNames;
  view_->SetLanguageButtons(modelNames);
  // Not every session can change its language. For one that can, the change comes before the step
  // is shown, so that the new names are drawn.
  if (auto* language = dynamic_cast<ISessionLanguage*>(session_.get())) language->SetNamingLanguage(code);
  if (session_) ShowQuizStep(session_->CurrentStep());
}

// Tells the camera how much of the view the left and bottom panels cover. ResetCameraInsets has to
// follow when the quiz ends, or the next screen would inherit the insets.
void QuizScreenPresenter::UpdateCameraInsets() {
  auto focus = scene_->Focus().Focus();
  focus->SetViewportInsets(view_->GetLeftPanelInset(), view_->GetBottomPanelHeight());
  focus->SetScreenOffset(0, 0);
}

void QuizScreenPresenter::ResetCameraInsets() {
  auto focus = scene_->Focus().Focus();
  focus->SetViewportInsets(0, 0);
  focus->SetScreenOffset(0, 0);
}

// Reports, stores and hands over a finished quiz. Without a session it returns at once, so a
// second call does not record a second result.
void QuizScreenPresenter::Finish() {
  if (!session_) return;
  const int total = session_->Count();
  // The presenter's own count: the session counts repeated answers again.
  QuizProgress progress(std::min(correct_, total), total);
  const int wrong = std::max(0, progress.Total - progress.Solved);
  // The time is read once, before the view is deactivated, so analytics and the stored result
  // agree.
  const int elapsed = view_->GetElapsedSeconds();
  analytics_->ReportQuizFinished(ModeText(), NormalizeLanguage(namingLanguage_), progress.Solved, progress.Total,
                                progress.Percent, wrong, static_cast<int>(targets_.size()), elapsed);
  analytics_->SetQuizActive(false);
  // Copied before wrongTargets_ is cleared below; the log, the stored result and the options for
  // the results screen all use this copy.
  auto wrongObjects = DistinctAlive(wrongTargets_);
  std::vector<std::string> wrongIds;
  for (const auto& object : wrongObjects) wrongIds.push_back(references_->GetStructureId(object));
  wrongIds = DistinctNonBlank(wrongIds);
  std::vector<std::string> firstIds(wrongIds.begin(), wrongIds.begin() + std::min<std::ptrdiff_t>(3, wrongIds.size()));
  Log().Info("Quiz finished: " + std::to_string(progress.Solved) + " of " + std::to_string(progress.Total) + ", " +
             std::to_string(wrong) + " wrong, " + std::to_string(wrongObjects.size()) + " wrong objects, " +
             std::to_string(wrongIds.size()) + " wrong ids, " + std::to_string(targets_.size()) + " targets: " +
             (wrongIds.empty() ? std::string(kNoWrongIds) : txt::Join(firstIds, ", ")));
  wrongTargets_.clear();
  Unsubscribe();
  session_->End();
  // With the session gone, a later Close skips its storing branch and does not write progress over
  // the finished result.
  session_ = nullptr;
  // Carries all targets together with the visibility from before the quiz; the mistakes are added
  // as a question set and ids, and both stay unset after a quiz without errors.
  QuizStartOptions retry{targets_, visibilityState_, namingLanguage_, std::nullopt, std::nullopt, false, title_};
  if (!wrongObjects.empty()) retry.QuestionSet = wrongObjects;
  if (!wrongIds.empty()) retry.StartQuestionIds = wrongIds;
  if (!txt::IsBlank(quizId_)) {
    storedResult_ = records_->RecordResult(quizId_, progress.Solved, progress.Total, score_, elapsed, wrongIds);
  }
  ResetCameraInsets();
  OverlayModeFlag::Set(false);
  if (auto object = view_->GetGameObject()) object->SetActive(false);
  // The progress has to come first, as the results screen reads it from the first position; the
  // other arguments are recognised by type. The stored result is passed just when one was
  // recorded.
  ScreenArgs args = storedResult_ ? ScreenArgs{progress, retry, *storedResult_} : ScreenArgs{progress, retry};
  Navigation().ResetAndOpen<QuizResultsView>(std::move(args));
}

// Undoes what a quiz changed around itself, apart from picking, which Close turns on. Each step
// also works when no session exists or nothing was subscribed, as after a failed Open.
void QuizScreenPresenter::TearDown() {
  Unsubscribe();
  ResetCameraInsets();
  OverlayModeFlag::Set(false);
  if (auto object = view_->GetGameObject()) object->SetActive(false);
  if (session_) session_->End();
  session_ = nullptr;
  analytics_->SetQuizActive(false);
}

// The way out of Open when a quiz cannot start or resume: clean up first, then go back to the
// previous screen.
void QuizScreenPresenter::Leave() {
  TearDown();
  if (auto navigation = NavigationPtr()) navigation->NavigateBack();
}

// Covers leaving in the middle of a quiz as well as closing after Finish. In the second case
// session_ is already null, so nothing is stored and just the cleanup runs.
void QuizScreenPresenter::Close() {
  scene_->Selection().Picking()->SetPickingEnabled(true);
  if (session_ && !txt::IsBlank(quizId_)) {
    // Counts distinct questions, so repeated answers do not finish a quiz early: 10 of 10 records
    // a result, 9 of 10 saves progress for resuming.
    if (static_cast<int>(answeredQuestions_.size()) >= session_->Count()) {
      // Every question was answered: the quiz is finished, not resumable.
      const int total = session_->Count();
      records_->RecordResult(quizId_, std::min(correct_, total), total, score_, view_->GetElapsedSeconds(), [&] {
        std::vector<std::string> ids;
        for (const auto& object : DistinctAlive(wrongTargets_)) ids.push_back(references_->GetStructureId(object));
        return DistinctNonBlank(ids);
      }());
      analytics_->SetQuizActive(false);
    } else {
      // No answer record is passed, as each answer was stored when it was given; this updates the
      // counts, time, mode, language and position.
      records_->SaveProgress(quizId_, std::nullopt, answered_, correct_, score_, view_->GetElapsedSeconds(),
                             ModeText(), NormalizeLanguage(namingLanguage_), Position());
    }
  }
  // Comes after the storing, which still needs the session for its count and position.
  TearDown();
}

// Restores the shared camera and overlay state and drops the handlers, but neither ends the
// session nor stores anything; that is left to Close.
void QuizScreenPresenter::OnDispose() {
  ResetCameraInsets();
  OverlayModeFlag::Set(false);
  Unsubscribe();
}

}  // namespace velmora
