/*
 * Awaits an operation inside one try block, so that a throw while it starts and a failure inside
 * its task reach the same handlers. Cancellation is caught first; anything else becomes one log
 * line, or is dropped when there is no log.
 */
#include "ui/screens/SafeRunner.h"

#include <cxxabi.h>

#include <exception>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Container.h"
#include "engine/core/OperationCanceledException.h"

namespace velmora::SafeRunner {

namespace {

// "std::runtime_error: the message" for the exception being handled.
std::string CurrentExceptionText() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  std::string text = type ? engine::TypeName(*type) : std::string("unknown exception");
  try {
    // Rethrows to reach what(); with no exception being handled this would call std::terminate. A
    // thrown value that is not a std::exception leaves just its type name.
    throw;
  } catch (const std::exception& error) {
    text += ": ";
    text += error.what();
  } catch (...) {
  }
  return text;
}

}  // namespace

// The parameters are taken by value so that they live in the coroutine frame: the operation's
// captures then last until its task has finished.
engine::Task<void> RunSafeAsync(std::function<engine::Task<void>()> operation, std::string ownerName,
                                std::string operationName, std::shared_ptr<ILogService> log) {
  try {
    if (!operation) throw std::invalid_argument("no operation was given");
    engine::Task<void> task = operation();
    if (!task.IsValid()) throw std::invalid_argument("the operation returned no task");
    co_await task;
  } catch (const engine::OperationCanceledException&) {
    // Cancelled on purpose (the owner went away): nothing to report.
  } catch (...) {
    std::string message = ownerName + "." + operationName + " failed: " + CurrentExceptionText();
    if (log) log->Error(message);
  }
}

}  // namespace velmora::SafeRunner
