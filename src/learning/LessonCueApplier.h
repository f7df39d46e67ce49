#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "learning/IEntryCatalog.h"
#include "learning/IStructurePartLoader.h"
#include "learning/LessonCueRules.h"
#include "scene/services/IDisplayMode.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora::learning {

// What a fired cue does to the 3D scene: it undoes the previous cue, brings
// the target's part in, optionally isolates the model or shows the target
// against a transparent rest, selects it, moves the camera to the cue's view
// or frames the target, and reports a caption. Every step after an await
// asks the run check first, so a newer cue, a new lesson or a stop ends an
// older application before it touches the scene again.
class LessonCueApplier {
 public:
  using ObjectPtr = std::shared_ptr<engine::GameObject>;
  using ObjectList = std::vector<ObjectPtr>;
  // Throws a cancellation when the run of the token is no longer current.
  using RunCheck = std::function<void(engine::CancellationToken)>;
  using CaptionSink = std::function<void(const std::string&)>;

  // A cue naming the whole body isolates the model to the whole-body set.
  static constexpr std::string_view kWholeBodyKey = "whole_body";
  static constexpr std::string_view kWholeBodyForm = "whole body";
  static constexpr std::string_view kWholeBodyPrefix = "whole_body:";
  static constexpr std::string_view kDefaultRegionKey = "body";

  LessonCueApplier(std::shared_ptr<ISceneFacade> scene, std::shared_ptr<IStructurePartLoader> parts,
                   std::shared_ptr<LessonCueRules> rules, std::shared_ptr<IDisplayMode> displayMode,
                   std::shared_ptr<ILogService> log, RunCheck ensureCurrentRun, CaptionSink caption);

  void SetEntry(CatalogEntryPtr entry) { entry_ = std::move(entry); }
  // Forgets the shown parts and the isolation (a new or stopped lesson).
  void ForgetSceneState();
  // Remembers the objects standing under the model root as the lesson's base
  // scene: the model's top level holds structures as well as parts, so what
  // the lesson loaded is what the next cue keeps (besides its content ids).
  void CaptureBaseScene();

  // Applies one cue; cancellation and failures propagate to the caller.
  engine::Task<void> ApplyAsync(TimelineCuePtr cue, engine::CancellationToken token);
  void ResetScene();
  engine::Task<void> ShowStartStructuresAsync(engine::CancellationToken token);

  bool IsolationActive() const { return isolationActive_; }
  const std::optional<std::string>& IsolationKeyText() const { return isolationKey_; }
  const ObjectList& ShownObjects() const { return shownObjects_; }

 private:
  // Keeps, restores or starts the isolation a cue asks for; the key when the
  // cue starts a new isolation.
  engine::Task<std::optional<std::string>> PrepareIsolationAsync(const TimelineCue& cue,
                                                                 engine::CancellationToken token);
  engine::Task<void> ApplySingleAsync(TimelineCuePtr cue, engine::CancellationToken token);
  engine::Task<void> ApplyGroupCueAsync(TimelineCuePtr cue, engine::CancellationToken token);
  engine::Task<void> ApplyEmphasizedCueAsync(TimelineCuePtr cue, engine::CancellationToken token);
  engine::Task<PartLoadResult> LoadCueAsync(const TimelineCue& cue, bool focus, engine::CancellationToken token);
  // The cue's target, or null with a warning when the model lacks it.
  engine::Task<ObjectPtr> LoadTargetAsync(TimelineCuePtr cue, bool focus, engine::CancellationToken token);
  engine::Task<PartLoadResult> LoadListNameAsync(std::string name, engine::CancellationToken token);
  bool IsSameIsolation(const TimelineCue& cue) const;
  std::optional<std::string> IsolationKey(const TimelineCue& cue) const;
  void ResetCameraAndSelection();
  engine::Task<ObjectList> LoadIsolationObjectsAsync(std::optional<std::string> key, engine::CancellationToken token);
  engine::Task<void> ReapplyIsolationAsync(engine::CancellationToken token);
  engine::Task<void> RestoreBaseSceneAsync(engine::CancellationToken token);
  engine::Task<ObjectList> LoadGroupObjectsAsync(TimelineCuePtr cue, engine::CancellationToken token);
  engine::Task<ObjectList> LoadContextObjectsAsync(ObjectList objects, std::vector<std::string> names,
                                                   engine::CancellationToken token);
  void ShowOnly(const ObjectList& objects);
  void TrackShown(const ObjectList& objects);
  void HideShownObjects();
  std::vector<std::string> KeepNames() const;
  ObjectList ExpandTargets(const ObjectList& objects) const;
  void EmphasizeTargets(const ObjectList& objects);
  void AddCompanionStructures(const ObjectList& objects, ObjectList& list) const;
  static bool IsCompanionTrigger(const ObjectPtr& object);
  void SelectWithPins(const ObjectList& pins, const ObjectList& objects);
  static std::optional<engine::Vector3> TargetCenter(const ObjectPtr& object);
  std::optional<engine::Vector3> ViewPivot(const CameraView& view) const;
  void MoveToView(const CameraView& view, std::optional<engine::Vector3> pivot);
  void FrameStructure(const ObjectPtr& target, bool select);
  void RaiseCaption(const TimelineCue& cue, const ObjectPtr& object);
  void RaiseGroupCaption(const TimelineCue& cue, const ObjectList& objects);
  std::string CueCaption(const TimelineCue& cue, const ObjectPtr& object) const;
  static std::string ObjectCaption(const ObjectPtr& object);
  ObjectPtr ModelRoot() const;
  ObjectList ModelStructures() const;
  void Check(engine::CancellationToken token) const { ensureCurrentRun_(token); }

  std::shared_ptr<ISceneFacade> scene_;
  std::shared_ptr<IStructurePartLoader> parts_;
  std::shared_ptr<LessonCueRules> rules_;
  std::shared_ptr<IDisplayMode> displayMode_;
  std::shared_ptr<ILogService> log_;
  RunCheck ensureCurrentRun_;
  CaptionSink caption_;
  CatalogEntryPtr entry_;
  ObjectList shownObjects_;
  ObjectList baseScene_;
  bool isolationActive_ = false;
  std::optional<std::string> isolationKey_;
};

}  // namespace velmora::learning
