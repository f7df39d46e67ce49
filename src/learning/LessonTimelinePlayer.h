#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "learning/CueStep.h"
#include "learning/IEntryCatalog.h"
#include "learning/ILessonTimelinePlayer.h"
#include "learning/IMarkdownService.h"
#include "learning/IStructureGroupResolver.h"
#include "learning/IStructureInfoTable.h"
#include "learning/IStructurePartLoader.h"
#include "learning/LessonCueApplier.h"
#include "learning/LessonCueRules.h"
#include "scene/services/IDisplayMode.h"
#include "scene/structures/StructureCatalog.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora::learning {

// The lesson timeline: each link of the entry's text is a cue and each of
// its occurrences a step at its relative position. The narration's clock
// fires every timed cue once; each application runs under its own token,
// and a newer one cancels the one before. Progress keeps the parts of the
// next two steps loaded in the background.
class LessonTimelinePlayer final : public ILessonTimelinePlayer,
                                   public std::enable_shared_from_this<LessonTimelinePlayer> {
 public:
  using Deps = engine::Inject<IEntryCatalog, IStructurePartLoader, ISceneFacade, IMarkdownService,
                              IStructureGroupResolver, IStructureInfoTable, StructureCatalog,
                              engine::InjectList<IDisplayMode>, ILogService>;
  LessonTimelinePlayer(std::shared_ptr<IEntryCatalog> catalog, std::shared_ptr<IStructurePartLoader> parts,
                       std::shared_ptr<ISceneFacade> scene, std::shared_ptr<IMarkdownService> markdown,
                       std::shared_ptr<IStructureGroupResolver> groups, std::shared_ptr<IStructureInfoTable> infoTable,
                       std::shared_ptr<StructureCatalog> structures,
                       std::vector<std::shared_ptr<IDisplayMode>> displayModes, std::shared_ptr<ILogService> log);
  ~LessonTimelinePlayer() override;

  engine::Event<const CatalogEntry&>& LessonStarted() override { return lessonStarted_; }
  engine::Event<>& LessonStopped() override { return lessonStopped_; }
  engine::Event<const std::string&>& CaptionChanged() override { return captionChanged_; }
  engine::Event<bool>& BusyChanged() override { return busyChanged_; }

  void StartLesson(std::string_view entryId) override;
  void SetViewVariant(int variant) override;
  void StopLesson() override;
  void JumpToCue(std::string_view target) override;
  void SetLessonProgress(float progress) override;
  void OnLessonTime(LessonTime time) override;
  void SetCueTimes(std::string_view entryId, const CueTimeTable& times) override;
  void Dispose();

  // What the lesson holds, for the screens and the tests.
  const CatalogEntryPtr& Entry() const { return entry_; }
  std::vector<TimelineCuePtr> Cues() const;
  TimelineCuePtr FindCue(std::string_view key) const;
  const std::vector<CueStep>& Steps() const { return steps_; }
  float Progress() const { return progress_; }
  bool IsBusy() const { return busy_; }
  const std::vector<std::string>& PreloadedNames() const { return preloadedOrder_; }
  const LessonCueApplier& Scene() const { return *applier_; }

  int IndexAtProgress(float x) const;
  int IndexOfCue(std::string_view key) const;

 private:
  template <class V>
  using IgnoreCaseMap = std::unordered_map<std::string, V, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual>;
  using IgnoreCaseSet = std::unordered_set<std::string, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual>;

  void ClearCues();
  void BuildCues(const CatalogEntry& entry);
  // The timed cues that have not fired, by time (after new cue times or a start).
  void RebuildFiringOrder();
  TimelineCuePtr ResolveCue(std::string_view target) const;
  void ApplyCueTimes(const std::string& entryId);
  void RefreshCueViews(const std::string& entryId);
  void AssignViews(const CameraViewMap& views);
  void FillMissingViews(const std::string& entryId);
  std::optional<CameraView> FindCueView(const std::string& entryId, const std::string& name,
                                        const std::vector<std::string>& ids) const;
  std::vector<std::string> EntryIds() const;

  engine::CancellationToken BeginRun();
  void EndLessonRun(std::optional<engine::CancellationToken> token = std::nullopt);
  void EnsureCurrentRun(engine::CancellationToken token) const;
  void CancelAllRuns();
  engine::Task<void> ApplyCueAsync(TimelineCuePtr cue, engine::CancellationToken token);

  void ResetPreload();
  void PreloadFrom(int index);
  const std::vector<std::string>& PartNamesOf(const TimelineCue& cue);
  engine::Task<void> PreloadLoopAsync(int epoch, engine::CancellationToken token);
  void UnloadOutsidePreload();

  std::shared_ptr<ILogService> log_;
  engine::Event<const CatalogEntry&> lessonStarted_;
  engine::Event<> lessonStopped_;
  engine::Event<const std::string&> captionChanged_;
  engine::Event<bool> busyChanged_;
  std::shared_ptr<IEntryCatalog> catalog_;
  std::shared_ptr<IStructurePartLoader> parts_;
  std::shared_ptr<ISceneFacade> scene_;
  std::shared_ptr<IStructureInfoTable> infoTable_;
  std::shared_ptr<LessonCueRules> rules_;
  std::unique_ptr<LessonCueApplier> applier_;
  CatalogEntryPtr entry_;
  // Cues by key (ordinal, case-sensitive), in the order links first appear.
  std::unordered_map<std::string, TimelineCuePtr> cues_;
  // The same cues in that order, whether each has fired, and the timed ones
  // not fired when the order was built, by time (ties in text order) with
  // the first not yet fired.
  struct TimedCue {
    double timeMs;
    std::size_t order;
  };
  std::vector<TimelineCuePtr> cueList_;
  std::vector<bool> fired_;
  std::vector<TimedCue> byTime_;
  std::size_t nextByTime_ = 0;
  std::vector<std::size_t> due_;
  std::vector<CueStep> steps_;
  // The steps of each cue key (ignoring case), in text order.
  IgnoreCaseMap<std::vector<int>> stepsByKey_;
  // Each cue's part names, worked out once per lesson; the step the
  // preloaded names were last worked out from (-1: none).
  std::unordered_map<const TimelineCue*, std::vector<std::string>> partNames_;
  int preloadedFrom_ = -1;
  std::unique_ptr<engine::CancellationTokenSource> lessonCancellation_;
  IgnoreCaseMap<CueTimeTable> cueTimes_;
  std::vector<std::unique_ptr<engine::CancellationTokenSource>> retiredRuns_;
  std::unique_ptr<engine::CancellationTokenSource> runCancellation_;
  int viewVariant_ = 0;
  IgnoreCaseSet preloadedNames_;
  std::vector<std::string> preloadedOrder_;
  int preloadVersion_ = 0;
  int preloadEpoch_ = 0;
  int runningPreloadEpoch_ = -1;
  float progress_ = 0.0f;
  bool busy_ = false;
  engine::CancellationToken busyToken_;
};

}  // namespace velmora::learning
