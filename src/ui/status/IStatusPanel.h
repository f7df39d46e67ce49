#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Task.h"
#include "ui/status/ConfirmQuestion.h"

namespace velmora {

// A second button of a notice: its caption and what it does (the notice
// closes after it).
struct StatusAction {
  std::string caption;
  std::function<void()> run;
};

// Feedback outside the screens: the busy panel (rotating tips), the status
// panel (no connection, or a notice of its kind: a success, an information
// or an error, each with its own title and icon) and the yes/no
// confirmation dialog. The panels draw above every screen and stay out of the
// navigation history; a back step first gives the status panel a chance to
// close (TryHidePanel).
class IStatusPanel {
 public:
  virtual ~IStatusPanel() = default;

  // The busy panel; the text is not shown.
  virtual void ShowBusy(std::string_view text) = 0;
  virtual void HideBusy() = 0;
  // The error notice: the caller's text (a blank one shows the mode's own
  // text) and title (none: the mode's title).
  virtual void ShowError(std::string_view text, std::optional<std::string> title = std::nullopt) = 0;
  // An error notice with a second button (an address to copy).
  virtual void ShowError(std::string_view text, StatusAction action) = 0;
  // The information notice with the caller's text (blank: its own text).
  virtual void ShowMessage(std::string_view text) = 0;
  // The success notice: something the user asked for was done.
  virtual void ShowSuccess(std::string_view text) = 0;
  // The no-connection notice with its own texts.
  virtual void ShowNoConnection() = 0;
  virtual void HideStatus() = 0;
  // Asks the yes/no question; true for the confirming button.
  virtual engine::Task<bool> ConfirmAsync() = 0;
  // Asks a question of the caller's own in the same dialog; a panel that
  // cannot word it asks its own question.
  virtual engine::Task<bool> AskAsync(const ConfirmQuestion& question) {
    (void)question;
    return ConfirmAsync();
  }
  // Answers an open question with no, else hides the status panel when
  // this service showed it and it is still up; answers whether it did either.
  virtual bool TryHidePanel() = 0;
};

}  // namespace velmora
