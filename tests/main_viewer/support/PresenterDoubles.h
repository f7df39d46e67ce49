/*
 * Lets presenter tests run without real scene, region, package or status services: the doubles
 * record what they are asked and answer from public fields a test sets. Those built with a
 * CallJournal append phrases to the vector they are given, so sharing one vector shows the order
 * of calls across services. A test plays a service's part by invoking its public event fields;
 * only the finder and the packages' RaiseFlags raise an event themselves. Methods that yield
 * record the call first, then fail or finish, so the pending state can be checked.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "main_viewer/IRegionStepPanel.h"
#include "main_viewer/ISceneToolActions.h"
#include "main_viewer/IStructureFinder.h"
#include "scene/loading/ISceneLoader.h"
#include "scene/loading/IViewerReset.h"
#include "scene/packages/IContentPackages.h"
#include "scene/regions/IRegionActions.h"
#include "scene/regions/IRegionKeyState.h"
#include "scene/regions/IRegionSetNavigator.h"
#include "scene/regions/IReturnTargetStore.h"
#include "scene/structures/IStructureObjectList.h"
#include "scene/structures/StructureInfoComponent.h"
#include "ui/status/IStatusPanel.h"
#include "viewer/colour/IColourCodingMode.h"
#include "viewer/picking/IRecentPickTracker.h"
#include "viewer/selection/ISelectedSet.h"
#include "viewer/selection/ISelectionService.h"

// Stand-ins for the services the main viewer's presenter drives; each keeps
// the calls it received in one shared journal, in order.
namespace velmora::testing {

using CallJournal = std::shared_ptr<std::vector<std::string>>;

// Covers the types it is told to; showing types adds them to the content id
// (and runs the scene change the test gives) unless told to fail.
class LayerNavigator : public IRegionSetNavigator {
 public:
  explicit LayerNavigator(std::shared_ptr<IRegionKeyState> keyState) : keyState_(std::move(keyState)) {}
  int CurrentIndex() const override { return 0; }
  bool CanGoPrevious() const override { return false; }
  bool CanGoNext() override { return false; }
  engine::Event<bool, bool>& StepStateChanged() override { return stepState; }
  engine::Event<bool>& BusyChanged() override { return busy; }
  engine::Event<float, const std::string&>& LoadProgressChanged() override { return progress; }
  engine::Task<void> StepNextAsync(engine::CancellationToken) override { co_return; }
  engine::Task<void> StepPreviousAsync(engine::CancellationToken) override { co_return; }
  void RefreshStepState() override {}
  // One covered type is enough, and an empty list gives false. ShowTypesAsync does not consult
  // coverable, so uncovered types can still be shown.
  bool CoversAnyType(const std::vector<std::string>& types) override {
    for (const auto& type : types) {
      if (coverable.contains(type)) return true;
    }
    return false;
  }
  engine::Task<bool> OpenTypesAsync(std::vector<std::string>, engine::CancellationToken) override { co_return true; }
  engine::Task<bool> ShowTypesAsync(std::vector<std::string> types, engine::CancellationToken) override {
    // Recorded before the yield, so a request that later throws or answers false still counts as
    // made.
    shown.push_back(types);
    co_await engine::Yield();
    // A failure wins over answer, and neither a failure nor a refusal changes the content id or
    // runs onLoad.
    if (failWith) throw std::runtime_error(failWith);
    if (!answer) co_return false;
    // Builds the id on a copy and writes it back once, so no partial id is ever stored. With
    // bone_body and the types muscle and nerve the result is bone_body+muscle_body+nerve_body; a
    // type already in the id is appended again.
    std::string id = keyState_->ContentId();
    for (const auto& type : types) id += "+" + type + "_body";
    keyState_->SetContentId(id);
    // Runs after the id is written, so the test's scene change can already read the new one.
    if (onLoad) onLoad();
    co_return true;
  }
  engine::Task<void> GoToStepContainingAsync(std::vector<std::string>, engine::CancellationToken) override { co_return; }
  std::string EffectiveRegionKey() override { return "body"; }

  std::set<std::string> coverable;
  std::vector<std::vector<std::string>> shown;
  bool answer = true;
  const char* failWith = nullptr;
  std::function<void()> onLoad;
  engine::Event<bool, bool> stepState;
  engine::Event<bool> busy;
  engine::Event<float, const std::string&> progress;

 private:
  std::shared_ptr<IRegionKeyState> keyState_;
};

// Records each tool command as a phrase and does nothing else: no tool state changes and no event
// follows, so a test that needs a reaction invokes the events itself.
class JournalToolActions : public ISceneToolActions {
 public:
  explicit JournalToolActions(CallJournal journal) : journal(std::move(journal)) {}
  engine::Event<const SceneToolState&>& StateChanged() override { return stateChanged; }
  engine::Event<>& ToolsChanged() override { return toolsChanged; }
  engine::Event<>& Notice() override { return notice; }
  void ResetTools() override { journal->push_back("tools reset"); }
  void RefreshPinsFlag() override { journal->push_back("tools pins flag"); }
  void HideSelected() override { journal->push_back("tools hide selected"); }
  void ResetCamera() override { journal->push_back("tools reset camera"); }
  void ToggleColorCoding() override { journal->push_back("tools colour coding"); }
  void ToggleIsolation() override { journal->push_back("tools isolate"); }
  void TogglePickTrackerMode() override { journal->push_back("tools pick tracker"); }
  void ToggleMultiSelect() override { journal->push_back("tools multi-select"); }
  void TogglePinsOfSelected() override { journal->push_back("tools pins"); }
  void PublishState() override { journal->push_back("tools publish"); }

  CallJournal journal;
  engine::Event<const SceneToolState&> stateChanged;
  engine::Event<> toolsChanged;
  engine::Event<> notice;
};

// Finds structures among the registry's objects by name and selects them
// through the selection service, passing on every selection change while
// enabled.
class ListStructureFinder : public IStructureFinder {
 public:
  // The objects are asked for again at each lookup, so structures added after construction are
  // found too.
  ListStructureFinder(CallJournal journal, std::function<std::vector<std::shared_ptr<engine::GameObject>>()> objects,
                      std::shared_ptr<ISelectionService> selection)
      : journal(std::move(journal)), objects_(std::move(objects)), selection_(std::move(selection)) {}
  engine::Event<std::shared_ptr<engine::GameObject>>& StructureSelected() override { return selected; }
  void Enable() override {
    journal->push_back("finder enable");
    // A repeated Enable is journaled but keeps the subscription that is already active.
    if (!subscription_.Active()) {
      subscription_ = selection_->SelectionChanged().Subscribe(
          [this](std::shared_ptr<engine::GameObject> object) { selected.Invoke(object); });
    }
  }
  void Disable() override {
    journal->push_back("finder disable");
    subscription_.Reset();
  }
  // The phrase is written before the lookup, so a failed search is journaled too: femur with focus
  // gives "finder select femur focus". The focus flag affects nothing but that phrase, and without
  // a match the selection is left alone.
  bool SelectByName(std::string_view name, bool focus) override {
    journal->push_back("finder select " + std::string(name) + (focus ? " focus" : ""));
    auto object = FindByName(name);
    if (!object) return false;
    selection_->Select(object);
    return true;
  }
  std::shared_ptr<engine::GameObject> FindByName(std::string_view name) override {
    // Names are compared exactly and the first match wins, so a later structure with the same name
    // is not reached. Entries must not be null, as they are dereferenced.
    for (const auto& object : objects_()) {
      if (object->GetName() == name) return object;
    }
    return nullptr;
  }

  CallJournal journal;
  engine::Event<std::shared_ptr<engine::GameObject>> selected;

 private:
  std::function<std::vector<std::shared_ptr<engine::GameObject>>()> objects_;
  std::shared_ptr<ISelectionService> selection_;
  // Declared after selected and therefore destroyed before it, since the handler invokes selected
  // through this.
  engine::EventSubscription subscription_;
};

// Journals the step commands without moving a step; button states, visibility and updates are
// announced only when a test invokes the matching event.
class JournalStepPanel : public IRegionStepPanel {
 public:
  explicit JournalStepPanel(CallJournal journal) : journal(std::move(journal)) {}
  engine::Event<bool, bool>& ButtonStatesChanged() override { return buttons; }
  engine::Event<bool>& PanelVisibilityChanged() override { return panel; }
  engine::Event<bool>& DownloadPanelVisibilityChanged() override { return download; }
  engine::Event<>& StateUpdated() override { return updated; }
  void Refresh() override { journal->push_back("steps refresh"); }
  void UpdateState() override { journal->push_back("steps update"); }
  void StepB() override { journal->push_back("steps B"); }
  void StepA() override { journal->push_back("steps A"); }

  CallJournal journal;
  engine::Event<bool, bool> buttons;
  engine::Event<bool> panel;
  engine::Event<bool> download;
  engine::Event<> updated;
};

// Journals the package commands without running a download; a test plays its course by invoking
// started, progress, finished or failed. OnObjectSelected answers false and leaves no journal
// entry.
class JournalPackages : public IContentPackages {
 public:
  explicit JournalPackages(CallJournal journal) : journal(std::move(journal)) {}
  bool OnObjectSelected(const std::shared_ptr<engine::GameObject>&) override { return false; }
  void DownloadPackA() override { journal->push_back("packs A"); }
  void DownloadPackB() override { journal->push_back("packs B"); }
  void Refresh() override { journal->push_back("packs refresh"); }
  void Stop() override { journal->push_back("packs stop"); }
  // The phrase goes in before the event, so whatever handlers journal during it follows "packs
  // raise". The flags are sent as they stand now, so a test fills them in beforehand.
  void RaiseFlags() override {
    journal->push_back("packs raise");
    flagsChanged.Invoke(flags);
  }
  engine::Event<const PackageFlags&>& FlagsChanged() override { return flagsChanged; }
  engine::Event<>& DownloadFailed() override { return failed; }
  engine::Event<>& PackageUnavailable() override { return unavailable; }
  engine::Event<>& DownloadStarted() override { return started; }
  engine::Event<const PackageProgress&>& DownloadProgress() override { return progress; }
  engine::Event<>& DownloadFinished() override { return finished; }

  CallJournal journal;
  PackageFlags flags;
  engine::Event<const PackageFlags&> flagsChanged;
  engine::Event<> failed, unavailable, started, finished;
  engine::Event<const PackageProgress&> progress;
};

// Related structures: the objects listed in `related` have some; showing
// and hiding take one frame each.
class JournalRegionActions : public IRegionActions {
 public:
  explicit JournalRegionActions(CallJournal journal) : journal(std::move(journal)) {}
  // A null structure is looked up under an empty name, whereas the show and hide calls below need
  // a real object.
  bool HasRelatedStructures(const std::shared_ptr<engine::GameObject>& structure) override {
    return related.contains(structure ? structure->GetName() : std::string());
  }
  // Taking the structure by value keeps it alive in the coroutine across the yield. The related
  // set is not checked here, and failWith affects showing but not hiding.
  engine::Task<void> ShowRelatedStructuresAsync(std::shared_ptr<engine::GameObject> structure) override {
    journal->push_back("related show " + structure->GetName());
    co_await engine::Yield();
    if (failWith) throw std::runtime_error(failWith);
  }
  engine::Task<void> HideRelatedStructuresAsync(std::shared_ptr<engine::GameObject> structure) override {
    journal->push_back("related hide " + structure->GetName());
    co_await engine::Yield();
  }
  CallJournal journal;
  std::set<std::string> related;
  const char* failWith = nullptr;
};

// Opening an object as content is only journaled: it does not consult openable and leaves returnId
// as it was.
class JournalReturnTargets : public IReturnTargetStore {
 public:
  explicit JournalReturnTargets(CallJournal journal) : journal(std::move(journal)) {}
  std::string ReturnContentId() override { return returnId; }
  bool CanOpenAsContent(const engine::GameObject& object) override { return openable.contains(object.GetName()); }
  engine::Task<void> OpenAsContentAsync(std::shared_ptr<engine::GameObject> object) override {
    journal->push_back("open as content " + object->GetName());
    co_return;
  }
  void ClearReturnContentId() override {
    journal->push_back("clear return id");
    returnId.clear();
  }
  CallJournal journal;
  std::string returnId;
  std::set<std::string> openable;
};

// Stands in for loading without building a scene: LoadAsync notes the content id, yields, then
// throws if failWith is set or completes. It raises no progress, status or loaded event, so a test
// that needs them invokes them.
class JournalSceneLoader : public ISceneLoader {
 public:
  explicit JournalSceneLoader(CallJournal journal) : journal(std::move(journal)) {}
  engine::Event<float>& LoadProgressChanged() override { return progress; }
  engine::Event<const std::string&>& LoadStatusChanged() override { return status; }
  engine::Event<const ModelLoadResult&>& ModelLoaded() override { return loaded; }
  engine::Task<void> LoadAsync(SceneOpenRequest request, engine::CancellationToken) override {
    journal->push_back("load " + request.ContentId());
    co_await engine::Yield();
    if (failWith) throw std::runtime_error(failWith);
  }
  // Finishes without yielding, leaves no journal entry and reports no progress.
  engine::Task<void> LoadAdditionalAsync(std::vector<std::string>, ProgressPtr<float>,
                                         engine::CancellationToken) override {
    co_return;
  }
  CallJournal journal;
  const char* failWith = nullptr;
  engine::Event<float> progress;
  engine::Event<const std::string&> status;
  engine::Event<const ModelLoadResult&> loaded;
};

class JournalPreloader : public IAssetPreloader {
 public:
  explicit JournalPreloader(CallJournal journal) : journal(std::move(journal)) {}
  void Preload() override { journal->push_back("preload"); }
  CallJournal journal;
};

// A tracker that stays off: Enable and Toggle change nothing and IsEnabled answers false. Only
// Disable is journaled.
class JournalRecentPick : public IRecentPickTracker {
 public:
  explicit JournalRecentPick(CallJournal journal) : journal(std::move(journal)) {}
  void Disable() override { journal->push_back("recent pick off"); }
  void Enable() override {}
  bool Toggle() override { return false; }
  bool TryHidePicked(const std::shared_ptr<engine::GameObject>&) override { return false; }
  bool WasHiddenWithin(float) override { return false; }
  engine::Event<std::shared_ptr<engine::GameObject>>& ObjectHidden() override { return hidden; }
  bool IsEnabled() override { return false; }
  CallJournal journal;
  engine::Event<std::shared_ptr<engine::GameObject>> hidden;
};

// Keeps a real on/off state that a test can preset or read through enabled. Only Disable is
// journaled, even when the mode is already off, so Toggle and Enable show in enabled alone.
class JournalColourCoding : public IColourCodingMode {
 public:
  explicit JournalColourCoding(CallJournal journal) : journal(std::move(journal)) {}
  bool IsEnabled() const override { return enabled; }
  void Toggle() override { enabled = !enabled; }
  void Enable() override { enabled = true; }
  void Disable() override {
    journal->push_back("colour coding off");
    enabled = false;
  }
  void EnableForGroupOf(const std::shared_ptr<engine::GameObject>&) override {}
  void SyncWithHistory() override {}
  CallJournal journal;
  bool enabled = false;
};

// The records of the structure components.
class ComponentStructureList : public IStructureObjectList {
 public:
  // Reads the record from the object's own component, so an object needs no registration here;
  // StructureObjects stays empty regardless.
  StructureRecordPtr FindStructureInfo(const engine::GameObject& object) override {
    return StructureInfoComponent::RecordOf(&object);
  }
  std::vector<std::shared_ptr<engine::GameObject>> StructureObjects() override { return {}; }
};

// Collects errors and messages in one list in order of arrival, without marking which is which,
// and drops an error's optional second argument. It has no journal, so their order against other
// services' calls is not kept.
class RecordingStatus : public IStatusPanel {
 public:
  void ShowBusy(std::string_view) override {}
  void HideBusy() override {}
  void ShowError(std::string_view text, std::optional<std::string>) override { notices.emplace_back(text); }
  void ShowMessage(std::string_view text) override { notices.emplace_back(text); }
  // The no-connection notice is a panel the user's back step closes first.
  void ShowNoConnection() override { panelUp = true; }
  void HideStatus() override { panelUp = false; }
  engine::Task<bool> ConfirmAsync() override { co_return false; }
  // Reads and clears the flag in one step: after ShowNoConnection the first call returns true and
  // the next false.
  bool TryHidePanel() override { return std::exchange(panelUp, false); }
  std::vector<std::string> notices;
  bool panelUp = false;
};

}  // namespace velmora::testing
