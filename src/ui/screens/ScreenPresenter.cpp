#include "ui/screens/ScreenPresenter.h"

#include <cxxabi.h>

#include <exception>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Container.h"
#include "engine/core/OperationCanceledException.h"

namespace velmora {

namespace {

// "std::runtime_error: the message" for the exception being handled.
std::string CurrentExceptionText() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  std::string text = type ? engine::TypeName(*type) : std::string("unknown exception");
  try {
    throw;
  } catch (const std::exception& error) {
    text += ": ";
    text += error.what();
  } catch (...) {
  }
  return text;
}

}  // namespace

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

void ScreenPresenter::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  disposal_.Cancel();
  OnDispose();
}

void ScreenPresenter::Open(const ScreenArgs&) {}

void ScreenPresenter::Close() {}

void ScreenPresenter::OnDispose() {}

engine::Task<void> ScreenPresenter::RunSafeAsync(std::function<engine::Task<void>()> operation,
                                                 std::string operationName) {
  // Keep the presenter while the operation runs (a presenter made outside a
  // shared_ptr simply is not kept).
  std::shared_ptr<ScreenPresenter> self = weak_from_this().lock();
  try {
    if (!operation) throw std::invalid_argument("no operation was given");
    engine::Task<void> task = operation();
    if (!task.IsValid()) throw std::invalid_argument("the operation returned no task");
    co_await task;
  } catch (const engine::OperationCanceledException&) {
    // Cancelled on purpose (the screen went away): nothing to report.
  } catch (...) {
    std::string message = engine::TypeName(typeid(*this)) + "." + operationName + " failed: " + CurrentExceptionText();
    if (log_) log_->Error(message);
  }
}

}  // namespace velmora
