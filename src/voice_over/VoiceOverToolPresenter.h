#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/ISettingsService.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Container.h"
#include "engine/core/Task.h"
#include "scene/assets/IAssetLoader.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/overlay/ILoadingOverlay.h"
#include "ui/screens/ScreenPresenter.h"
#include "voice_over/ITextToSpeechClient.h"
#include "voice_over/IVoiceOverKeyCatalog.h"
#include "voice_over/VoiceOverToolView.h"

namespace velmora {

// The voice-over tool: lists the texts of one language to be voiced, with
// category, group and status filters; generates speech for the selected
// text through the backend, plays it (or the built-in clip), records the
// review decision the operator takes and keeps an approved clip in the data
// folder; exports the language's voice-over file and shows how far the
// language is done. Every backend status change comes from the backend.
class VoiceOverToolPresenter : public ScreenPresenter {
 public:
  // One entry of a filter table: the value, its label key and fallback.
  struct Option {
    std::string_view value;
    std::string_view key;
    std::string_view fallback;
  };
  static constexpr std::string_view kAll = "All";
  static constexpr std::string_view kToDo = "To do";
  static const std::array<Option, 8> CategoryOptions;
  static const std::array<Option, 6> GroupOptions;
  static const std::array<Option, 6> StatusOptions;
  static constexpr std::string_view kNoPercent = "-";

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<VoiceOverToolView>>,
                              ISettingsService, ITextToSpeechClient, IVoiceOverKeyCatalog, IAssetLoader,
                              ILoadingOverlay, ILocalizationService, ILogService>;
  VoiceOverToolPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<VoiceOverToolView> view,
                         std::shared_ptr<ISettingsService> settings, std::shared_ptr<ITextToSpeechClient> client,
                         std::shared_ptr<IVoiceOverKeyCatalog> catalog, std::shared_ptr<IAssetLoader> assets,
                         std::shared_ptr<ILoadingOverlay> overlay, std::shared_ptr<ILocalizationService> localization,
                         std::shared_ptr<ILogService> log);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  static std::string NormalizeLanguage(std::string_view code);
  // The progress line over the category/group matches.
  std::string BuildSummary() const;

  const std::string& Language() const { return language_; }
  const std::vector<VoiceOverItem>& ShownItems() const { return shown_; }
  int SelectedIndex() const { return selected_; }
  const VoiceOverItem* SelectedItem() const;
  bool ServiceReady() const { return serviceReady_; }

 protected:
  void OnDispose() override;

 private:
  std::string LocalizeOr(std::string_view key, std::string_view fallback) const;
  std::vector<std::string> Labels(std::span<const Option> table) const;
  void ReloadItems();
  void CancelLoad();
  engine::CancellationToken Token() const;
  engine::Task<void> RunGuarded(engine::Task<void> task);
  engine::Task<void> LoadItemsAsync(engine::CancellationToken token);
  engine::Task<void> RefreshServiceStatusAsync(engine::CancellationToken token);
  std::string DescribeServiceStatus(const TtsServiceStatus& status) const;
  engine::Task<void> PlayItemAsync(VoiceOverItem item);
  engine::Task<void> GenerateSelectedAsync();
  engine::Task<void> ReviewSelectedAsync(bool approve);
  engine::Task<void> ResetSelectedAsync();
  engine::Task<void> ExportLanguageFileAsync();
  void SetFilter(std::span<const Option> table, std::string& filter, int index);
  void ApplyFilters();
  int FirstOpenIndex() const;
  void ReselectAfterReview(std::string_view key, int index);
  void Refresh();
  void StopPlayback();
  VoiceOverItem* FindItem(std::string_view key);
  static void ApplyReviewState(VoiceOverItem& item, const VoiceOverRecord& record);
  std::string Formatted(std::string_view key, std::string_view fallback, const std::vector<std::string>& values) const;

  std::shared_ptr<VoiceOverToolView> view_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<ITextToSpeechClient> client_;
  std::shared_ptr<IVoiceOverKeyCatalog> catalog_;
  std::shared_ptr<IAssetLoader> assets_;
  std::shared_ptr<ILoadingOverlay> overlay_;
  std::shared_ptr<ILocalizationService> localization_;

  std::vector<VoiceOverItem> all_;
  std::vector<VoiceOverItem> matches_;
  std::vector<VoiceOverItem> shown_;
  std::unique_ptr<engine::CancellationTokenSource> load_;
  std::string language_ = "ru";
  std::string category_ = std::string(kAll);
  std::string group_ = std::string(kAll);
  std::string status_ = std::string(kToDo);
  int selected_ = 0;
  bool serviceReady_ = true;
  std::vector<engine::EventToken> tokens_;
};

}  // namespace velmora
