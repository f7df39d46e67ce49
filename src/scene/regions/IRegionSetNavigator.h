#pragma once

#include <string>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"

namespace velmora {

// Steps through the region step table of the loaded content: each step
// adds structure types to the content id and loads it.
class IRegionSetNavigator {
 public:
  virtual ~IRegionSetNavigator() = default;

  virtual int CurrentIndex() const = 0;
  virtual bool CanGoPrevious() const = 0;
  virtual bool CanGoNext() = 0;
  // (can go previous, can go next)
  virtual engine::Event<bool, bool>& StepStateChanged() = 0;
  virtual engine::Event<bool>& BusyChanged() = 0;
  // (progress 0..1, status text)
  virtual engine::Event<float, const std::string&>& LoadProgressChanged() = 0;
  virtual engine::Task<void> StepNextAsync(engine::CancellationToken token = {}) = 0;
  virtual engine::Task<void> StepPreviousAsync(engine::CancellationToken token = {}) = 0;
  virtual void RefreshStepState() = 0;
  // Whether some step of the current table holds one of the types.
  virtual bool CoversAnyType(const std::vector<std::string>& types) = 0;
  // Shows exactly these types; false when the loading screen took over.
  virtual engine::Task<bool> OpenTypesAsync(std::vector<std::string> types, engine::CancellationToken token = {}) = 0;
  // Adds these types to what is shown; true once the content holds them.
  virtual engine::Task<bool> ShowTypesAsync(std::vector<std::string> types, engine::CancellationToken token = {}) = 0;
  // Moves forward to the first later step that holds every type.
  virtual engine::Task<void> GoToStepContainingAsync(std::vector<std::string> types,
                                                     engine::CancellationToken token = {}) = 0;
  virtual std::string EffectiveRegionKey() = 0;
};

}  // namespace velmora
