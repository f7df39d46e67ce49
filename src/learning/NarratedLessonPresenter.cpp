/*
 * Drives a narrated lesson from opening to closing. A show subscribes to the view and the player,
 * swaps the model's parts, starts the timeline, then loads the narration and plays it. Cue times
 * can be worked out only after that load, because positions in the transcript are scaled by the
 * clip's duration. From then on the player's progress events move both the view and the timeline.
 * Two cancellation sources, one for the show and one for the narration load, let a newer show or a
 * close stop work still in flight.
 */
#include "learning/NarratedLessonPresenter.h"

#include <algorithm>

#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "learning/LessonPartNames.h"
#include "ui/layout/ScreenShape.h"

namespace velmora::learning {

namespace text = engine::text;

NarratedLessonPresenter::NarratedLessonPresenter(
    std::shared_ptr<INavigationService> navigation, std::shared_ptr<NarrationPlayerView> view,
    std::shared_ptr<INarrationPlayer> player, std::shared_ptr<IEntryCatalog> catalog,
    std::shared_ptr<ILessonTimelinePlayer> timeline, std::shared_ptr<IMarkdownService> markdown,
    std::shared_ptr<ICueListSource> cues, std::shared_ptr<ISceneFacade> scene,
    std::shared_ptr<IKeyedObjectRegistry> keyed, std::shared_ptr<ISettingsService> settings,
    std::shared_ptr<IStructureGroupResolver> groups, std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      player_(std::move(player)),
      catalog_(std::move(catalog)),
      timeline_(std::move(timeline)),
      markdown_(std::move(markdown)),
      cues_(std::move(cues)),
      scene_(std::move(scene)),
      keyed_(std::move(keyed)),
      settings_(std::move(settings)),
      groups_(std::move(groups)),
      silentSounds_(settings_) {}

NarratedLessonPresenter::~NarratedLessonPresenter() { Detach(); }

void NarratedLessonPresenter::OnDispose() {
  if (narrationCancellation_) narrationCancellation_->Cancel();
  if (showCancellation_) showCancellation_->Cancel();
  silentSounds_.Release();
  Detach();
}

void NarratedLessonPresenter::Open(const ScreenArgs& args) {
  RunSafeAsync([this, args]() { return ShowLessonAsync(args); }, std::string(kShowOperation)).Forget();
}

void NarratedLessonPresenter::Close() { CloseNarratedLesson(); }

void NarratedLessonPresenter::Attach() {
  // The flag pairs Attach with Detach: a second show while the lesson is open must not subscribe
  // twice, or each click and progress event would be handled twice.
  if (subscribed_) return;
  view_->CloseClicked.Add(this, &NarratedLessonPresenter::OnCloseClicked);
  view_->PlayClicked.Add(this, &NarratedLessonPresenter::OnPlayClicked);
  view_->PauseClicked.Add(this, &NarratedLessonPresenter::OnPauseClicked);
  // The player's events take lambdas, so the returned tokens are kept: Detach needs them to remove
  // these handlers.
  progressToken_ = player_->ProgressChanged().Add(
      [this](LessonTime elapsed, LessonTime remaining, float fraction) { OnNarrationProgress(elapsed, remaining, fraction); });
  completedToken_ = player_->Completed().Add([this] { OnNarrationCompleted(); });
  subscribed_ = true;
}

void NarratedLessonPresenter::Detach() {
  if (!subscribed_) return;
  view_->CloseClicked.Remove(this, &NarratedLessonPresenter::OnCloseClicked);
  view_->PlayClicked.Remove(this, &NarratedLessonPresenter::OnPlayClicked);
  view_->PauseClicked.Remove(this, &NarratedLessonPresenter::OnPauseClicked);
  player_->ProgressChanged().Remove(progressToken_);
  player_->Completed().Remove(completedToken_);
  subscribed_ = false;
}

engine::Task<void> NarratedLessonPresenter::ShowLessonAsync(ScreenArgs args) {
  auto self = engine::KeepAlive(this);
  // Subscribing comes before any loading, because the player already reports progress while it
  // loads.
  Attach();
  entryId_ = args.Get<std::string>(0).value_or(std::string());
  CatalogEntryPtr entry = entryId_.empty() ? nullptr : catalog_->GetEntry(entryId_);
  if (!entry) {
    Detach();
    co_return;
  }
  try {
    // Once per open lesson: a second show keeps the one hold.
    silentSounds_.Hold();
    view_->SetTitle(entry->Title);
    // A newer show cancels the one before it, which then leaves at its next token check instead of
    // starting its own narration.
    if (showCancellation_) showCancellation_->Cancel();
    showCancellation_ = std::make_unique<engine::CancellationTokenSource>();
    auto token = showCancellation_->Token();
    co_await PrepareLessonPartsAsync(entry, token);
    // PrepareLessonPartsAsync swallows cancellation and returns normally, so only this check keeps
    // a cancelled show from starting the timeline.
    if (token.IsCancellationRequested()) co_return;
    timeline_->SetViewVariant(ScreenShape::IsLandscape() ? 2 : 1);
    timeline_->StartLesson(entry->Id);
    view_->ShowScreenView();
    co_await LoadLessonNarrationAsync(entry);
    // The narration load also returns normally when cancelled, and closing the lesson cancels the
    // show's token, so playback must not start without this check.
    if (token.IsCancellationRequested()) co_return;
    player_->Play();
    view_->ShowPauseButton();
  } catch (const engine::OperationCanceledException&) {
    // Cancellation means that a newer show or a close has taken over, so nothing is torn down
    // here. Any other exception closes the lesson and travels on to RunSafeAsync.
    co_return;
  } catch (...) {
    Close();
    throw;
  }
}

engine::Task<void> NarratedLessonPresenter::PrepareLessonPartsAsync(CatalogEntryPtr entry,
                                                                    engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  auto names = LessonPartNames::FromContentIds(entry->ContentIds, groups_.get());
  // An entry that names no parts leaves the present model in place, since the clearing comes after
  // this check.
  if (names.empty()) co_return;
  try {
    ClearLessonParts();
    co_await scene_->Loading().Loader()->LoadAdditionalAsync(names, nullptr, token);
    scene_->Focus().Focus()->FocusSelection();
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& error) {
    // A failed load of the parts is only logged: the lesson goes on with its timeline and
    // narration.
    Log().Error("The parts of lesson '" + entry->Id + "' did not load: " + error.what());
  }
}

void NarratedLessonPresenter::ClearLessonParts() {
  auto root = scene_->Model().Objects()->ModelRoot();
  if (!root) return;
  // The loop walks a local list, because unparenting a child changes the root's own children.
  auto children = root->GetTransform()->Children();
  for (const auto& child : children) {
    if (!engine::IsAlive(child)) continue;
    // Unparenting first takes the child out of the model root at once, whenever the destruction
    // itself takes effect.
    child->GetTransform()->SetParent(nullptr, false);
    engine::Object::Destroy(child);
  }
  if (keyed_) keyed_->Clear();
}

engine::Task<void> NarratedLessonPresenter::LoadLessonNarrationAsync(CatalogEntryPtr entry) {
  auto self = engine::KeepAlive(this);
  // Only the latest narration load counts, so one still running is cancelled before its source is
  // replaced.
  if (narrationCancellation_) narrationCancellation_->Cancel();
  narrationCancellation_ = std::make_unique<engine::CancellationTokenSource>();
  bool ok = false;
  try {
    ok = co_await player_->LoadAsync(entry->Id, narrationCancellation_->Token());
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  // Without a clip there is no duration, so the playback display and the cue times stay as they
  // were.
  if (!ok) co_return;
  view_->ResetPlaybackDisplay(player_->Duration());
  OnNarrationReady(*entry, player_->Duration());
}

void NarratedLessonPresenter::OnNarrationReady(const CatalogEntry& entry, LessonTime duration) {
  auto explicitCues = cues_->GetCues(entry.Id);
  auto table = BuildCueTable(explicitCues, ExtractTranscriptCues(entry.Body, *markdown_), duration);
  timeline_->SetCueTimes(entry.Id, table);
}

// Works in milliseconds. An explicit cue at 12.5 s becomes 12500, and a transcript cue at fraction
// 0.25 of a 120 s narration becomes 0.25 * 120 * 1000 = 30000. Explicit cues with a blank name are
// dropped, negative times become 0, and the last explicit cue of a name wins.
CueTimeTable NarratedLessonPresenter::BuildCueTable(const std::vector<ExplicitCue>& explicitCues,
                                                    const std::vector<TranscriptCue>& transcriptCues,
                                                    LessonTime duration) {
  CueTimeTable table;
  for (const auto& cue : explicitCues) {
    if (text::IsBlank(cue.Name)) continue;
    table[cue.Name] = std::max(0.0, cue.Seconds * 1000.0);
  }
  double seconds = std::max(0.001, duration.count());
  for (const auto& cue : transcriptCues) {
    // A name that already has a time keeps it, so the estimate from the transcript never replaces
    // an explicit cue.
    if (table.contains(cue.Name)) continue;
    table[cue.Name] = cue.Fraction * seconds * 1000.0;
  }
  return table;
}

// Takes the place of a link in the text as an estimate of when it is spoken. In "The [a](b) end
// here." the link opens at character 4 of 20, so its target gets the fraction 0.2.
std::vector<TranscriptCue> NarratedLessonPresenter::ExtractTranscriptCues(const std::string& transcript,
                                                                          IMarkdownService& markdown) {
  std::vector<TranscriptCue> cues;
  if (transcript.empty()) return cues;
  // Length and link position are both counted in UTF-16 units, not bytes, so letters that take
  // several UTF-8 bytes do not stretch their part of the text.
  std::size_t length = text::Utf16Length(transcript);
  // Links "[text](target)": one pass, no backtracking.
  for (std::size_t open = transcript.find('['); open != std::string::npos; open = transcript.find('[', open + 1)) {
    std::size_t close = transcript.find(']', open + 1);
    if (close == std::string::npos) break;
    // Brackets without a target right behind them are plain text, and the search goes on from the
    // next opening bracket.
    if (close + 1 >= transcript.size() || transcript[close + 1] != '(') continue;
    std::size_t end = transcript.find(')', close + 2);
    // With no closing parenthesis from here on, no later link can be complete either, so the scan
    // ends.
    if (end == std::string::npos) break;
    std::string name = markdown.NormalizeLinkTarget(std::string_view(transcript).substr(close + 2, end - close - 2));
    if (text::IsBlank(name)) continue;
    double fraction = 0;
    if (length >= 1) {
      double start = static_cast<double>(text::Utf16IndexFromUtf8Offset(transcript, open));
      fraction = std::clamp(static_cast<double>(static_cast<float>(start / static_cast<double>(length))), 0.0, 1.0);
    }
    // Names are compared ignoring case and the first position stays, so a target linked again
    // later adds no second cue.
    bool known = std::any_of(cues.begin(), cues.end(),
                             [&](const TranscriptCue& cue) { return text::EqualsIgnoreCase(cue.Name, name); });
    if (!known) cues.push_back({name, fraction});
  }
  return cues;
}

// Also runs when the player loads, seeks, pauses or stops, not just on playback ticks, so the
// timeline follows jumps as well.
void NarratedLessonPresenter::OnNarrationProgress(LessonTime elapsed, LessonTime remaining, float fraction) {
  view_->SetProgressFraction(fraction);
  view_->SetElapsedTime(elapsed);
  view_->SetRemainingTime(remaining);
  timeline_->OnLessonTime(elapsed);
  timeline_->SetLessonProgress(fraction);
}

// Sets the display to the exact end, because the last progress report may fall slightly short of
// the full duration.
void NarratedLessonPresenter::OnNarrationCompleted() {
  view_->ShowPlayButton();
  view_->SetProgressFraction(1.0f);
  view_->SetElapsedTime(player_->Duration());
  view_->SetRemainingTime(LessonTime(0));
}

void NarratedLessonPresenter::OnPlayClicked() {
  RunSafeAsync([this]() { return PlayNarrationAsync(); }, std::string(kPlayOperation)).Forget();
}

// A play click after a failed load tries the load again for the entry last opened. When the clip
// is there, playback just goes on.
engine::Task<void> NarratedLessonPresenter::PlayNarrationAsync() {
  auto self = engine::KeepAlive(this);
  if (!player_->IsLoaded() && !entryId_.empty()) {
    if (auto entry = catalog_->GetEntry(entryId_)) co_await LoadLessonNarrationAsync(entry);
  }
  player_->Play();
  view_->ShowPauseButton();
}

void NarratedLessonPresenter::OnPauseClicked() {
  player_->Pause();
  view_->ShowPlayButton();
}

// Only asks navigation to go back. The tear-down itself is in CloseNarratedLesson, which is
// reached through Close.
void NarratedLessonPresenter::OnCloseClicked() {
  if (auto navigation = NavigationPtr()) navigation->NavigateBack();
}

// The order matters. Cancelling first makes a pending show stop at its next check. Stopping the
// player sends a last progress report while the handlers are still attached, so the timeline
// receives it before StopLesson and not after. Moving the sources out leaves the members null, so
// a repeated close cancels nothing twice.
void NarratedLessonPresenter::CloseNarratedLesson() {
  if (auto narration = std::move(narrationCancellation_)) narration->Cancel();
  if (auto show = std::move(showCancellation_)) show->Cancel();
  player_->Stop();
  scene_->Selection().Selection()->ClearSelection();
  timeline_->StopLesson();
  silentSounds_.Release();
  view_->HideScreenView();
  Detach();
  ClearLessonParts();
}

}  // namespace velmora::learning
