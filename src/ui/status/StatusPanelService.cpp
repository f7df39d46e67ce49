#include "ui/status/StatusPanelService.h"

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIDocument.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/screens/PanelLookup.h"
#include "ui/status/ConfirmDialogView.h"
#include "ui/status/StatusPanelView.h"
#include "ui/status/TipsView.h"

namespace velmora {

StatusPanelService::StatusPanelService(std::shared_ptr<ScreenRegistry> registry, std::shared_ptr<IPanelFactory> panels,
                                       std::shared_ptr<ILoadingTips> tips, std::shared_ptr<ISettingsService> settings,
                                       std::shared_ptr<ILogService> log)
    : registry_(std::move(registry)),
      panels_(std::move(panels)),
      tips_(std::move(tips)),
      settings_(std::move(settings)),
      log_(std::move(log)) {}

StatusPanelService::~StatusPanelService() {
  for (auto* handle : {&busy_, &status_, &confirm_}) {
    if (*handle) (*handle)->Dispose();
  }
}

PanelHandle* StatusPanelService::GetOrCreatePanel(std::type_index viewType, std::shared_ptr<PanelHandle>& handle) {
  try {
    return PanelLookup::GetOrCreatePanel(*registry_, *panels_, viewType, handle).get();
  } catch (const std::exception& error) {
    std::string message = std::string("A status panel could not be created: ") + error.what();
    if (log_) {
      log_->Error(message);
    } else {
      engine::Debug::LogError(message);
    }
    handle.reset();
    return nullptr;
  }
}

void StatusPanelService::BringToFront(PanelHandle& handle) {
  if (!handle.IsAlive()) return;
  handle.Object()->transform().SetAsLastSibling();
  // Documents of equal sorting order draw in the order they were attached:
  // attaching again puts the panel above the other panels.
  if (auto document = handle.Object()->GetComponent<engine::ui::UIDocument>()) {
    document->SetSortingOrder(document->SortingOrder());
  }
}

bool StatusPanelService::IsScreenShown() const {
  for (const auto& view : engine::Runtime::Current().GetScene().FindObjectsOfType<ScreenView>()) {
    try {
      const ScreenView& shown = *view;
      // The loading screen's busy card is the 3D model's own load.
      if (typeid(shown) == typeid(LoadingScreenView)) continue;
      if (registry_->FindScreenRegistration(typeid(shown))->HasFlag(ScreenFlags::Pair)) return true;
    } catch (const ScreenNotRegisteredError&) {
    }
  }
  return false;
}

void StatusPanelService::ShowBusy(std::string_view) {
  auto view = GetOrCreate<TipsView>(busy_);
  if (!view) return;
  // The tips tell how to work the 3D model: they go with the start's busy
  // panel, not with the work of a shown screen (signing in, an account's
  // changes, the voice-over tool), which the panel covers for a moment.
  bool showTips = (settings_ ? settings_->GetShowTips() : true) && !IsScreenShown();
  view->ShowBusyPanel(
      [tips = tips_] { return tips ? tips->GetTips() : std::vector<std::string>{}; }, showTips);
}

void StatusPanelService::HideBusy() {
  if (busy_) busy_->Hide();
}

void StatusPanelService::ShowStatus(const std::function<void(StatusPanelView&)>& fill) {
  auto view = GetOrCreate<StatusPanelView>(status_);
  if (!view) return;
  BringToFront(*status_);
  fill(*view);
  BringToFront(*status_);
  shown_ = true;
}

void StatusPanelService::ShowError(std::string_view text, std::optional<std::string> title) {
  ShowStatus([&](StatusPanelView& view) { view.ShowError(text, std::move(title)); });
}

void StatusPanelService::ShowError(std::string_view text, StatusAction action) {
  ShowStatus([&](StatusPanelView& view) { view.ShowError(text, std::nullopt, std::move(action)); });
}

void StatusPanelService::ShowMessage(std::string_view text) {
  ShowStatus([&](StatusPanelView& view) { view.ShowMessage(text); });
}

void StatusPanelService::ShowSuccess(std::string_view text) {
  ShowStatus([&](StatusPanelView& view) { view.ShowSuccess(text); });
}

void StatusPanelService::ShowNoConnection() {
  ShowStatus([](StatusPanelView& view) { view.ShowMode(StatusPanelMode::NoConnection); });
}

void StatusPanelService::HideStatus() {
  if (status_) status_->Hide();
  shown_ = false;
}

engine::Task<bool> StatusPanelService::ConfirmAsync() { return AskAsync({}); }

engine::Task<bool> StatusPanelService::AskAsync(const ConfirmQuestion& question) {
  auto view = GetOrCreate<ConfirmDialogView>(confirm_);
  if (!view) return engine::FromResult(false);
  BringToFront(*confirm_);
  return view->AskAsync(question);
}

bool StatusPanelService::TryHidePanel() {
  // An open question is answered "no", as its other button would.
  if (confirm_ && confirm_->IsAlive()) {
    if (auto view = confirm_->ViewAs<ConfirmDialogView>(); view && view->IsAsking()) {
      view->Answer(false);
      return true;
    }
  }
  if (!shown_) return false;
  // The user may have closed it with its own button.
  if (!status_ || !status_->IsAlive() || !status_->Object()->ActiveSelf()) return false;
  status_->Hide();
  shown_ = false;
  return true;
}

}  // namespace velmora
