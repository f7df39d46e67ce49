#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "learning/LessonTime.h"
#include "ui/navigation/INavigationService.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
class Button;
class Label;
class VisualElement;
}  // namespace engine::ui

namespace velmora::learning {

// The narrated lesson's small player: title, progress bar, elapsed and
// remaining time, play, pause and close, and the section navigation bar.
// It raises plain events and is filled through plain methods; an element the
// layout lacks is skipped.
class NarrationPlayerView : public ScreenView {
 public:
  static constexpr std::string_view LayoutKey = "NarrationPlayerView";
  static constexpr std::string_view CloseButtonName = "narration-close";
  static constexpr std::string_view PlayButtonName = "narration-play";
  static constexpr std::string_view PauseButtonName = "narration-pause";
  static constexpr std::string_view TitleLabelName = "narration-title";
  static constexpr std::string_view ProgressFillName = "narration-progress-fill";
  static constexpr std::string_view ElapsedLabelName = "narration-elapsed";
  static constexpr std::string_view RemainingLabelName = "narration-remaining";

  using Deps = engine::Inject<engine::InjectOptional<INavigationService>>;
  void Construct(std::shared_ptr<INavigationService> navigation);

  engine::Event<> CloseClicked;
  engine::Event<> PlayClicked;
  engine::Event<> PauseClicked;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetTitle(const std::string& text);
  // Clamped to 0..1; the fill's width in percent.
  void SetProgressFraction(float fraction);
  void SetElapsedTime(LessonTime time);
  void SetRemainingTime(LessonTime time);
  void ShowPlayButton();
  void ShowPauseButton();
  void ResetPlaybackDisplay(LessonTime duration);

  // Whole minutes (hours folded in, days dropped) and seconds, "m:ss".
  static std::string FormatNarrationTime(LessonTime time);

 private:
  void BindViewElements();
  void RefreshSectionNavBar();
  // The document builds a fresh tree on every enable: what the view shows is
  // kept here and put on the new tree.
  void ApplyDisplay();

  std::string title_;
  float fraction_ = 0.0f;
  std::string elapsedText_ = FormatNarrationTime(LessonTime(0));
  std::string remainingText_ = FormatNarrationTime(LessonTime(0));
  bool pauseShown_ = false;

  std::weak_ptr<INavigationService> navigation_;
  std::shared_ptr<engine::ui::VisualElement> root_;
  engine::ui::VisualElement* navBarRoot_ = nullptr;
  std::shared_ptr<engine::ui::Button> closeButton_;
  std::shared_ptr<engine::ui::Button> playButton_;
  std::shared_ptr<engine::ui::Button> pauseButton_;
  std::shared_ptr<engine::ui::Label> titleLabel_;
  std::shared_ptr<engine::ui::VisualElement> progressFill_;
  std::shared_ptr<engine::ui::Label> elapsedLabel_;
  std::shared_ptr<engine::ui::Label> remainingLabel_;
  engine::EventToken closeToken_;
  engine::EventToken playToken_;
  engine::EventToken pauseToken_;
};

}  // namespace velmora::learning
