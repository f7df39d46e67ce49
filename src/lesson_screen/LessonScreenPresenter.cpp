/*
 * Runs the lesson screen: it connects the view's events to the narration, timeline, 3D scene,
 * progress store, notes and navigation. OpenAsync resolves the item, fills the view, starts
 * loading the narration, loads the scene parts if needed and then starts the timeline. While the
 * lesson runs, position_ is the shared narration time that playing, seeking and cue steps all
 * update and that the text follows. Long operations check after each wait that their item is still
 * the current one. Close and OnDispose save the progress, report the exit reason and cancel what
 * is still loading.
 */
#include "lesson_screen/LessonScreenPresenter.h"

#include <algorithm>
#include <cmath>

#include "app/prefs/ContentSelectionPrefs.h"
#include "app/settings/SettingsKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "home/LoadingScreenArgs.h"
#include "learning/LessonPartNames.h"
#include "learning/LessonSceneLoader.h"
#include "learning/LessonSceneReport.h"
#include "lesson_screen/LessonCueTimes.h"
#include "lesson_screen/LessonKeyText.h"
#include "lesson_screen/LessonTextBlocks.h"
#include "lesson_screen/LessonTextRules.h"
#include "main_viewer/MainViewerView.h"
#include "scene/structures/StructureInfoComponent.h"
#include "ui/loading/LoadingScreenView.h"

namespace velmora {

namespace text = engine::text;
using learning::CatalogEntryPtr;
using learning::LessonTime;

namespace {

constexpr std::string_view kOpenOperation = "Open lesson";
constexpr std::string_view kNarrationOperation = "Prepare narration";
constexpr std::string_view kLayoutOperation = "Refresh lesson layout";
constexpr std::string_view kPlayOperation = "Play narration";
constexpr LessonKeyText kCaption{"lesson.caption", "Lesson"};
constexpr LessonKeyText kNarrationReady{"lesson.player.ready", "Narration"};
constexpr LessonKeyText kNoNarration{"lesson.player.none", "No narration for this lesson"};
constexpr LessonKeyText kMissingItem{"lesson.missing", "This lesson is not available."};
constexpr std::string_view kNotesUnavailable = "Notes are not available.";
constexpr LessonKeyText kNotesOff{"lesson.note.unavailable", "Notes cannot be kept, so this note was not saved."};
constexpr std::string_view kClipSeparator = "_";
constexpr std::string_view kClipSuffixes[2] = {"_voice", "_tts"};
constexpr std::string_view kNarrationFolder = "narration/";
constexpr std::string_view kDefaultLanguage = "ru";

}  // namespace

LessonScreenPresenter::LessonScreenPresenter(
    std::shared_ptr<LessonScreenView> view, std::shared_ptr<learning::IEntryCatalog> entries,
    std::shared_ptr<learning::IItemRecordStore> notes, std::shared_ptr<learning::INarrationPlayer> narration,
    std::shared_ptr<learning::ICueListSource> cues, std::shared_ptr<learning::IMarkdownService> markdown,
    std::shared_ptr<learning::ILessonTimelinePlayer> timeline, std::shared_ptr<learning::IContentCatalog> catalog,
    std::shared_ptr<learning::IProgressStore> progress, std::shared_ptr<ISceneFacade> scene,
    std::shared_ptr<StructureCatalog> structures, std::shared_ptr<learning::IStructureGroupResolver> groups,
    std::shared_ptr<INavigationService> navigation, std::shared_ptr<ISettingsService> settings,
    std::shared_ptr<ILocalizationService> localization, std::shared_ptr<IAnalyticsService> analytics,
    std::shared_ptr<IStatusPanel> status, std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      entries_(std::move(entries)),
      notes_(std::move(notes)),
      narration_(std::move(narration)),
      cues_(std::move(cues)),
      markdown_(std::move(markdown)),
      timeline_(std::move(timeline)),
      catalog_(std::move(catalog)),
      progress_(std::move(progress)),
      scene_(std::move(scene)),
      structures_(std::move(structures)),
      groups_(std::move(groups)),
      settings_(std::move(settings)),
      localization_(std::move(localization)),
      reports_(std::move(analytics), catalog_),
      status_(std::move(status)),
      exitReason_(kReasonDefault) {}

LessonScreenPresenter::~LessonScreenPresenter() = default;

// The fallback serves three cases: no localization service, a blank text, and a service that
// answers with the key itself.
std::string LessonScreenPresenter::Localize(std::string_view key, std::string_view fallback) const {
  if (!localization_) return std::string(fallback);
  auto value = localization_->GetText(key, kTextTable);
  if (text::IsBlank(value) || value == key) return std::string(fallback);
  return value;
}

// ---- subscriptions ------------------------------------------------------------------

void LessonScreenPresenter::Subscribe() {
  if (subscribed_) return;
  subscribed_ = true;
  auto& v = *view_;
  // The view's events in their order, then the services'; each leaves its removal behind.
  auto add = [this](auto& event, auto handler) {
    auto token = event.Add(std::move(handler));
    // The event is captured by reference, so it has to exist until Unsubscribe has run this.
    unsubscribers_.push_back([&event, token] { event.Remove(token); });
  };
  add(v.BackClicked, [this] { OnBack(); });
  add(v.TextLinkClicked, [this](std::string target) { OnTextLink(target); });
  add(v.NavHomeClicked, [this] { OpenNamed(kReasonHome, "HomeScreenView"); });
  add(v.NavViewerClicked, [this] {
    exitReason_ = kReasonViewer;
    OpenViewer();
  });
  add(v.NavSearchClicked, [this] { OpenNamed(kReasonSearch, "SearchScreenView"); });
  add(v.NavProfileClicked, [this] { OpenNamed(kReasonProfile, "ProfileView"); });
  add(v.NavCatalogClicked, [this] { OpenNamed(kReasonCatalogue, "EntryListView"); });
  add(v.RecenterClicked, [this] { ApplyViewerInsets(); });
  add(v.NoteAdded, [this](std::string fragment, std::string block, std::string mode, std::string note) {
    OnNoteAdded(fragment, block, mode, note);
  });
  add(v.NoteRemoved, [this](std::string id) { OnNoteRemoved(id); });
  add(v.NoteChanged, [this](std::string id, std::string note) { OnNoteChanged(id, note); });
  add(v.PlayClicked, [this] { RunSafeAsync([this] { return PlayAsync(); }, std::string(kPlayOperation)).Forget(); });
  add(v.PauseClicked, [this] {
    narration_->Pause();
    // The button is switched here directly and does not wait for a progress report from the
    // player.
    view_->ShowPlayButton();
  });
  add(v.PreviousCueClicked, [this] { StepCue(false); });
  add(v.NextCueClicked, [this] { StepCue(true); });
  add(v.PreviousItemClicked, [this] {
    exitReason_ = kReasonPrevious;
    OpenItem(previousItemId_);
  });
  add(v.NextItemClicked, [this] { OnNextItem(); });
  add(v.SeekRequested, [this](float fraction) { OnSeek(fraction); });
  add(v.PlaybackProgressed, [this](std::string mode, float fraction) { OnReadingProgress(mode, fraction); });
  add(v.ResumeAccepted, [this] { OnResumeAccepted(); });
  add(v.RestartChosen, [this] { OnRestart(); });
  add(v.ScreenSuspending, [this] { progress_->Save(); });

  auto& hook = add;
  hook(timeline_->CaptionChanged(), [this](const std::string& name) { OnCaption(name); });
  hook(timeline_->BusyChanged(), [this](bool busy) { view_->SetLinkPreviewBusy(busy); });
  // The selection may be absent; the lesson then runs without captions for selected objects.
  if (const auto& selection = scene_->Selection().Selection()) {
    hook(selection->SelectionChanged(),
         [this](std::shared_ptr<engine::GameObject> object) { OnSelectionChanged(object); });
  }
  hook(narration_->ProgressChanged(),
       [this](LessonTime elapsed, LessonTime remaining, float fraction) { OnNarrationProgress(elapsed, remaining, fraction); });
  hook(narration_->Completed(), [this] { OnNarrationCompleted(); });
  if (localization_) hook(localization_->LanguageChanged(), [this] { OnLanguageChanged(); });
  hook(catalog_->CatalogChanged(), [this] { OnCatalogChanged(); });
}

void LessonScreenPresenter::Unsubscribe() {
  if (!subscribed_) return;
  // The list holds exactly what Subscribe added, so clearing it with the flag lets a later opening
  // subscribe again without double handlers.
  for (auto& unsubscribe : unsubscribers_) unsubscribe();
  unsubscribers_.clear();
  subscribed_ = false;
}

// ---- opening ------------------------------------------------------------------------

void LessonScreenPresenter::Open(const ScreenArgs& args) {
  // The arguments are copied into the task, since it can go on after the caller's reference has
  // ended.
  RunSafeAsync([this, args] { return OpenAsync(args); }, std::string(kOpenOperation)).Forget();
}

// An empty or unknown id falls back to the first entry, so the result is null only when there are
// no entries.
CatalogEntryPtr LessonScreenPresenter::ResolveItem(std::string_view id) const {
  if (!id.empty()) {
    if (auto entry = entries_->GetEntry(id)) return entry;
  }
  const auto& all = entries_->Entries();
  return all.empty() ? nullptr : all.front();
}

void LessonScreenPresenter::LeaveForMissingItem() {
  // Nothing to show: leave instead of staying on top without handlers, then
  // say why.
  if (!LeaveScreen()) {
    if (auto navigation = NavigationPtr()) navigation->OpenScreenByName("EntryListView", {});
  }
  if (status_) status_->ShowMessage(Localize(kMissingItem.key, kMissingItem.fallback));
}

engine::Task<void> LessonScreenPresenter::OpenAsync(ScreenArgs args) {
  // Holds the presenter for the whole coroutine, which uses its members again after the waits.
  auto self = engine::KeepAlive(this);
  Subscribe();
  const std::string requested = args.Get<std::string>(0).value_or(std::string());
  currentItem_ = ResolveItem(requested);
  if (!currentItem_) {
    // Open subscribes before it knows the item; without this, the handlers would stay active on a
    // screen that shows nothing.
    Unsubscribe();
    LeaveForMissingItem();
    co_return;
  }
  const auto item = currentItem_;
  const std::string id = item->Id;
  progress_->SetLastOpened(id);
  const int loaded = learning::LessonSceneReport::CountLoadedParts(*scene_);
  // The caller's claim that the scene is ready counts only if parts are really loaded; with none,
  // the scene is prepared here after all.
  const bool sceneReady = args.Get<bool>(1).value_or(false) && loaded > 0;
  Log().Info("Lesson " + id + " opened (scene ready: " + (sceneReady ? "yes" : "no") + ", " +
             std::to_string(loaded) + " parts loaded)");
  view_->Show();
  view_->SetItemTitle(item->Title);
  view_->SetItemCaption(Localize(kCaption.key, kCaption.fallback));
  view_->SetItemText(item->Body);
  OfferResume(id);
  view_->SetNotesEnabled(notes_->IsEnabled());
  RefreshNotes();
  UpdateNeighbourItems();
  // The reset clears the time, cues and text place of the item before, and only then does the new
  // preparation start. It runs on its own, so the scene below doesn't wait for the narration.
  ResetNarration();
  PrepareNarration();
  // In memory only: the stored setting keeps the user's choice.
  silentSounds_.Hold();
  ApplyViewerInsets();
  if (const auto& pins = scene_->Annotations().PinVisibility()) pins->SetPinsSuppressed(false);
  if (const auto& info = scene_->Annotations().InfoState()) info->SetEnabled(true);
  if (!sceneReady) {
    // A scene load of an earlier opening is cancelled first, so that two loads don't fill the same
    // model together.
    if (sceneCancellation_) sceneCancellation_->Cancel();
    sceneCancellation_ = std::make_shared<engine::CancellationTokenSource>();
    co_await PrepareSceneAsync(item, sceneCancellation_->Token());
    // The current item may have been replaced during the load. The entry itself is compared, not
    // its id, and this opening then leaves the timeline and the reports alone.
    if (currentItem_ != item) co_return;
    ApplyViewerInsets();
  } else {
    Log().Info(learning::LessonSceneReport::Describe(*scene_, "Lesson " + id + " scene ready"));
  }
  // The variant is given before the lesson starts, in the same order as after a catalog change.
  timeline_->SetViewVariant(view_->GetLayoutKind());
  timeline_->StartLesson(id);
  // Any reason left by an earlier exit is dropped here; the handlers that leave the screen set
  // their own before they navigate.
  exitReason_ = kReasonDefault;
  reports_.Opened(*item);
  RunSafeAsync([this] { return RefreshLayoutAsync(); }, std::string(kLayoutOperation)).Forget();
}

// Chooses between three starts by the stored progress. At kCompletedFraction or more the lesson
// starts over, from kResumeFraction up to that the reader is asked, and below it the stored state
// is dropped. Progress reporting is not armed here while the question is open.
void LessonScreenPresenter::OfferResume(const std::string& id) {
  pendingResume_.reset();
  if (auto state = progress_->TryGetState(id)) {
    if (state->Progress >= kCompletedFraction) {
      progress_->ClearState(id);
      view_->RestartFromBeginning();
      return;
    }
    if (state->Progress >= kResumeFraction) {
      // The state is kept until the reader answers; OnResumeAccepted uses it and OnRestart
      // discards it.
      pendingResume_ = *state;
      view_->ShowResumePrompt();
      return;
    }
    progress_->ClearState(id);
  }
  view_->ArmProgressReporting();
}

// A lesson takes part in the previous and next order only with an id, a text and scene content.
bool LessonScreenPresenter::IsPlayable(const CatalogEntryPtr& entry) {
  return entry && !entry->Id.empty() && !entry->Body.empty() && !entry->ContentIds.empty();
}

// Uses the section's own order if the current item is among its playable entries, and otherwise
// every playable entry by Index. Needs currentItem_ to be set.
std::vector<CatalogEntryPtr> LessonScreenPresenter::BuildItemSequence() const {
  std::vector<CatalogEntryPtr> sequence;
  const auto& id = currentItem_->Id;
  std::string section;
  if (catalog_->TryGetSectionIdOfEntry(id, section)) {
    bool contains = false;
    for (const auto& row : catalog_->GetSectionEntries(section)) {
      auto entry = entries_->GetEntry(row.Id());
      if (!IsPlayable(entry)) continue;
      contains = contains || text::EqualsIgnoreCase(entry->Id, id);
      sequence.push_back(std::move(entry));
    }
    if (contains) return sequence;
    // The section's rows are thrown away whole, so the fallback list holds no entry twice.
    sequence.clear();
  }
  for (const auto& entry : entries_->Entries()) {
    if (IsPlayable(entry)) sequence.push_back(entry);
  }
  std::sort(sequence.begin(), sequence.end(), [](const CatalogEntryPtr& a, const CatalogEntryPtr& b) {
    if (a->Index != b->Index) return a->Index < b->Index;
    // Entries with equal Index are ordered by id, which keeps the neighbours the same from one
    // call to the next.
    return text::CompareIgnoreCase(a->Id, b->Id) < 0;
  });
  return sequence;
}

void LessonScreenPresenter::UpdateNeighbourItems() {
  // Cleared first, so an item at either end, or one not in the sequence, has a blank neighbour. In
  // A, B, C the item A gets no previous and B as next; OpenItem ignores the blank id.
  previousItemId_.clear();
  nextItemId_.clear();
  std::string previousTitle, nextTitle;
  const auto sequence = BuildItemSequence();
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    if (!text::EqualsIgnoreCase(sequence[i]->Id, currentItem_->Id)) continue;
    if (i > 0) {
      previousItemId_ = sequence[i - 1]->Id;
      previousTitle = sequence[i - 1]->Title;
    }
    if (i + 1 < sequence.size()) {
      nextItemId_ = sequence[i + 1]->Id;
      nextTitle = sequence[i + 1]->Title;
    }
    break;
  }
  view_->SetNeighbourItems(previousTitle, nextTitle);
}

void LessonScreenPresenter::ClearLoadedParts() {
  const auto& objects = scene_->Model().Objects();
  // A model that was never made or is already destroyed has nothing to clear, and its content key
  // is left as it is.
  if (!objects || !engine::IsAlive(objects->ModelRoot())) return;
  learning::LessonSceneLoader::ClearModelRoot(*scene_);
  // The parts are gone: the scene no longer holds the content it was loaded with.
  if (const auto& keys = scene_->Model().KeyState()) keys->SetContentId({});
}

engine::Task<void> LessonScreenPresenter::PrepareSceneAsync(CatalogEntryPtr item, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  auto parts = learning::LessonPartNames::FromContentIds(item->ContentIds, groups_.get());
  // Content that names no parts ends the work here without touching the scene.
  if (parts.empty()) co_return;
  // Taken now because the list is moved into the loader below, and the log needs the count
  // afterwards.
  const std::size_t asked = parts.size();
  try {
    co_await learning::LessonSceneLoader::LoadPartsAsync(scene_, std::move(parts), structures_, {}, token);
    Log().Info("Lesson " + item->Id + " scene prepared: " + std::to_string(asked) + " parts asked, " +
               std::to_string(learning::LessonSceneReport::CountLoadedParts(*scene_)) + " loaded, " +
               std::to_string(learning::LessonSceneReport::CountVisibleRenderers(*scene_)) + " renderers visible");
    Log().Info(learning::LessonSceneReport::Describe(*scene_, "Lesson " + item->Id + " scene prepared"));
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& error) {
    // The error stops here, so the lesson still opens with its text and narration. A cancelled
    // load is ended without a log entry, as it is expected when the screen closes or opens again.
    Log().Error("Lesson " + item->Id + " scene could not be prepared: " + error.what());
  }
}

// ---- narration ----------------------------------------------------------------------

void LessonScreenPresenter::CancelNarrationDownload() {
  // The source is moved out before it is cancelled, so code that runs because of the cancellation
  // finds the member already empty.
  if (auto source = std::move(narrationCancellation_)) source->Cancel();
  narrationCancellation_.reset();
}

// Brings the player back to the state without narration. The download is cancelled first, so that
// a load under way can't mark the narration ready again later.
void LessonScreenPresenter::ResetNarration() {
  CancelNarrationDownload();
  narration_->Stop();
  narrationReady_ = false;
  position_ = LessonTime::zero();
  cueList_.clear();
  readAlong_ = {};
  // npos means that no place in the text is being read.
  view_->FollowNarration(std::string::npos, false);
  view_->SetSeekEnabled(false);
  view_->SetPlayerControls(false, false);
  view_->SetPlayerPosition(LessonTime::zero(), LessonTime::zero(), 0.0f);
  view_->SetPlayerTitle(Localize(kNoNarration.key, kNoNarration.fallback));
}

bool LessonScreenPresenter::NarrationClipExists(const std::string& id) {
  if (id.empty()) return false;
  std::string language = text::ToLower(text::Trim(settings_->GetLanguageCode()));
  // An empty language setting would give a name without a language, so the default code takes its
  // place.
  if (language.empty()) language = kDefaultLanguage;
  const std::string base = std::string(kNarrationFolder) + text::Trim(id) + std::string(kClipSeparator) + language;
  // For id "abc" and language "ru" the names tried are narration/abc_ru, narration/abc_ru_voice
  // and narration/abc_ru_tts, each as .ogg or .wav.
  for (const std::string& name : {base, base + std::string(kClipSuffixes[0]), base + std::string(kClipSuffixes[1])}) {
    // The id becomes part of a path, so the name is checked before it is looked up.
    if (engine::Resources::IsSafePath(name) && engine::Resources::Locate(name, {".ogg", ".wav"})) return true;
  }
  return false;
}

bool LessonScreenPresenter::HasNarration(const learning::CatalogEntry& item) {
  // Cues alone are enough: the load is then attempted even if no clip was found under the expected
  // names.
  return !cues_->GetCues(item.Id).empty() || NarrationClipExists(item.Id);
}

void LessonScreenPresenter::PrepareNarration() {
  if (!currentItem_ || !HasNarration(*currentItem_)) {
    // Without narration nothing is loaded, and the title and controls stay as ResetNarration left
    // them; both callers run it first.
    view_->SetSeekEnabled(false);
    ApplyViewerInsets();
    return;
  }
  view_->SetSeekEnabled(false);
  view_->SetPlayerControls(false, false);
  view_->SetPlayerPosition(LessonTime::zero(), LessonTime::zero(), 0.0f);
  ApplyViewerInsets();
  // The task holds its own pointer to the item, which it later compares with currentItem_ to see
  // whether it is out of date.
  auto item = currentItem_;
  RunSafeAsync([this, item] { return PrepareNarrationAsync(item); }, std::string(kNarrationOperation)).Forget();
}

float LessonScreenPresenter::PlaybackFraction() const {
  const double duration = narration_->Duration().count();
  // With no clip loaded the duration can be 0, and the division below would have no meaning.
  if (duration <= 0) return 0.0f;
  return static_cast<float>(std::clamp(narration_->Position().count() / duration, 0.0, 1.0));
}

void LessonScreenPresenter::ShowNarrationState(bool ready) {
  if (ready) {
    view_->SetSeekEnabled(true);
    // The second flag depends on the cue list, so BuildCueList has to run before this state is
    // shown.
    view_->SetPlayerControls(true, !cueList_.empty());
    view_->SetPlayerTitle(Localize(kNarrationReady.key, kNarrationReady.fallback));
    view_->SetPlayerPosition(narration_->Position(), narration_->Duration() - narration_->Position(),
                             PlaybackFraction());
  } else {
    view_->SetSeekEnabled(false);
    view_->SetPlayerControls(false, false);
    view_->SetPlayerTitle(Localize(kNoNarration.key, kNoNarration.fallback));
    view_->SetPlayerPosition(LessonTime::zero(), LessonTime::zero(), 0.0f);
  }
  ApplyViewerInsets();
}

// Loads the item's clip and derives the cue times from its duration. It runs when a lesson opens
// and again on each press of Play, where a loaded clip takes the short way out. The caller reads
// the outcome from narrationReady_.
engine::Task<void> LessonScreenPresenter::PrepareNarrationAsync(CatalogEntryPtr item) {
  auto self = engine::KeepAlive(this);
  BuildCueList(*item, narration_->Duration());
  if (narrationReady_ && narration_->IsLoaded()) {
    ShowNarrationState(true);
    co_return;
  }
  // Only one load may be under way; starting a new one ends the one before it.
  CancelNarrationDownload();
  auto source = std::make_shared<engine::CancellationTokenSource>();
  // The member lets others cancel this load, while the local pointer lets the code below tell its
  // own source from a newer one.
  narrationCancellation_ = source;
  view_->SetSeekEnabled(false);
  view_->SetPlayerControls(false, false);
  ApplyViewerInsets();
  bool ok = false;
  try {
    ok = co_await narration_->LoadAsync(item->Id, source->Token());
  } catch (const engine::OperationCanceledException&) {
    // Whoever cancelled the load has taken over the player's state, so nothing is changed here.
    co_return;
  } catch (const std::exception& error) {
    // A failed load doesn't end the method: ok stays false, and the cues still get estimated times
    // below.
    Log().Warning("Lesson narration could not be loaded: " + item->Id + " - " + error.what());
  }
  // A load can finish normally just as it is cancelled, or the item can be replaced meanwhile;
  // either way the result belongs to nobody now.
  if (source->IsCancellationRequested() || currentItem_ != item) co_return;
  // Cleared only while it is still this load's own source, so a newer load stays cancellable.
  if (narrationCancellation_ == source) narrationCancellation_.reset();
  narrationReady_ = ok;
  // Without a clip the duration is estimated from the text, so the timeline has cue times even for
  // a silent lesson.
  BuildCueList(*item, ok ? narration_->Duration() : LessonCueTimes::EstimateDuration(item->Body));
  learning::CueTimeTable table;
  // If a key occurs more than once, its first time in the list counts.
  for (const auto& cue : cueList_) table.try_emplace(cue.key, cue.milliseconds);
  timeline_->SetCueTimes(item->Id, table);
  ShowNarrationState(ok);
}

void LessonScreenPresenter::BuildCueList(const learning::CatalogEntry& item, LessonTime duration) {
  cueList_ = LessonCueTimes::Build(item.Body, cues_->GetCues(item.Id), duration, *markdown_);
  // Built from the cue list made just above, with the same duration, so the text's place and the
  // cues agree in time.
  readAlong_ = LessonReadAlong(item.Body, cueList_, duration, *markdown_);
}

void LessonScreenPresenter::FollowNarration(bool scrollIntoView) {
  // Before the narration has started nothing is read: the text stays where
  // the reader left it.
  const bool started = narration_->IsPlaying() || position_.count() > 0;
  view_->FollowNarration(narrationReady_ && started ? readAlong_.PlaceAt(position_) : std::string::npos,
                         scrollIntoView);
}

// ---- layout -------------------------------------------------------------------------

void LessonScreenPresenter::ApplyViewerInsets() {
  const auto& focus = scene_->Focus().Focus();
  if (!focus) return;
  // The insets tell the camera which part of the window the text panel covers. They are read from
  // the view each time, so this has to be called again after a change to what the view shows.
  focus->SetViewportInsets(view_->GetViewerLeftInset(), view_->GetViewerBottomInset());
  focus->SetScreenOffset(0, 0);
}

engine::Task<void> LessonScreenPresenter::RefreshLayoutAsync() {
  auto self = engine::KeepAlive(this);
  co_await engine::Yield();
  co_await engine::Yield();
  // The screen may have been closed during the two yields, so its state is tested before the scene
  // is touched.
  if (IsDisposed() || !currentItem_) co_return;
  ApplyViewerInsets();
  // The pivot is worked out before the camera is aimed at the whole model.
  if (const auto& camera = scene_->Camera().Camera()) camera->RecomputePivot();
  if (const auto& focus = scene_->Focus().Focus()) focus->FocusWholeModel();
}

// ---- view events --------------------------------------------------------------------

void LessonScreenPresenter::OnBack() {
  auto navigation = NavigationPtr();
  const bool canGoBack = navigation && navigation->CanGoBack();
  Log().Info(std::string("Lesson back (history: ") + (canGoBack ? "yes" : "no") + ")");
  // Set before the navigation, which can close this screen at once, and the closing report then
  // takes this reason.
  exitReason_ = kReasonBack;
  if (!navigation) return;
  if (canGoBack) {
    navigation->NavigateBack();
  } else {
    // With no screen to go back to, the entry list is opened, so Back still leaves the lesson.
    navigation->OpenScreenByName("EntryListView", {});
  }
}

void LessonScreenPresenter::OpenNamed(std::string_view reason, std::string_view screen) {
  exitReason_ = std::string(reason);
  if (auto navigation = NavigationPtr()) navigation->OpenScreenByName(screen, {});
}

void LessonScreenPresenter::OnTextLink(const std::string& target) {
  std::string rest;
  // A preview target opens its preview and leaves the timeline where it is; any other target is
  // taken as a cue to jump to.
  if (LessonCueTimes::IsPreviewTarget(target, &rest)) {
    view_->HideCueCaption();
    view_->ShowLinkPreview(rest);
    return;
  }
  view_->HideLinkPreview();
  captionStructureName_.clear();
  // The caption is handed to the timeline, with no name until it reports one. A language change
  // before that hides the caption and does not bring back the selected structure's.
  captionFollowsTimeline_ = true;
  view_->HideCueCaption();
  ApplyViewerInsets();
  timeline_->JumpToCue(target);
}

engine::Task<void> LessonScreenPresenter::PlayAsync() {
  auto self = engine::KeepAlive(this);
  if (!currentItem_) co_return;
  // Play always goes through the preparation, so pressing it before or after a failed load tries
  // the load again.
  co_await PrepareNarrationAsync(currentItem_);
  // If the load failed there is nothing to play, and the play button stays.
  if (narrationReady_) {
    narration_->Play();
    view_->ShowPauseButton();
  }
}

// Moves to the cue after or before the present time, taking the list as ascending in time. With
// cues at 10, 20 and 30 s and a margin below 10 s, a step from 20 s leads to 30 s forwards and 10
// s backwards.
void LessonScreenPresenter::StepCue(bool forwards) {
  if (cueList_.empty()) return;
  const double now = position_.count() * 1000.0;
  const Cue* chosen = nullptr;
  if (forwards) {
    for (const auto& cue : cueList_) {
      // The margin keeps a cue that has only just been reached from being chosen again.
      if (cue.milliseconds > now + kCueMarginMs) {
        chosen = &cue;
        break;
      }
    }
    // Past the last cue a step forwards stays on it, as a step backwards before the first stays on
    // the first.
    if (!chosen) chosen = &cueList_.back();
  } else {
    for (const auto& cue : cueList_) {
      // Each earlier cue replaces the one before it, so the loop ends with the nearest one before
      // the present time.
      if (cue.milliseconds < now - kCueMarginMs) chosen = &cue;
    }
    if (!chosen) chosen = &cueList_.front();
  }
  // Cue times are milliseconds and LessonTime counts seconds: 12500 becomes 12.5. position_ moves
  // even when no clip is ready, so the next step starts from here.
  position_ = LessonTime(std::max(0.0, chosen->milliseconds) / 1000.0);
  if (narrationReady_) narration_->Seek(position_);
  timeline_->JumpToCue(chosen->key);
  FollowNarration(true);
  ApplyViewerInsets();
}

void LessonScreenPresenter::OnSeek(float fraction) {
  const LessonTime duration = narration_->Duration();
  // A fraction has no meaning without a duration, so the request is dropped until a clip is ready.
  if (!narrationReady_ || duration.count() <= 0) return;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  // A fraction of 0.25 in a clip of 200 s gives 50 s, with 150 s remaining; the minimum keeps
  // rounding from passing the end.
  const LessonTime target = std::min(duration, LessonTime(duration.count() * fraction));
  position_ = target;
  narration_->Seek(target);
  view_->SetPlayerPosition(target, duration - target, fraction);
  // The timeline is told at once, so the scene follows a seek even while the narration is paused.
  timeline_->OnLessonTime(target);
  FollowNarration(true);
  ApplyViewerInsets();
}

void LessonScreenPresenter::OnReadingProgress(const std::string& mode, float fraction) {
  if (!currentItem_) return;
  const auto& id = currentItem_->Id;
  bool clear = false;
  // Only text mode 0 drives the timeline and counts towards completing the lesson; the other modes
  // just keep a place to resume from.
  if (text::EqualsIgnoreCase(mode, LessonTextBlocks::TextModeName(0))) {
    timeline_->SetLessonProgress(fraction);
    progress_->SetProgress(id, fraction);
    if (fraction >= kCompletedFraction) {
      progress_->MarkCompleted(id);
      clear = true;
    }
  } else if (fraction >= kCompletedFraction) {
    clear = true;
  }
  // A place is worth keeping only between the two thresholds. Below kResumeFraction or at the end,
  // the stored state is cleared, so the next opening doesn't ask.
  if (!clear && fraction >= kResumeFraction) {
    learning::ProgressState state;
    // Status holds the text mode, which ResumeAt needs to return to the same text.
    state.Status = mode;
    state.Progress = fraction;
    progress_->SetState(id, state);
    return;
  }
  progress_->ClearState(id);
}

void LessonScreenPresenter::OnResumeAccepted() {
  // With no stored place the prompt is just closed, and reporting is armed, which OfferResume had
  // put off.
  if (!pendingResume_) {
    view_->HideResumePrompt();
    view_->ArmProgressReporting();
    return;
  }
  // Copied first, because the reset on the next line destroys the stored value.
  const auto state = *pendingResume_;
  pendingResume_.reset();
  // As in OnReadingProgress, only mode 0 moves the timeline.
  if (text::EqualsIgnoreCase(state.Status, LessonTextBlocks::TextModeName(0))) timeline_->SetLessonProgress(state.Progress);
  view_->ResumeAt(state.Status, state.Progress);
}

void LessonScreenPresenter::OnRestart() {
  if (currentItem_) {
    progress_->ClearState(currentItem_->Id);
    // Clearing the resume state leaves the lesson's progress value as it was, so that is set back
    // separately.
    progress_->SetProgress(currentItem_->Id, 0.0f);
  }
  pendingResume_.reset();
  timeline_->SetLessonProgress(0.0f);
  view_->RestartFromBeginning();
}

void LessonScreenPresenter::OnNextItem() {
  if (currentItem_) {
    const auto& id = currentItem_->Id;
    // Going on to the next lesson counts as completing this one, however far it was read. The
    // order of the calls matters: all of it is recorded before OpenItem can close the screen.
    progress_->MarkCompleted(id);
    progress_->ClearState(id);
    reports_.Next(id, nextItemId_);
    reports_.Completed(id, kCompletedByNext);
  }
  exitReason_ = kReasonNext;
  OpenItem(nextItemId_);
}

void LessonScreenPresenter::OpenItem(const std::string& id) {
  // At either end of the sequence the neighbour's id is empty, and the click does nothing.
  if (text::IsBlank(id)) return;
  view_->HideLinkPreview();
  ApplyViewerInsets();
  if (auto navigation = NavigationPtr()) navigation->Open<LoadingScreenView>(LoadingScreenArgs::OpenItem(id));
}

void LessonScreenPresenter::OpenViewer() {
  auto navigation = NavigationPtr();
  if (!navigation) return;
  // Closing the lesson destroys its parts, so the viewer is always given a
  // selection to load rather than the scene the lesson leaves empty.
  if (const auto& keys = scene_->Model().KeyState()) keys->SetContentId({});
  navigation->Open<LoadingScreenView>(
      ScreenArgs{ContentSelectionPrefs::GetContentSelection(), std::any{}, true, true, false, false, true});
}

// ---- captions -----------------------------------------------------------------------

void LessonScreenPresenter::ShowStructureCaption(const StructureRecordPtr& record) {
  std::string title;
  if (localization_ && structures_) {
    if (auto names = structures_->FindStructureNames(record->NameKey)) title = localization_->PickLocalizedVariant(*names);
  }
  if (text::IsBlank(title)) title = !text::IsBlank(record->Name) ? record->Name : record->Id;
  std::string subtitle;
  const auto underscore = record->Id.find('_');
  // The subtitle is what follows the first underscore: "ab_cd_ef" gives "cd_ef", while "abcd" and
  // "ab_" give none.
  if (underscore != std::string::npos && underscore + 1 < record->Id.size()) {
    subtitle = text::Trim(std::string_view(record->Id).substr(underscore + 1));
  }
  view_->ShowCueCaption(title, subtitle);
}

void LessonScreenPresenter::ShowStructureCaptionByName(const std::string& name) {
  // A blank or unknown name gives no record, and the caption is then hidden, so an old one doesn't
  // stay.
  auto record = !text::IsBlank(name) && structures_ ? structures_->Find(name) : nullptr;
  if (record) {
    ShowStructureCaption(record);
  } else {
    view_->HideCueCaption();
  }
}

StructureRecordPtr LessonScreenPresenter::FindStructureRecord(const std::shared_ptr<engine::GameObject>& object) const {
  // The selected object may be just a piece of a structure, so the search climbs through its
  // parents and the nearest record wins. Only when none has one is the object's own name looked
  // up. The object must not be null.
  for (auto* transform = &object->transform(); transform; transform = transform->ParentPtr()) {
    auto owner = transform->GetGameObject();
    if (!owner) break;
    if (auto component = owner->GetComponent<StructureInfoComponent>(); component && component->Record()) {
      return component->Record();
    }
  }
  return structures_ ? structures_->Find(object->GetName()) : nullptr;
}

void LessonScreenPresenter::OnCaption(const std::string& name) {
  // The name is kept so that OnLanguageChanged can build the caption again in the new language.
  captionStructureName_ = name;
  captionFollowsTimeline_ = true;
  ShowStructureCaptionByName(name);
}

void LessonScreenPresenter::OnSelectionChanged(const std::shared_ptr<engine::GameObject>& object) {
  captionStructureName_.clear();
  // From here the caption belongs to the selection, until the timeline reports a caption or a text
  // link is followed.
  captionFollowsTimeline_ = false;
  // The object can be null or already destroyed when the selection is cleared; the caption is then
  // hidden.
  auto record = engine::IsAlive(object) ? FindStructureRecord(object) : nullptr;
  if (record) {
    ShowStructureCaption(record);
  } else {
    view_->HideCueCaption();
  }
}

void LessonScreenPresenter::ShowSelectedStructureCaption() {
  const auto& selection = scene_->Selection().Selection();
  auto selected = selection ? selection->Selected() : std::vector<std::shared_ptr<engine::GameObject>>{};
  // Of several selected objects the last one in the list gives the caption.
  OnSelectionChanged(selected.empty() ? nullptr : selected.back());
}

void LessonScreenPresenter::OnNarrationProgress(LessonTime elapsed, LessonTime remaining, float fraction) {
  // Stored first, because FollowNarration at the end reads position_.
  position_ = elapsed;
  view_->SetPlayerPosition(elapsed, remaining, fraction);
  timeline_->OnLessonTime(elapsed);
  // The text scrolls along only while the clip is playing, so a report during a pause doesn't pull
  // the reader away.
  FollowNarration(narration_->IsPlaying());
}

void LessonScreenPresenter::OnNarrationCompleted() {
  // The last progress report may fall short of the end, so the position is set to the full
  // duration here.
  position_ = narration_->Duration();
  view_->SetPlayerPosition(position_, LessonTime::zero(), 1.0f);
  view_->ShowPlayButton();
}

void LessonScreenPresenter::OnLanguageChanged() {
  view_->SetItemCaption(Localize(kCaption.key, kCaption.fallback));
  view_->RefreshResumePromptTexts();
  // The caption's source decides how it is built again: from the remembered name, or from what is
  // selected now.
  if (captionFollowsTimeline_) {
    ShowStructureCaptionByName(captionStructureName_);
  } else {
    ShowSelectedStructureCaption();
  }
}

void LessonScreenPresenter::OnCatalogChanged() {
  if (!currentItem_) return;
  auto fresh = entries_->GetEntry(currentItem_->Id);
  // If the entry has gone from the catalog, the lesson stays open with the text it has.
  if (!fresh) return;
  // Replacing the pointer also makes narration loads started for the old entry drop their results,
  // as they compare it after their wait.
  currentItem_ = fresh;
  view_->SetItemTitle(fresh->Title);
  view_->SetItemText(fresh->Body);
  // A resume question that is still unanswered is shown again with the new text; otherwise
  // reporting is armed.
  if (pendingResume_) {
    view_->ShowResumePrompt();
  } else {
    view_->ArmProgressReporting();
  }
  UpdateNeighbourItems();
  // The new text can move links and cues, so the narration and everything derived from it is built
  // from the start, which stops a clip that was playing.
  ResetNarration();
  PrepareNarration();
  timeline_->SetViewVariant(view_->GetLayoutKind());
  timeline_->StartLesson(fresh->Id);
}

// ---- notes --------------------------------------------------------------------------

void LessonScreenPresenter::RefreshNotes() {
  if (currentItem_ && notes_->IsEnabled()) {
    const auto records = notes_->GetRecords(currentItem_->Id, {});
    // The pointer refers to a local list and is valid only during the call. Null stands for no
    // notes at all, unlike an empty list.
    view_->SetNotes(&records);
  } else {
    view_->SetNotes(nullptr);
  }
}

void LessonScreenPresenter::OnNoteAdded(const std::string& fragment, const std::string& block,
                                        const std::string& mode, const std::string& note) {
  if (!currentItem_) return;
  if (!notes_->IsEnabled()) {
    // The note cannot be kept: say so before the editor closes with it.
    if (status_) status_->ShowMessage(Localize(kNotesOff.key, kNotesOff.fallback));
    view_->SetNotesEnabled(false);
    return;
  }
  // The values are given by position, so their order has to match the fields of
  // ItemRecordSubmission.
  learning::ItemRecordSubmission submission{currentItem_->Id, currentItem_->Title, mode, fragment, block, note};
  std::string message;
  if (notes_->TrySubmit(&submission, message)) {
    RefreshNotes();
    view_->CloseNoteEditor();
  } else {
    // A refused note leaves the editor open with the store's message, so the user's words are
    // still there to correct.
    view_->SetNoteEditorHint(message);
  }
}

void LessonScreenPresenter::OnNoteRemoved(const std::string& id) {
  if (!notes_->IsEnabled()) {
    view_->SetNoteEditorHint(kNotesUnavailable);
    return;
  }
  std::string message;
  if (notes_->TryRemove(id, message)) {
    // The notes are read again from the store and not changed in the view, so the screen shows
    // what was really kept.
    RefreshNotes();
    view_->CloseNoteEditor();
  } else {
    view_->SetNoteEditorHint(message);
  }
}

void LessonScreenPresenter::OnNoteChanged(const std::string& id, const std::string& note) {
  if (!notes_->IsEnabled()) {
    view_->SetNoteEditorHint(kNotesUnavailable);
    return;
  }
  std::string message;
  if (notes_->TryChange(id, note, message)) {
    // As with adding and removing, the editor closes only after the store has accepted the change.
    RefreshNotes();
    view_->CloseNoteEditor();
  } else {
    view_->SetNoteEditorHint(message);
  }
}

// ---- closing ------------------------------------------------------------------------

void LessonScreenPresenter::Close() {
  progress_->Save();
  // The reason is the one the last leaving handler set, or the default when the screen is closed
  // from outside.
  reports_.Closed(exitReason_);
  // The scene load is cancelled before ClearLoadedParts below, so it is already told to stop when
  // its parts are removed.
  if (auto source = std::move(sceneCancellation_)) source->Cancel();
  sceneCancellation_.reset();
  CancelNarrationDownload();
  narration_->Stop();
  timeline_->StopLesson();
  if (const auto& focus = scene_->Focus().Focus()) {
    // The scene is shared with other screens, so the room kept for the text panel is given back.
    focus->SetViewportInsets(0, 0);
    focus->SetScreenOffset(0, 0);
  }
  silentSounds_.Release();
  if (const auto& pins = scene_->Annotations().PinVisibility()) pins->SetPinsSuppressed(true);
  // Done before the parts are destroyed, so none of them is still selected then. The handlers are
  // still connected, so this can reach OnSelectionChanged.
  if (const auto& selection = scene_->Selection().Selection()) selection->ClearSelection();
  if (const auto& info = scene_->Annotations().InfoState()) info->SetEnabled(true);
  ClearLoadedParts();
  // Comes after the selection is cleared, so the caption ends up hidden whatever that event did.
  view_->HideCueCaption();
  view_->SetLinkPreviewBusy(false);
  captionStructureName_.clear();
  captionFollowsTimeline_ = false;
  view_->Hide();
  // Last, so that the events raised by the steps above still find their handlers.
  Unsubscribe();
}

void LessonScreenPresenter::OnDispose() {
  progress_->Save();
  // After a Close this sends nothing more, since LessonReports reports one closing per opening.
  // Unsubscribe below is likewise without effect the second time.
  reports_.Closed(exitReason_);
  if (auto source = std::move(sceneCancellation_)) source->Cancel();
  sceneCancellation_.reset();
  CancelNarrationDownload();
  if (const auto& focus = scene_->Focus().Focus()) {
    focus->SetViewportInsets(0, 0);
    focus->SetScreenOffset(0, 0);
  }
  silentSounds_.Release();
  // On disposal the view may have been destroyed already, so it is touched only while it is alive.
  if (engine::IsAlive(view_)) {
    view_->HideCueCaption();
    view_->SetLinkPreviewBusy(false);
  }
  captionStructureName_.clear();
  captionFollowsTimeline_ = false;
  Unsubscribe();
}

}  // namespace velmora
