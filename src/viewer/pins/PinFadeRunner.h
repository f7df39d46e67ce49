#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/Renderer.h"
#include "viewer/pins/IPinFadeRunner.h"
#include "viewer/pins/PinBillboard.h"

namespace velmora {

// Fades newly placed pins in: dot, head and leader line go from transparent
// to their base colours, staggered pin by pin, on the engine's scaled clock.
// An inactive runner shows the pins at once. A new fade replaces the
// running one.
class PinFadeRunner : public engine::MonoBehaviour, public IPinFadeRunner {
 public:
  using Interfaces = engine::Interfaces<IPinFadeRunner>;

  void FadeIn(const std::vector<std::shared_ptr<engine::GameObject>>& pins, float stagger, float duration) override;
  bool IsFading() const { return running_.IsRunning(); }

 private:
  struct Entry {
    std::shared_ptr<PinBillboard> billboard;
    std::shared_ptr<engine::Renderer> head;
    engine::Color headColour;
    std::shared_ptr<engine::LineRenderer> line;
    engine::Color lineColour;
  };
  static Entry Prepare(const std::shared_ptr<PinBillboard>& billboard);
  static void Show(const Entry& entry, float alpha);

  engine::CoroutineHandle running_;
};

}  // namespace velmora
