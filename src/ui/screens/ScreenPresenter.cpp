#include "ui/screens/ScreenPresenter.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/core/Container.h"
#include "ui/screens/SafeRunner.h"

namespace velmora {

ScreenPresenter::ScreenPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<ILogService> log)
    : navigation_(std::move(navigation)), log_(std::move(log)) {}

ScreenPresenter::~ScreenPresenter() = default;

INavigationService& ScreenPresenter::Navigation() const {
  // The container and the screens' history keep the service for as long as
  // presenters run; the lock only guards against use after shutdown.
  auto navigation = navigation_.lock();
  if (!navigation) throw std::logic_error("The navigation service is gone.");
  return *navigation;
}

bool ScreenPresenter::LeaveScreen() const {
  auto navigation = navigation_.lock();
  return navigation && navigation->LeaveScreen(*this);
}

void ScreenPresenter::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  disposal_.Cancel();
  shown_.Cancel();
  OnDispose();
}

void ScreenPresenter::MarkShown() {
  if (shown_.IsCancellationRequested() && !disposed_) shown_ = engine::CancellationTokenSource();
}

void ScreenPresenter::MarkHidden() { shown_.Cancel(); }

void ScreenPresenter::Open(const ScreenArgs&) {}

void ScreenPresenter::Close() {}

void ScreenPresenter::OnDispose() {}

engine::Task<void> ScreenPresenter::RunSafeAsync(std::function<engine::Task<void>()> operation,
                                                 std::string operationName) {
  // Keep the presenter while the operation runs (a presenter made outside a
  // shared_ptr simply is not kept).
  std::shared_ptr<ScreenPresenter> self = weak_from_this().lock();
  co_await SafeRunner::RunSafeAsync(std::move(operation), engine::TypeName(typeid(*this)), std::move(operationName),
                                    log_);
}

}  // namespace velmora
