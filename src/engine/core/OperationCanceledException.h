#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Raised when an operation ends because its cancellation was requested. Any
// exception derived from it counts as a cancellation too (tasks end in the
// canceled state, safe runners stay silent).
class OperationCanceledException : public std::runtime_error {
 public:
  OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
  explicit OperationCanceledException(const std::string& message) : std::runtime_error(message) {}
};

// The cancellation of a task (awaiting a canceled task raises it).
class TaskCanceledException : public OperationCanceledException {
 public:
  TaskCanceledException() : OperationCanceledException("A task was canceled.") {}
  explicit TaskCanceledException(const std::string& message) : OperationCanceledException(message) {}
};

}  // namespace engine
