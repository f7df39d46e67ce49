#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine::ui {
class Label;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// The main viewer's indicators: the download panel with its bar and
// percentage, the busy panel with its turning spinner, and the message bar
// (timed or until hidden; a newer message cancels the hiding of an older).
class ViewerIndicators {
 public:
  static constexpr std::string_view kDownloadActiveClass = "mv-download-active";
  static constexpr int kShortestMessageMs = 1000;
  static constexpr float kSpinnerDegreesPerSecond = 420;

  struct Elements {
    std::shared_ptr<engine::ui::VisualElement> downloadPanel, downloadFill, busyPanel, busySpinner, messageBar;
    std::shared_ptr<engine::ui::Label> downloadLabel, downloadPercent, busyLabel, messageLabel;
  };

  // "12" for 0.125: the percentage rounded half to even.
  static std::string PercentText(float fraction);

  void Attach(Elements elements) { e_ = std::move(elements); }

  void SetDownloadActive(bool active);
  void SetDownloadProgress(float fraction, std::string_view text);
  void SetDownloadPanelVisible(bool visible);

  bool IsBusy() const { return busy_; }
  void SetBusy(bool busy, std::string_view text);
  // Turns the spinner to the angle of the unscaled time while busy.
  void TurnSpinner();

  void ShowTimedMessage(std::string_view text, int milliseconds);
  void ShowMessage(std::string_view text);
  void HideMessage();
  // A timed message shown before stays up.
  void CancelMessageTimer() { ++*messageId_; }

 private:
  Elements e_;
  bool busy_ = false;
  // Lets a scheduled hiding see that a newer message came.
  std::shared_ptr<int> messageId_ = std::make_shared<int>(0);
};

}  // namespace velmora
