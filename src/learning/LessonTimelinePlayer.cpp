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
  rules_ = std::make_shared<LessonCueRules>(std::move(markdown), std::move(groups), std::move(structures),
                                            scene_->Annotations().InfoProvider());
  applier_ = std::make_unique<LessonCueApplier>(
      scene_, parts_, rules_, TransparentModeOf(displayModes), log_,
      [this](engine::CancellationToken token) { EnsureCurrentRun(token); },
      [this](const std::string& caption) { captionChanged_.Invoke(caption); });
}

LessonTimelinePlayer::~LessonTimelinePlayer() { Dispose(); }

std::vector<TimelineCuePtr> LessonTimelinePlayer::Cues() const {
  std::vector<TimelineCuePtr> cues;
  for (const auto& key : cueOrder_) cues.push_back(cues_.at(key));
  return cues;
}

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
  cues_.clear();
  cueOrder_.clear();
  steps_.clear();
  BuildCues(*entry_);
  ApplyCueTimes(entry_->Id);
  RefreshCueViews(entry_->Id);
  firedKeys_.clear();
  applier_->ForgetSceneState();
  applier_->CaptureBaseScene();
  lessonCancellation_ = std::make_unique<engine::CancellationTokenSource>();
  progress_ = 0.0f;
  PreloadFrom(IndexAtProgress(0.0f));
  auto token = BeginRun();
  applier_->ShowStartStructuresAsync(token).Forget();
  lessonStarted_.Invoke(*entry_);
}

void LessonTimelinePlayer::StopLesson() {
  CancelAllRuns();
  if (lessonCancellation_) {
    lessonCancellation_->Cancel();
    lessonCancellation_.reset();
  }
  applier_->ResetScene();
  entry_.reset();
  applier_->SetEntry(nullptr);
  cues_.clear();
  cueOrder_.clear();
  steps_.clear();
  firedKeys_.clear();
  applier_->ForgetSceneState();
  ResetPreload();
  CurrentLessonContext::Clear();
  lessonStopped_.Invoke();
}

void LessonTimelinePlayer::Dispose() {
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
  if (entry_ && !cues_.empty()) RefreshCueViews(entry_->Id);
}

void LessonTimelinePlayer::SetLessonProgress(float progress) {
  if (!entry_ || steps_.empty()) return;
  progress_ = Clamp01(progress);
  PreloadFrom(IndexAtProgress(progress_));
}

void LessonTimelinePlayer::OnLessonTime(LessonTime time) {
  if (!entry_ || cues_.empty()) return;
  double ms = time.count() * 1000.0;
  for (const auto& key : cueOrder_) {
    const auto& cue = cues_.at(key);
    if (!cue->TimeMs || firedKeys_.contains(cue->Key) || !(ms >= *cue->TimeMs)) continue;
    firedKeys_.insert(cue->Key);
    PreloadFrom(IndexOfCue(cue->Key));
    auto token = BeginRun();
    ApplyCueAsync(cue, token).Forget();
  }
}

void LessonTimelinePlayer::JumpToCue(std::string_view target) {
  if (!entry_) return;
  auto cue = ResolveCue(target);
  PreloadFrom(IndexOfCue(cue->Key));
  auto token = BeginRun();
  busyToken_ = token;
  busy_ = true;
  busyChanged_.Invoke(true);
  ApplyCueAsync(cue, token).Forget();
}

void LessonTimelinePlayer::SetCueTimes(std::string_view entryId, const CueTimeTable& times) {
  if (text::IsBlank(entryId)) return;
  std::string id(entryId);
  cueTimes_[id] = CueTimeTable(times.begin(), times.end());
  if (entry_ && text::EqualsIgnoreCase(entry_->Id, id)) ApplyCueTimes(id);
}

void LessonTimelinePlayer::ApplyCueTimes(const std::string& entryId) {
  auto table = cueTimes_.find(entryId);
  if (table == cueTimes_.end() || table->second.empty()) return;
  for (const auto& [key, ms] : table->second) {
    auto cue = cues_.find(key);
    if (cue != cues_.end()) cue->second->TimeMs = ms;
  }
}

// ---- Cues, steps and views ----------------------------------------------

void LessonTimelinePlayer::BuildCues(const CatalogEntry& entry) {
  auto& markdown = rules_->Markdown();
  for (const auto& link : markdown.ExtractLinkCues(entry.Body)) {
    auto found = cues_.find(link.Target);
    TimelineCuePtr cue;
    if (found == cues_.end()) {
      cue = rules_->MakeCue(link.Target, markdown.ResolveAlias(link.Target));
      cues_.emplace(link.Target, cue);
      cueOrder_.push_back(link.Target);
    } else {
      cue = found->second;
    }
    steps_.emplace_back(cue, link.Position);
  }
}

TimelineCuePtr LessonTimelinePlayer::ResolveCue(std::string_view target) const {
  if (auto cue = FindCue(target)) return cue;
  auto& markdown = rules_->Markdown();
  std::string written = markdown.ResolveAlias(target);
  std::string key = markdown.NormalizeLinkTarget(written);
  if (auto cue = FindCue(key)) return cue;
  return rules_->MakeCue(key, written);
}

void LessonTimelinePlayer::RefreshCueViews(const std::string& entryId) {
  for (auto& [key, cue] : cues_) cue->View.reset();
  AssignViews(infoTable_->GetEntryViews(entryId, viewVariant_));
  FillMissingViews(entryId);
}

void LessonTimelinePlayer::AssignViews(const CameraViewMap& views) {
  auto& markdown = rules_->Markdown();
  for (const auto& [name, view] : views) {
    if (auto cue = FindCue(markdown.NormalizeLinkTarget(name))) {
      cue->View = view;
      continue;
    }
    for (const auto& key : cueOrder_) {
      auto& cue = cues_.at(key);
      if (!cue->View && (LessonCueRules::NameMatches(cue->TargetName, name) ||
                         LessonCueRules::NameMatches(cue->CleanName, name))) {
        cue->View = view;
      }
    }
  }
}

void LessonTimelinePlayer::FillMissingViews(const std::string& entryId) {
  auto ids = EntryIds();
  for (const auto& key : cueOrder_) {
    auto& cue = cues_.at(key);
    if (cue->View) continue;
    if (auto view = FindCueView(entryId, LessonCueRules::DisplayName(*cue), ids)) cue->View = view;
  }
}

std::optional<CameraView> LessonTimelinePlayer::FindCueView(const std::string& entryId, const std::string& name,
                                                            const std::vector<std::string>& ids) const {
  if (text::IsBlank(name)) return std::nullopt;
  std::string written = rules_->Markdown().ResolveAlias(name);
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
  return std::max(0, static_cast<int>(first - steps_.begin()) - 1);
}

int LessonTimelinePlayer::IndexOfCue(std::string_view key) const {
  if (text::IsBlank(key)) return IndexAtProgress(progress_);
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (!text::EqualsIgnoreCase(steps_[i].Cue->Key, key)) continue;
    float distance = std::fabs(steps_[i].Position - progress_);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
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
  runCancellation_ = std::make_unique<engine::CancellationTokenSource>(
      lessonCancellation_ ? engine::CancellationTokenSource::CreateLinkedTokenSource({lessonCancellation_->Token()})
                          : engine::CancellationTokenSource());
  return runCancellation_->Token();
}

void LessonTimelinePlayer::EndLessonRun(std::optional<engine::CancellationToken> token) {
  if (!busy_) return;
  if (token && !(*token == busyToken_)) return;
  busy_ = false;
  busyToken_ = engine::CancellationToken();
  busyChanged_.Invoke(false);
}

void LessonTimelinePlayer::EnsureCurrentRun(engine::CancellationToken token) const {
  token.ThrowIfCancellationRequested();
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
  auto self = engine::KeepAlive(this);
  try {
    EnsureCurrentRun(token);
    CurrentLessonContext::Set(entry_ ? entry_->Id : std::string(), cue);
    co_await applier_->ApplyAsync(cue, token);
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& error) {
    log_->Error("Lesson cue '" + cue->Key + "' failed: " + error.what());
  }
  EndLessonRun(token);
}

// ---- Preloading -------------------------------------------------------------

void LessonTimelinePlayer::ResetPreload() {
  ++preloadVersion_;
  ++preloadEpoch_;
  preloadedNames_.clear();
  preloadedOrder_.clear();
  parts_->UnloadPartsExcept({});
}

void LessonTimelinePlayer::PreloadFrom(int index) {
  if (!entry_ || !lessonCancellation_ || index < 0 || steps_.empty()) return;
  IgnoreCaseSet set;
  std::vector<std::string> order;
  int counted = 0;
  for (std::size_t i = static_cast<std::size_t>(index); i < steps_.size() && counted < kPreloadedSteps; ++i) {
    auto names = rules_->PartNamesForCue(*steps_[i].Cue);
    if (names.empty()) continue;
    std::size_t before = set.size();
    for (auto& name : names) {
      if (set.insert(name).second) order.push_back(name);
    }
    if (set.size() > before) ++counted;
  }
  if (set == preloadedNames_) return;
  preloadedNames_ = std::move(set);
  preloadedOrder_ = std::move(order);
  ++preloadVersion_;
  UnloadOutsidePreload();
  if (!lessonCancellation_ || runningPreloadEpoch_ == preloadEpoch_) return;
  runningPreloadEpoch_ = preloadEpoch_;
  PreloadLoopAsync(preloadEpoch_, lessonCancellation_->Token()).Forget();
}

void LessonTimelinePlayer::UnloadOutsidePreload() { parts_->UnloadPartsExcept(preloadedOrder_); }

engine::Task<void> LessonTimelinePlayer::PreloadLoopAsync(int epoch, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  try {
    while (preloadEpoch_ == epoch && !token.IsCancellationRequested()) {
      int snapshot = preloadVersion_;
      auto names = preloadedOrder_;
      for (const auto& name : names) {
        if (preloadEpoch_ != epoch || preloadVersion_ != snapshot) break;
        co_await parts_->EnsurePartLoadedAsync(name, token);
        UnloadOutsidePreload();
      }
      if (preloadEpoch_ != epoch || preloadVersion_ == snapshot) break;
    }
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& error) {
    log_->Warning(std::string("Lesson preload stopped: ") + error.what());
  }
  if (runningPreloadEpoch_ == epoch) runningPreloadEpoch_ = -1;
}

}  // namespace velmora::learning
