#pragma once

namespace velmora {

// The visibility group's view of the recorded visibility steps.
class ILinkedVisibility {
 public:
  virtual ~ILinkedVisibility() = default;
  // The notifier's step count.
  virtual int Count() const = 0;
  // Records the current visibility as a step.
  virtual void Record() = 0;
  // Forgets the recorded steps.
  virtual void Reset() = 0;
};

}  // namespace velmora
