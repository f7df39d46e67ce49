#pragma once

#include "ui/status/IStatusPanel.h"

namespace velmora {

// A status panel that shows nothing (the stand-alone viewer): questions are
// answered no, and nothing is ever up to hide.
class NullStatusPanel : public IStatusPanel {
 public:
  void ShowBusy(std::string_view) override {}
  void HideBusy() override {}
  void ShowError(std::string_view, std::optional<std::string>) override {}
  void ShowError(std::string_view, StatusAction) override {}
  void ShowMessage(std::string_view) override {}
  void ShowSuccess(std::string_view) override {}
  void ShowNoConnection() override {}
  void HideStatus() override {}
  engine::Task<bool> ConfirmAsync() override { return engine::FromResult(false); }
  bool TryHidePanel() override { return false; }
};

}  // namespace velmora
