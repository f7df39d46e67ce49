#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace velmora {

// The fade-in of a row of placed objects (pins, markers): object i starts
// i x step seconds after the first and takes `duration` seconds, on the
// engine's scaled clock.
namespace StaggeredFade {

// The step between two starts: the stagger spread over the row; 0 for fewer
// than two objects.
inline float StepFor(std::size_t count, float stagger) {
  return count < 2 ? 0.0f : stagger / static_cast<float>(count - 1);
}

// The alpha of object `index`, `elapsed` seconds after the fade started.
inline float AlphaAt(float elapsed, std::size_t index, float step, float duration) {
  float own = elapsed - static_cast<float>(index) * step;
  if (duration <= 0.0f) return own >= 0.0f ? 1.0f : 0.0f;
  return engine::Mathf::Clamp01(own / duration);
}

// Shows every entry at its alpha once a frame, from now until one frame after
// every alpha has reached 1. `show` is called as show(entry, alpha).
template <class Entry, class Show>
engine::Routine Run(std::vector<Entry> entries, float step, float duration, Show show) {
  float start = engine::Time::SinceStart();
  bool finished = false;
  while (!finished) {
    finished = true;
    float elapsed = engine::Time::SinceStart() - start;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      float alpha = AlphaAt(elapsed, i, step, duration);
      show(entries[i], alpha);
      if (alpha < 1.0f) finished = false;
    }
    co_yield nullptr;
  }
}

}  // namespace StaggeredFade

}  // namespace velmora
