#pragma once

#include <memory>

#include "settings_tools/tutorial/ITutorialStep.h"

namespace velmora {

class TutorialView;

// A tutorial step that sums one gesture's amount over the frames (frames
// without movement add 0) and is complete at its target: rotating adds the
// orbit delta's length (target 500), panning twice the pan delta's length
// (target 100), zooming ten times the zoom delta's size (target 100).
class GestureStep final : public ITutorialStep {
 public:
  enum class Kind { Rotate = 0, Pan = 1, Zoom = 2 };

  GestureStep(Kind kind, std::shared_ptr<TutorialView> view);

  void Enter() override;
  void HandleInput(const InputFrame& frame) override;
  bool IsComplete() const override { return total_ >= Target(kind_); }

  Kind GetKind() const { return kind_; }
  float Total() const { return total_; }
  static float Amount(Kind kind, const InputFrame& frame);
  static float Target(Kind kind);

 private:
  Kind kind_;
  std::shared_ptr<TutorialView> view_;
  float total_ = 0.0f;
};

}  // namespace velmora
