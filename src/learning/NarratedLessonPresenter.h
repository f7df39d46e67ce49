#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/settings/ISettingsService.h"
#include "app/settings/SilentSoundsHold.h"
#include "engine/core/CancellationToken.h"
#include "learning/ExplicitCue.h"
#include "learning/ICueListSource.h"
#include "learning/IEntryCatalog.h"
#include "learning/IKeyedObjectRegistry.h"
#include "learning/ILessonTimelinePlayer.h"
#include "learning/IMarkdownService.h"
#include "learning/INarrationPlayer.h"
#include "learning/IStructureGroupResolver.h"
#include "learning/NarrationPlayerView.h"
#include "ui/screens/ScreenPresenter.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora::learning {

// A transcript cue: a name found in the narration text and where it stands
// (0..1 of the text).
struct TranscriptCue {
  std::string Name;
  double Fraction = 0;
};

// Plays one catalogue entry as a narrated 3D lesson: replaces the model's
// parts by the entry's, starts its timeline, loads and plays its narration
// and feeds the narration's clock to the timeline. Opened by name with the
// entry id as the first argument. The user's interface sounds are silent
// while the lesson is open (in memory only: the stored setting is never 0
// because of a lesson, also when the application quits mid-lesson).
class NarratedLessonPresenter : public ScreenPresenter {
 public:
  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<NarrationPlayerView>>,
                              INarrationPlayer, IEntryCatalog, ILessonTimelinePlayer, IMarkdownService, ICueListSource,
                              ISceneFacade, IKeyedObjectRegistry, ISettingsService, IStructureGroupResolver,
                              ILogService>;
  NarratedLessonPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<NarrationPlayerView> view,
                          std::shared_ptr<INarrationPlayer> player, std::shared_ptr<IEntryCatalog> catalog,
                          std::shared_ptr<ILessonTimelinePlayer> timeline, std::shared_ptr<IMarkdownService> markdown,
                          std::shared_ptr<ICueListSource> cues, std::shared_ptr<ISceneFacade> scene,
                          std::shared_ptr<IKeyedObjectRegistry> keyed,
                          std::shared_ptr<ISettingsService> settings,
                          std::shared_ptr<IStructureGroupResolver> groups, std::shared_ptr<ILogService> log);
  ~NarratedLessonPresenter() override;

  void Open(const ScreenArgs& args) override;
  void Close() override;

  // Cue target -> milliseconds: explicit cues first, then the first position
  // of each further name in the transcript, scaled to the duration.
  static CueTimeTable BuildCueTable(const std::vector<ExplicitCue>& explicitCues,
                                    const std::vector<TranscriptCue>& transcriptCues, LessonTime duration);
  // The link targets of the transcript ("[text](target)"), normalised to
  // link ids, each at the first position it stands at (in characters).
  static std::vector<TranscriptCue> ExtractTranscriptCues(const std::string& transcript, IMarkdownService& markdown);
  static constexpr std::string_view kShowOperation = "ShowNarratedLesson";
  static constexpr std::string_view kPlayOperation = "PlayNarration";

 protected:
  void OnDispose() override;

 private:
  engine::Task<void> ShowLessonAsync(ScreenArgs args);
  engine::Task<void> PrepareLessonPartsAsync(CatalogEntryPtr entry, engine::CancellationToken token);
  engine::Task<void> LoadLessonNarrationAsync(CatalogEntryPtr entry);
  engine::Task<void> PlayNarrationAsync();
  void OnNarrationReady(const CatalogEntry& entry, LessonTime duration);
  void ClearLessonParts();
  void CloseNarratedLesson();
  void Attach();
  void Detach();

  void OnCloseClicked();
  void OnPlayClicked();
  void OnPauseClicked();
  void OnNarrationProgress(LessonTime elapsed, LessonTime remaining, float fraction);
  void OnNarrationCompleted();

  std::shared_ptr<NarrationPlayerView> view_;
  std::shared_ptr<INarrationPlayer> player_;
  std::shared_ptr<IEntryCatalog> catalog_;
  std::shared_ptr<ILessonTimelinePlayer> timeline_;
  std::shared_ptr<IMarkdownService> markdown_;
  std::shared_ptr<ICueListSource> cues_;
  std::shared_ptr<ISceneFacade> scene_;
  std::shared_ptr<IKeyedObjectRegistry> keyed_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<IStructureGroupResolver> groups_;
  std::string entryId_;
  std::unique_ptr<engine::CancellationTokenSource> narrationCancellation_;
  std::unique_ptr<engine::CancellationTokenSource> showCancellation_;
  SilentSoundsHold silentSounds_;
  bool subscribed_ = false;
  engine::EventToken progressToken_;
  engine::EventToken completedToken_;
};

}  // namespace velmora::learning
