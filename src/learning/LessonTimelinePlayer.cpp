/*
 * Plays a lesson by turning the links of its text into cues and steps, then applying a cue to the
 * scene when the clock reaches it or a jump asks for it. Starting a lesson builds the cues, gives
 * them times and views and sorts the timed ones; later calls work on those lists by index. Both
 * ways of firing go through BeginRun and ApplyCueAsync, where a token decides which application is
 * current. Preloading runs beside them as a loop under the lesson's own token, steered by an epoch
 * and a version number.
 */
#include "learning/LessonTimelinePlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"
#include "learning/CurrentLessonContext.h"

namespace velmora::learning {

namespace text = engine::text;

namespace {
constexpr int kTransparentMode = 1;
constexpr int kPreloadedSteps = 2;

std::shared_ptr<IDisplayMode> TransparentModeOf(const std::vector<std::shared_ptr<IDisplayMode>>& modes) {
  for (const auto& mode : modes) {
    if (mode && mode->Mode() == kTransparentMode) return mode;
  }
  return nullptr;
}

float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
}  // namespace

LessonTimelinePlayer::LessonTimelinePlayer(std::shared_ptr<IEntryCatalog> catalog,
                                           std::shared_ptr<IStructurePartLoader> parts,
                                           std::shared_ptr<ISceneFacade> scene,
                                           std::shared_ptr<IMarkdownService> markdown,
                                           std::shared_ptr<IStructureGroupResolver> groups,
                                           std::shared_ptr<IStructureInfoTable> infoTable,
                                           std::shared_ptr<StructureCatalog> structures,
                                           std::vector<std::shared_ptr<IDisplayMode>> displayModes,
                                           std::shared_ptr<ILogService> log)
    : log_(std::move(log)),
      catalog_(std::move(catalog)),
      parts_(std::move(parts)),
      scene_(std::move(scene)),
      infoTable_(std::move(infoTable)) {
  // The rules take over the markdown service, which the player reaches from here on through
  // rules_->Markdown(). They must exist before the applier, which is handed the same rules object.
  rules_ = std::make_shared<LessonCueRules>(std::move(markdown), std::move(groups), std::move(structures),
                                            scene_->Annotations().InfoProvider());
  applier_ = std::make_unique<LessonCueApplier>(
      scene_, parts_, rules_, TransparentModeOf(displayModes), log_,
      [this](engine::CancellationToken token) { EnsureCurrentRun(token); },
      [this](const std::string& caption) { captionChanged_.Invoke(caption); });
}

LessonTimelinePlayer::~LessonTimelinePlayer() { Dispose(); }

std::vector<TimelineCuePtr> LessonTimelinePlayer::Cues() const { return cueList_; }

TimelineCuePtr LessonTimelinePlayer::FindCue(std::string_view key) const {
  auto found = cues_.find(std::string(key));
  return found == cues_.end() ? nullptr : found->second;
}

void LessonTimelinePlayer::StartLesson(std::string_view entryId) {
  if (lessonCancellation_) lessonCancellation_->Cancel();
  ResetPreload();
  auto entry = catalog_->GetEntry(entryId);
  if (!entry) {
    log_->Warning("Lesson entry not found: " + std::string(entryId));
    return;
  }
  entry_ = entry;
  applier_->SetEntry(entry_);
  CurrentLessonContext::SetEntryId(entry_->Id);
  // The order of these steps matters: times are looked up by cue key, so the cues must be built
  // first, and the firing order sorts by those times. Clearing also drops the fired flags, so a
  // restarted lesson fires its cues again.
  ClearCues();
  BuildCues(*entry_);
  ApplyCueTimes(entry_->Id);
  RefreshCueViews(entry_->Id);
  RebuildFiringOrder();
  applier_->ForgetSceneState();
  applier_->CaptureBaseScene();
  // Needed before the next calls: PreloadFrom returns at once without a lesson source, and
  // BeginRun links the run's token to it.
  lessonCancellation_ = std::make_unique<engine::CancellationTokenSource>();
  progress_ = 0.0f;
  PreloadFrom(IndexAtProgress(0.0f));
  auto token = BeginRun();
  applier_->ShowStartStructuresAsync(token).Forget();
  lessonStarted_.Invoke(*entry_);
}

void LessonTimelinePlayer::StopLesson() {
  // Runs are cancelled before the scene is reset, so that an application still waiting does not
  // carry on over the restored scene. The event comes last, when listeners already see a player
  // without a lesson.
  CancelAllRuns();
  if (lessonCancellation_) {
    lessonCancellation_->Cancel();
    lessonCancellation_.reset();
  }
  applier_->ResetScene();
  entry_.reset();
  applier_->SetEntry(nullptr);
  ClearCues();
  applier_->ForgetSceneState();
  ResetPreload();
  CurrentLessonContext::Clear();
  lessonStopped_.Invoke();
}

void LessonTimelinePlayer::Dispose() {
  // Ends the runs and the preloading but, unlike StopLesson, leaves the entry, the cues and the
  // scene as they are and does not raise LessonStopped.
  CancelAllRuns();
  if (lessonCancellation_) {
    lessonCancellation_->Cancel();
    lessonCancellation_.reset();
  }
  ResetPreload();
}

void LessonTimelinePlayer::SetViewVariant(int variant) {
  if (variant == viewVariant_) return;
  viewVariant_ = variant;
  // Without a lesson the variant is just stored, and the next StartLesson reads it when it assigns
  // the views.
  if (entry_ && !cues_.empty()) RefreshCueViews(entry_->Id);
}

void LessonTimelinePlayer::SetLessonProgress(float progress) {
  if (!entry_ || steps_.empty()) return;
  // Progress fires no cue. It steers the preloading and tells IndexOfCue which occurrence of a
  // repeated link is meant.
  progress_ = Clamp01(progress);
  PreloadFrom(IndexAtProgress(progress_));
}

void LessonTimelinePlayer::OnLessonTime(LessonTime time) {
  if (!entry_ || cues_.empty()) return;
  const double ms = time.count() * 1000.0;
  // Every timed cue before the cursor has fired, every one after it is due
  // later than any time reported so far: a frame looks at the cues that
  // became due since the last one, and fires them in text order.
  std::size_t end = nextByTime_;
  while (end < byTime_.size() && ms >= byTime_[end].timeMs) ++end;
  if (end == nextByTime_) return;
  due_.clear();
  for (std::size_t i = nextByTime_; i < end; ++i) due_.push_back(byTime_[i].order);
  // The cursor moves on before anything fires, because a cue may restart the lesson and rebuild
  // the order; setting it afterwards would overwrite the new cursor. It does not move back when an
  // earlier time is reported.
  nextByTime_ = end;
  // With order 1 due at 500 ms and order 0 at 800 ms, a report of 1.0 s makes both due and fires
  // 0, then 1. Each BeginRun cancels the run before it, so the last in text order stays current.
  std::sort(due_.begin(), due_.end());
  const auto lesson = entry_;
  for (std::size_t order : due_) {
    // A cue's application may stop or restart the lesson.
    if (entry_ != lesson || order >= cueList_.size()) break;
    auto cue = cueList_[order];
    fired_[order] = true;
    PreloadFrom(IndexOfCue(cue->Key));
    auto token = BeginRun();
    ApplyCueAsync(cue, token).Forget();
  }
}

void LessonTimelinePlayer::RebuildFiringOrder() {
  byTime_.clear();
  nextByTime_ = 0;
  // Resizing keeps the flags already set, so new times arriving in mid-lesson do not fire a cue
  // again. Fired cues are left out of the list, which is why the cursor can restart at zero.
  fired_.resize(cueList_.size(), false);
  for (std::size_t i = 0; i < cueList_.size(); ++i) {
    const auto& when = cueList_[i]->TimeMs;
    // A cue without a time, or whose time is not a number, never fires.
    if (!fired_[i] && when && !std::isnan(*when)) byTime_.push_back({*when, i});
  }
  std::sort(byTime_.begin(), byTime_.end(), [](const TimedCue& a, const TimedCue& b) {
    return a.timeMs != b.timeMs ? a.timeMs < b.timeMs : a.order < b.order;
  });
}

void LessonTimelinePlayer::JumpToCue(std::string_view target) {
  if (!entry_) return;
  auto cue = ResolveCue(target);
  PreloadFrom(IndexOfCue(cue->Key));
  // BeginRun first ends an earlier jump's busy state, so the new token and flag are set after it.
  // They must be set before the application starts, or one that finishes at once would find no
  // busy state to end. The cue's fired flag is not touched, so it still fires at its own time.
  auto token = BeginRun();
  busyToken_ = token;
  busy_ = true;
  busyChanged_.Invoke(true);
  ApplyCueAsync(cue, token).Forget();
}

void LessonTimelinePlayer::SetCueTimes(std::string_view entryId, const CueTimeTable& times) {
  if (text::IsBlank(entryId)) return;
  std::string id(entryId);
  // Times are kept for entries that are not playing too, and StartLesson applies them later. For
  // the current lesson they take effect at once.
  cueTimes_[id] = CueTimeTable(times.begin(), times.end());
  if (entry_ && text::EqualsIgnoreCase(entry_->Id, id)) {
    ApplyCueTimes(id);
    RebuildFiringOrder();
  }
}

void LessonTimelinePlayer::ApplyCueTimes(const std::string& entryId) {
  auto table = cueTimes_.find(entryId);
  // An empty table changes nothing, and a cue the table does not name keeps the time it had.
  if (table == cueTimes_.end() || table->second.empty()) return;
  for (const auto& [key, ms] : table->second) {
    auto cue = cues_.find(key);
    if (cue != cues_.end()) cue->second->TimeMs = ms;
  }
}

// ---- Cues, steps and views ----------------------------------------------

void LessonTimelinePlayer::ClearCues() {
  cues_.clear();
  cueList_.clear();
  steps_.clear();
  stepsByKey_.clear();
  // This map is keyed by cue address, so it has to go together with the cues: a later cue could be
  // given the address of a freed one and inherit its names.
  partNames_.clear();
  preloadedFrom_ = -1;
  fired_.clear();
  byTime_.clear();
  nextByTime_ = 0;
}

void LessonTimelinePlayer::BuildCues(const CatalogEntry& entry) {
  auto& markdown = rules_->Markdown();
  for (const auto& link : markdown.ExtractLinkCues(entry.Body)) {
    // Links to A, B and A again give two cues and three steps, with A's key listing steps 0 and 2.
    auto found = cues_.find(link.Target);
    TimelineCuePtr cue;
    if (found == cues_.end()) {
      cue = rules_->MakeCue(link.Target, markdown.ResolveAlias(link.Target));
      cues_.emplace(link.Target, cue);
      cueList_.push_back(cue);
    } else {
      cue = found->second;
    }
    stepsByKey_[cue->Key].push_back(static_cast<int>(steps_.size()));
    steps_.emplace_back(cue, link.Position);
  }
}

TimelineCuePtr LessonTimelinePlayer::ResolveCue(std::string_view target) const {
  if (auto cue = FindCue(target)) return cue;
  auto& markdown = rules_->Markdown();
  std::string written = markdown.ResolveAlias(target);
  std::string key = markdown.NormalizeLinkTarget(written);
  if (auto cue = FindCue(key)) return cue;
  // A target that is not in the text still gets a cue, but one outside the cue list and the steps,
  // so IndexOfCue falls back to the current progress for it.
  return rules_->MakeCue(key, written);
}

void LessonTimelinePlayer::RefreshCueViews(const std::string& entryId) {
  // Views are cleared first because the later passes fill gaps; a view left from another variant
  // would otherwise stay.
  for (auto& cue : cueList_) cue->View.reset();
  AssignViews(infoTable_->GetEntryViews(entryId, viewVariant_));
  FillMissingViews(entryId);
}

void LessonTimelinePlayer::AssignViews(const CameraViewMap& views) {
  auto& markdown = rules_->Markdown();
  for (const auto& [name, view] : views) {
    if (auto cue = FindCue(markdown.NormalizeLinkTarget(name))) {
      // An exact key overwrites whatever is there, while the looser name match below fills empty
      // views only. The exact match therefore wins in whichever order the map lists the names.
      cue->View = view;
      continue;
    }
    for (const auto& cue : cueList_) {
      if (!cue->View && (LessonCueRules::NameMatches(cue->TargetName, name) ||
                         LessonCueRules::NameMatches(cue->CleanName, name))) {
        cue->View = view;
      }
    }
  }
}

void LessonTimelinePlayer::FillMissingViews(const std::string& entryId) {
  auto ids = EntryIds();
  for (const auto& cue : cueList_) {
    if (cue->View) continue;
    if (auto view = FindCueView(entryId, LessonCueRules::DisplayName(*cue), ids)) cue->View = view;
  }
}

std::optional<CameraView> LessonTimelinePlayer::FindCueView(const std::string& entryId, const std::string& name,
                                                            const std::vector<std::string>& ids) const {
  if (text::IsBlank(name)) return std::nullopt;
  std::string written = rules_->Markdown().ResolveAlias(name);
  // A named view goes before the structure's own view, and that before one from an earlier entry.
  // The resolved name is tried through all three before the name as given.
  auto lookup = [&](const std::string& candidate) -> std::optional<CameraView> {
    if (auto view = infoTable_->FindNamedView(candidate, viewVariant_)) return view;
    if (auto view = infoTable_->FindStructureView(candidate)) return view;
    return infoTable_->FindEarlierEntryView(entryId, candidate, ids, viewVariant_);
  };
  if (auto view = lookup(written)) return view;
  if (written == name) return std::nullopt;
  return lookup(name);
}

std::vector<std::string> LessonTimelinePlayer::EntryIds() const {
  std::vector<std::string> ids;
  for (const auto& entry : catalog_->Entries()) {
    if (entry && !text::IsBlank(entry->Id)) ids.push_back(entry->Id);
  }
  return ids;
}

int LessonTimelinePlayer::IndexAtProgress(float x) const {
  if (steps_.empty()) return -1;
  x = Clamp01(x);
  // Steps stand in text order, so their positions never decrease.
  auto first = std::lower_bound(steps_.begin(), steps_.end(), x,
                                [](const CueStep& step, float value) { return step.Position < value; });
  if (first == steps_.end()) return static_cast<int>(steps_.size()) - 1;
  // Gives the step before the first one at or past x. For positions 0.1, 0.4 and 0.7, x = 0.5
  // finds index 2 and returns 1, while x = 0.4 returns 0. Before the first step the result is 0,
  // past the last it is the last, and with no steps it is -1.
  return std::max(0, static_cast<int>(first - steps_.begin()) - 1);
}

int LessonTimelinePlayer::IndexOfCue(std::string_view key) const {
  if (text::IsBlank(key)) return IndexAtProgress(progress_);
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  if (auto found = stepsByKey_.find(key); found != stepsByKey_.end()) {
    // A link that occurs several times resolves to the occurrence nearest to the progress. With
    // occurrences at 0.1 and 0.7 and progress 0.5, the second wins by 0.2 against 0.4; on a tie
    // the earlier one stays.
    for (int i : found->second) {
      float distance = std::fabs(steps_[static_cast<std::size_t>(i)].Position - progress_);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i;
      }
    }
  }
  return best >= 0 ? best : IndexAtProgress(progress_);
}

// ---- Runs -----------------------------------------------------------------

engine::CancellationToken LessonTimelinePlayer::BeginRun() {
  EndLessonRun();
  if (runCancellation_) {
    runCancellation_->Cancel();
    retiredRuns_.push_back(std::move(runCancellation_));
  }
  // Linking to the lesson's token means that cancelling the lesson cancels the run as well.
  runCancellation_ = std::make_unique<engine::CancellationTokenSource>(
      lessonCancellation_ ? engine::CancellationTokenSource::CreateLinkedTokenSource({lessonCancellation_->Token()})
                          : engine::CancellationTokenSource());
  return runCancellation_->Token();
}

void LessonTimelinePlayer::EndLessonRun(std::optional<engine::CancellationToken> token) {
  if (!busy_) return;
  // A run that ends late passes its own token, so it cannot clear the busy state of a newer jump.
  // Called without a token, this ends whichever jump is busy.
  if (token && !(*token == busyToken_)) return;
  busy_ = false;
  busyToken_ = engine::CancellationToken();
  busyChanged_.Invoke(false);
}

void LessonTimelinePlayer::EnsureCurrentRun(engine::CancellationToken token) const {
  token.ThrowIfCancellationRequested();
  // A token that was not cancelled is still refused once another run has taken its place.
  if (runCancellation_ && !(runCancellation_->Token() == token)) throw engine::OperationCanceledException();
}

void LessonTimelinePlayer::CancelAllRuns() {
  EndLessonRun();
  if (runCancellation_) {
    runCancellation_->Cancel();
    runCancellation_.reset();
  }
  for (auto& retired : retiredRuns_) retired->Cancel();
  retiredRuns_.clear();
}

engine::Task<void> LessonTimelinePlayer::ApplyCueAsync(TimelineCuePtr cue, engine::CancellationToken token) {
  // The task is forgotten by its caller, so it holds the player itself while it waits.
  auto self = engine::KeepAlive(this);
  try {
    EnsureCurrentRun(token);
    CurrentLessonContext::Set(entry_ ? entry_->Id : std::string(), cue);
    co_await applier_->ApplyAsync(cue, token);
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& error) {
    log_->Error("Lesson cue '" + cue->Key + "' failed: " + error.what());
  }
  // Reached after success, cancellation and failure alike. For a cue fired by the clock it does
  // nothing, since such a run's token is not the busy one.
  EndLessonRun(token);
}

// ---- Preloading -------------------------------------------------------------

void LessonTimelinePlayer::ResetPreload() {
  preloadedFrom_ = -1;
  ++preloadVersion_;
  // The new epoch makes a loop still waiting on a load leave when it resumes, and lets the next
  // PreloadFrom start its own loop without waiting for that.
  ++preloadEpoch_;
  preloadedNames_.clear();
  preloadedOrder_.clear();
  parts_->UnloadPartsExcept({});
}

const std::vector<std::string>& LessonTimelinePlayer::PartNamesOf(const TimelineCue& cue) {
  auto found = partNames_.find(&cue);
  if (found == partNames_.end()) found = partNames_.emplace(&cue, rules_->PartNamesForCue(cue)).first;
  return found->second;
}

void LessonTimelinePlayer::PreloadFrom(int index) {
  if (!entry_ || !lessonCancellation_ || index < 0 || steps_.empty()) return;
  // The same step as last time gives the same names (a cue's part names do
  // not change while its lesson runs), which are what is preloaded.
  if (index == preloadedFrom_) return;
  IgnoreCaseSet set;
  std::vector<std::string> order;
  int counted = 0;
  for (std::size_t i = static_cast<std::size_t>(index); i < steps_.size() && counted < kPreloadedSteps; ++i) {
    const auto& names = PartNamesOf(*steps_[i].Cue);
    if (names.empty()) continue;
    std::size_t before = set.size();
    for (const auto& name : names) {
      if (set.insert(name).second) order.push_back(name);
    }
    // A step counts only when it adds a name. For steps needing {a}, nothing, {a, b} and {c}, the
    // scan from step 0 counts the first and third and stops with [a, b].
    if (set.size() > before) ++counted;
  }
  preloadedFrom_ = index;
  if (set == preloadedNames_) return;
  preloadedNames_ = std::move(set);
  preloadedOrder_ = std::move(order);
  ++preloadVersion_;
  UnloadOutsidePreload();
  // One loop per epoch is enough: a running one notices the changed version and takes up the new
  // names.
  if (!lessonCancellation_ || runningPreloadEpoch_ == preloadEpoch_) return;
  // Marked before the loop starts, because the loop clears the mark when it ends, which may happen
  // before the call returns.
  runningPreloadEpoch_ = preloadEpoch_;
  PreloadLoopAsync(preloadEpoch_, lessonCancellation_->Token()).Forget();
}

void LessonTimelinePlayer::UnloadOutsidePreload() { parts_->UnloadPartsExcept(preloadedOrder_); }

engine::Task<void> LessonTimelinePlayer::PreloadLoopAsync(int epoch, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  try {
    while (preloadEpoch_ == epoch && !token.IsCancellationRequested()) {
      int snapshot = preloadVersion_;
      // A copy, since PreloadFrom may replace the list while a load is awaited.
      auto names = preloadedOrder_;
      for (const auto& name : names) {
        if (preloadEpoch_ != epoch || preloadVersion_ != snapshot) break;
        co_await parts_->EnsurePartLoadedAsync(name, token);
        // The list may have changed during the wait, so a part that has just arrived but is no
        // longer wanted is dropped here.
        UnloadOutsidePreload();
      }
      // An unchanged version means the whole list was worked through; a changed one sends the loop
      // round again with the new names.
      if (preloadEpoch_ != epoch || preloadVersion_ == snapshot) break;
    }
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& error) {
    log_->Warning(std::string("Lesson preload stopped: ") + error.what());
  }
  // A loop from an older epoch must not clear the mark of the loop that followed it.
  if (runningPreloadEpoch_ == epoch) runningPreloadEpoch_ = -1;
}

}  // namespace velmora::learning
