#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/ISettingsService.h"
#include "backend/IUserStateService.h"
#include "engine/core/Container.h"
#include "learning/IContentCatalog.h"
#include "learning/IEntryCatalog.h"
#include "learning/IItemRecordStore.h"
#include "learning/IProgressStore.h"
#include "learning/IStructureGroupResolver.h"
#include "sections/IRemoteImageCache.h"
#include "sections/SectionPanelView.h"
#include "ui/screens/ScreenPresenter.h"

namespace velmora::sections {

// One catalogue section: its entries as numbered rows with progress and
// pictures, the continue card (the last opened entry when unfinished, else
// the next one after it, the first one in progress, or the first unfinished
// one), the pager and the section bar. Opened with an optional section id;
// swipes move to the neighbouring section and the pager to the section of
// a dot. Coming back to the screen shows the section last shown on it. An
// entry of the quiz section opens as a quiz; an entry the catalogue cannot
// open shows the section info screen instead.
class SectionPanelPresenter : public ScreenPresenter {
 public:
  static constexpr std::string_view LoadOperation = "LoadSection";
  // The route the start-up reopens this screen by.
  static constexpr std::string_view RouteId = "section";
  struct Texts {
    static constexpr std::string_view CaptionKey = "section.caption";
    // Also the entry list's default toggle text.
    static constexpr std::string_view CaptionFallback = "Lessons";
    static constexpr std::string_view FooterKey = "section.footer";
    // The quiz section's caption and footer.
    static constexpr std::string_view QuizCaptionKey = "section.caption.quiz";
    static constexpr std::string_view QuizCaptionFallback = "Test yourself";
    static constexpr std::string_view QuizFooterKey = "section.footer.quiz";
    static constexpr std::string_view QuizFooterFallback =
        "A quiz opens the 3D model and asks you to name the structures it shows.";
    static constexpr std::string_view LoadingKey = "entries.loading";
    static constexpr std::array<std::string_view, 3> ContinueKeys = {"section.continue.resume",
                                                                      "section.continue.next",
                                                                      "section.continue.start"};
    static constexpr std::array<std::string_view, 3> ContinueEnglish = {"Continue where you stopped", "Up next",
                                                                         "Start here"};
    static constexpr std::array<std::string_view, 3> ContinueRussian = {"Продолжить с того же места", "Дальше",
                                                                         "Начните отсюда"};
    static constexpr std::string_view RussianRegionPrefix = "ru-";
  };

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<SectionPanelView>>,
                              learning::IEntryCatalog, learning::IContentCatalog, learning::IProgressStore,
                              ILocalizationService, IRemoteImageCache, ISettingsService,
                              engine::InjectOptional<learning::IItemRecordStore>,
                              engine::InjectOptional<IUserStateService>,
                              engine::InjectOptional<learning::IStructureGroupResolver>, ILogService>;
  SectionPanelPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<SectionPanelView> view,
                        std::shared_ptr<learning::IEntryCatalog> entries,
                        std::shared_ptr<learning::IContentCatalog> catalog,
                        std::shared_ptr<learning::IProgressStore> progress,
                        std::shared_ptr<ILocalizationService> localization, std::shared_ptr<IRemoteImageCache> images,
                        std::shared_ptr<ISettingsService> settings,
                        std::shared_ptr<learning::IItemRecordStore> records, std::shared_ptr<IUserStateService> users,
                        std::shared_ptr<learning::IStructureGroupResolver> groups, std::shared_ptr<ILogService> log);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  void OnEntryClicked(const std::string& id);
  void OnSectionStep(int step);
  // Shows the section at that index of the catalogue's sections.
  void OnSectionChosen(int index);

  const std::string& SectionId() const { return sectionId_; }
  // The load started last.
  const std::optional<engine::Task<void>>& Loading() const { return loading_; }

  ContinueChoice ChooseContinue(const std::vector<EntryRow>& rows) const;
  std::string GetContinueText(int kind) const;

 protected:
  void OnDispose() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void Load();
  void CancelLoad();
  void SaveRoute();
  void ShowLoadingState();
  engine::Task<void> LoadAsync(engine::CancellationToken token);
  std::optional<EntryRow> BuildRow(const learning::SectionEntry& entry, int position,
                                   const learning::EntryIdSet& completed) const;
  int IndexOf(const learning::SectionDescriptor& descriptor) const;
  std::string SectionTitle(const learning::SectionDescriptor& descriptor) const;
  // "Lessons", or "Quizzes" for the quiz section.
  std::string Caption(const learning::SectionDescriptor& descriptor) const;
  SectionsTexts TextsOf() const { return SectionsTexts(localization_); }

  std::shared_ptr<SectionPanelView> view_;
  std::shared_ptr<learning::IEntryCatalog> entries_;
  std::shared_ptr<learning::IContentCatalog> catalog_;
  std::shared_ptr<learning::IProgressStore> progress_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<IRemoteImageCache> images_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<learning::IItemRecordStore> records_;
  std::shared_ptr<IUserStateService> users_;
  std::shared_ptr<learning::IStructureGroupResolver> groups_;
  std::string sectionId_;
  // Set by the first opening: a later one is the way back to this screen.
  bool opened_ = false;
  std::unique_ptr<engine::CancellationTokenSource> loadSource_;
  std::optional<engine::Task<void>> loading_;
  bool subscribed_ = false;
  std::vector<engine::EventToken> tokens_;
};

}  // namespace velmora::sections
