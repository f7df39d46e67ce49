#pragma once

#include "engine/core/Vector2.h"

namespace velmora {

// One engine frame of viewer input: the orbit, pan and zoom requests and a
// click completed in this frame. Built once per frame by the input manager
// and copied to every subscriber; a frame where nothing happened is all
// zeros and is raised all the same.
class InputFrame {
 public:
  InputFrame() = default;
  InputFrame(engine::Vector2 orbitDelta, engine::Vector2 panDelta, float zoomDelta, bool clicked,
             engine::Vector2 clickPosition)
      : orbitDelta_(orbitDelta),
        panDelta_(panDelta),
        zoomDelta_(zoomDelta),
        clicked_(clicked),
        clickPosition_(clickPosition) {}

  engine::Vector2 OrbitDelta() const { return orbitDelta_; }
  engine::Vector2 PanDelta() const { return panDelta_; }
  // Positive towards the model (the up arrow, a forward wheel turn).
  float ZoomDelta() const { return zoomDelta_; }
  bool Clicked() const { return clicked_; }
  // Pixels from the lower left corner of the screen; zero without a click.
  engine::Vector2 ClickPosition() const { return clickPosition_; }

 private:
  engine::Vector2 orbitDelta_;
  engine::Vector2 panDelta_;
  float zoomDelta_ = 0.0f;
  bool clicked_ = false;
  engine::Vector2 clickPosition_;
};

}  // namespace velmora
