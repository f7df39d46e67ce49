#pragma once

#include <functional>
#include <memory>
#include <typeindex>

#include "app/logging/ILogService.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "ui/loading/ILoadingTips.h"
#include "ui/screens/IPanelFactory.h"
#include "ui/screens/ScreenRegistry.h"
#include "ui/status/IStatusPanel.h"

namespace velmora {
class StatusPanelView;
}

namespace velmora {

// The status panel of the full application: the busy panel (TipsView), the
// status panel (StatusPanelView) and the confirmation dialog
// (ConfirmDialogView), each created on first use and again after its object
// was destroyed. A panel that cannot be created leaves the call without
// effect (logged). The panels are destroyed with the service.
class StatusPanelService final : public IStatusPanel {
 public:
  using Deps = engine::Inject<ScreenRegistry, IPanelFactory, engine::InjectOptional<ILoadingTips>,
                              engine::InjectOptional<ISettingsService>, engine::InjectOptional<ILogService>>;
  StatusPanelService(std::shared_ptr<ScreenRegistry> registry, std::shared_ptr<IPanelFactory> panels,
                     std::shared_ptr<ILoadingTips> tips, std::shared_ptr<ISettingsService> settings,
                     std::shared_ptr<ILogService> log);
  ~StatusPanelService() override;

  void ShowBusy(std::string_view text) override;
  void HideBusy() override;
  void ShowError(std::string_view text, std::optional<std::string> title = std::nullopt) override;
  void ShowError(std::string_view text, StatusAction action) override;
  void ShowMessage(std::string_view text) override;
  void ShowSuccess(std::string_view text) override;
  void ShowNoConnection() override;
  void HideStatus() override;
  engine::Task<bool> ConfirmAsync() override;
  engine::Task<bool> AskAsync(const ConfirmQuestion& question) override;
  bool TryHidePanel() override;

  // The panels' handles, for tests and diagnostics (null before first use).
  const std::shared_ptr<PanelHandle>& BusyPanel() const { return busy_; }
  const std::shared_ptr<PanelHandle>& StatusPanel() const { return status_; }
  const std::shared_ptr<PanelHandle>& ConfirmDialog() const { return confirm_; }

 private:
  PanelHandle* GetOrCreatePanel(std::type_index viewType, std::shared_ptr<PanelHandle>& handle);
  template <class TView>
  std::shared_ptr<TView> GetOrCreate(std::shared_ptr<PanelHandle>& handle) {
    auto* panel = GetOrCreatePanel(typeid(TView), handle);
    return panel ? panel->ViewAs<TView>() : nullptr;
  }
  void BringToFront(PanelHandle& handle);
  // Whether a screen (not a panel, not the loading screen) is shown under
  // the panels.
  bool IsScreenShown() const;
  // Gets the status panel up in front of everything and lets `fill` set it.
  void ShowStatus(const std::function<void(StatusPanelView&)>& fill);

  std::shared_ptr<ScreenRegistry> registry_;
  std::shared_ptr<IPanelFactory> panels_;
  std::shared_ptr<ILoadingTips> tips_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<PanelHandle> busy_;
  std::shared_ptr<PanelHandle> status_;
  std::shared_ptr<PanelHandle> confirm_;
  bool shown_ = false;
};

}  // namespace velmora
