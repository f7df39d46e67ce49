#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "scene/assets/Progress.h"
#include "scene/records/SceneOpenRequest.h"

namespace velmora {

// What a model load announces when it is done.
struct ModelLoadResult {
  std::string ContentId;
  // The objects the load created, in the order the instantiator made them.
  std::vector<std::shared_ptr<engine::GameObject>> Objects;
  // The request's payload, unchanged.
  std::any Payload;
};

// Puts content into the 3D scene.
class ISceneLoader {
 public:
  virtual ~ISceneLoader() = default;

  // The overall progress of a load, 0 to 1.
  virtual engine::Event<float>& LoadProgressChanged() = 0;
  // The localized status line (empty clears it).
  virtual engine::Event<const std::string&>& LoadStatusChanged() = 0;
  virtual engine::Event<const ModelLoadResult&>& ModelLoaded() = 0;

  // The full model load of a content id.
  virtual engine::Task<void> LoadAsync(SceneOpenRequest request, engine::CancellationToken token) = 0;
  // Loads and creates an explicit list of asset texts beside the current
  // model, without status texts and without ModelLoaded; progress runs 0,
  // the list's share up to 0.9, 0.98, 1.
  virtual engine::Task<void> LoadAdditionalAsync(std::vector<std::string> assets, ProgressPtr<float> progress,
                                                 engine::CancellationToken token) = 0;
};

}  // namespace velmora
