/*
 * Joins the lesson view, the learning services and the shared scene in one object that holds the
 * state of the open lesson. Screen navigation enters through Open and Close, and user actions,
 * narration progress and catalogue or language changes enter through the private handlers. Scene
 * preparation and narration preparation are separate tasks with separate cancellation sources, so
 * handlers can run while either is unfinished. The current item, cue list, position and
 * narration-ready flag are shared between these paths, so a change to one path has to consider
 * what the others may already have stored.
 */
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/settings/ISettingsService.h"
#include "app/settings/SilentSoundsHold.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Event.h"
#include "learning/ICueListSource.h"
#include "learning/IContentCatalog.h"
#include "learning/IEntryCatalog.h"
#include "learning/IItemRecordStore.h"
#include "learning/ILessonTimelinePlayer.h"
#include "learning/IMarkdownService.h"
#include "learning/INarrationPlayer.h"
#include "learning/IProgressStore.h"
#include "learning/IStructureGroupResolver.h"
#include "lesson_screen/LessonCueTimes.h"
#include "lesson_screen/LessonReadAlong.h"
#include "lesson_screen/LessonReports.h"
#include "lesson_screen/LessonScreenView.h"
#include "scene/structures/StructureCatalog.h"
#include "app/analytics/IAnalyticsService.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/status/IStatusPanel.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora {

// The lesson screen's presenter. Opened with the item id (argument 0) and
// whether the scene already holds the item's parts (argument 1, true), it
// shows the item's text, offers to resume the reading position, prepares the
// narration and its cue times, replaces the scene's parts by the item's and
// starts the lesson timeline; then it plays, pauses and seeks the narration,
// steps between cues, turns the reading position into progress, completion
// and the resume record, opens the neighbouring items through the loading
// screen and reports the lesson to analytics. Closing undoes what opening
// changed in the shared scene; the user's sound setting is silenced in memory
// only and never saved silenced.
class LessonScreenPresenter : public ScreenPresenter {
 public:
  using Deps = engine::Inject<engine::InjectArg<std::shared_ptr<LessonScreenView>>, learning::IEntryCatalog,
                              learning::IItemRecordStore, learning::INarrationPlayer, learning::ICueListSource,
                              learning::IMarkdownService, learning::ILessonTimelinePlayer, learning::IContentCatalog,
                              learning::IProgressStore, ISceneFacade, StructureCatalog,
                              learning::IStructureGroupResolver, INavigationService, ISettingsService,
                              ILocalizationService, IAnalyticsService, IStatusPanel, ILogService>;
  // The parameters follow the order of Deps exactly, starting with the view as the InjectArg, so a
  // service added or moved here has to be added or moved there too. Navigation, analytics and the
  // log have no field of their own in this class, so they must be handed on during construction to
  // be of use later.
  LessonScreenPresenter(std::shared_ptr<LessonScreenView> view, std::shared_ptr<learning::IEntryCatalog> entries,
                        std::shared_ptr<learning::IItemRecordStore> notes,
                        std::shared_ptr<learning::INarrationPlayer> narration,
                        std::shared_ptr<learning::ICueListSource> cues,
                        std::shared_ptr<learning::IMarkdownService> markdown,
                        std::shared_ptr<learning::ILessonTimelinePlayer> timeline,
                        std::shared_ptr<learning::IContentCatalog> catalog,
                        std::shared_ptr<learning::IProgressStore> progress, std::shared_ptr<ISceneFacade> scene,
                        std::shared_ptr<StructureCatalog> structures,
                        std::shared_ptr<learning::IStructureGroupResolver> groups,
                        std::shared_ptr<INavigationService> navigation, std::shared_ptr<ISettingsService> settings,
                        std::shared_ptr<ILocalizationService> localization,
                        std::shared_ptr<IAnalyticsService> analytics, std::shared_ptr<IStatusPanel> status,
                        std::shared_ptr<ILogService> log);
  // By the time the base destructor runs, this part of the object is gone, so an OnDispose call
  // made from there would not reach the override below.
  ~LessonScreenPresenter() override;

  // A share of the whole, not a percentage: on a 300-second narration 0.98 falls at 294 seconds.
  // It is a float like the fractions the handlers receive; widened to double, it is not exactly
  // 0.98.
  static constexpr float kCompletedFraction = 0.98f;
  // On the same 300-second narration this share is 9 seconds.
  static constexpr float kResumeFraction = 0.03f;
  // The unit is only in the name, as a double carries none. A time in seconds has to be scaled
  // first: 10 seconds meets this margin as 10000 against 250.
  static constexpr double kCueMarginMs = 250.0;
  static constexpr std::string_view kTextTable = "Lesson";
  // Exit reasons of the closed report.
  static constexpr std::string_view kReasonDefault = LessonReports::kDefaultReason;
  static constexpr std::string_view kReasonBack = "back";
  static constexpr std::string_view kReasonHome = "home";
  static constexpr std::string_view kReasonViewer = "viewer";
  static constexpr std::string_view kReasonSearch = "search";
  static constexpr std::string_view kReasonProfile = "profile";
  static constexpr std::string_view kReasonCatalogue = "catalogue";
  static constexpr std::string_view kReasonPrevious = "previous_item";
  static constexpr std::string_view kReasonNext = "next_item";
  // Has the same text as kReasonNext but is a separate constant, so changing one value leaves the
  // other as it is.
  static constexpr std::string_view kCompletedByNext = "next_item";

  using Cue = LessonCueTimes::Cue;

  // Returns nothing, so a caller working through ScreenPresenter can neither await the opening nor
  // receive its result; OpenAsync returns a task for that.
  void Open(const ScreenArgs& args) override;
  // Takes no reason, so whatever the closed report should give has to be in exitReason_
  // beforehand.
  void Close() override;
  // Takes the arguments by value, so the task has its own copy and does not depend on the caller's
  // object outliving a suspension.
  engine::Task<void> OpenAsync(ScreenArgs args);

  // State for the tests.
  const learning::CatalogEntryPtr& CurrentItem() const { return currentItem_; }
  // Returns a reference to the live list, so iterators and element references taken from it do not
  // survive a rebuild.
  const std::vector<Cue>& CueList() const { return cueList_; }
  const std::string& PreviousItemId() const { return previousItemId_; }
  const std::string& NextItemId() const { return nextItemId_; }
  bool NarrationReady() const { return narrationReady_; }
  learning::LessonTime Position() const { return position_; }

 protected:
  void OnDispose() override;

 private:
  void Subscribe();
  void Unsubscribe();
  learning::CatalogEntryPtr ResolveItem(std::string_view id) const;
  // Both parameters have the same type, so swapping key and fallback still compiles.
  std::string Localize(std::string_view key, std::string_view fallback) const;
  void OfferResume(const std::string& id);
  void UpdateNeighbourItems();
  // Being const and returning a new vector, it leaves the stored neighbour ids alone; storing them
  // is a separate step.
  std::vector<learning::CatalogEntryPtr> BuildItemSequence() const;
  static bool IsPlayable(const learning::CatalogEntryPtr& entry);
  void ClearLoadedParts();
  // Holds the item by its own pointer, so the entry stays valid for this task even if currentItem_
  // moves on to another item meanwhile.
  engine::Task<void> PrepareSceneAsync(learning::CatalogEntryPtr item, engine::CancellationToken token);
  void ResetNarration();
  void CancelNarrationDownload();
  bool HasNarration(const learning::CatalogEntry& item);
  bool NarrationClipExists(const std::string& id);
  void PrepareNarration();
  engine::Task<void> PrepareNarrationAsync(learning::CatalogEntryPtr item);
  // Needs the duration as an argument, so the length of the narration has to be known before the
  // cue list can be built.
  void BuildCueList(const learning::CatalogEntry& item, learning::LessonTime duration);
  void FollowNarration(bool scrollIntoView);
  float PlaybackFraction() const;
  void ShowNarrationState(bool ready);
  void ApplyViewerInsets();
  engine::Task<void> RefreshLayoutAsync();
  void LeaveForMissingItem();

  // Handlers.
  void OnBack();
  void OnTextLink(const std::string& target);
  // The reason comes first and the screen second; both are string views, so the compiler cannot
  // catch a swap.
  void OpenNamed(std::string_view reason, std::string_view screen);
  void OnNoteAdded(const std::string& fragment, const std::string& block, const std::string& mode,
                   const std::string& note);
  void OnNoteRemoved(const std::string& id);
  void OnNoteChanged(const std::string& id, const std::string& note);
  engine::Task<void> PlayAsync();
  void StepCue(bool forwards);
  // Receives a share of the length rather than a time: 0.25 of a 200-second narration means 50
  // seconds.
  void OnSeek(float fraction);
  void OnReadingProgress(const std::string& mode, float fraction);
  void OnResumeAccepted();
  void OnRestart();
  void OnNextItem();
  // The id is a reference. When nextItemId_ or previousItemId_ is passed, rewriting that member
  // during the call also changes the parameter, so copy the id before updating the neighbours.
  void OpenItem(const std::string& id);
  void OpenViewer();
  void OnCaption(const std::string& name);
  void OnSelectionChanged(const std::shared_ptr<engine::GameObject>& object);
  void OnNarrationProgress(learning::LessonTime elapsed, learning::LessonTime remaining, float fraction);
  void OnNarrationCompleted();
  void OnLanguageChanged();
  void OnCatalogChanged();
  void RefreshNotes();
  void ShowStructureCaption(const StructureRecordPtr& record);
  void ShowStructureCaptionByName(const std::string& name);
  void ShowSelectedStructureCaption();
  StructureRecordPtr FindStructureRecord(const std::shared_ptr<engine::GameObject>& object) const;

  std::shared_ptr<LessonScreenView> view_;
  std::shared_ptr<learning::IEntryCatalog> entries_;
  std::shared_ptr<learning::IItemRecordStore> notes_;
  std::shared_ptr<learning::INarrationPlayer> narration_;
  std::shared_ptr<learning::ICueListSource> cues_;
  std::shared_ptr<learning::IMarkdownService> markdown_;
  std::shared_ptr<learning::ILessonTimelinePlayer> timeline_;
  std::shared_ptr<learning::IContentCatalog> catalog_;
  std::shared_ptr<learning::IProgressStore> progress_;
  std::shared_ptr<ISceneFacade> scene_;
  std::shared_ptr<StructureCatalog> structures_;
  std::shared_ptr<learning::IStructureGroupResolver> groups_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<ILocalizationService> localization_;
  LessonReports reports_;
  std::shared_ptr<IStatusPanel> status_;

  learning::CatalogEntryPtr currentItem_;
  // Initialised from settings_, so it must stay declared after it: members are built in
  // declaration order and destroyed in reverse, which also lets this hold go before the
  // presenter's reference to the settings.
  SilentSoundsHold silentSounds_{settings_};
  // Both are null until a source is created, so test them before cancelling. Keeping two lets
  // narration work be cancelled without stopping the scene preparation.
  std::shared_ptr<engine::CancellationTokenSource> sceneCancellation_, narrationCancellation_;
  bool narrationReady_ = false;
  bool subscribed_ = false;
  std::string previousItemId_, nextItemId_;
  std::string captionStructureName_;
  bool captionFollowsTimeline_ = false;
  learning::LessonTime position_{0};
  std::string exitReason_;
  // Empty means that no resume state is held, which is different from holding a state whose
  // position is zero.
  std::optional<learning::ProgressState> pendingResume_;
  std::vector<Cue> cueList_;
  LessonReadAlong readAlong_;
  // Destroying these functions does not call them, so the subscriptions end only if each one is
  // invoked before the vector is cleared.
  std::vector<std::function<void()>> unsubscribers_;
};

}  // namespace velmora
