#pragma once

#include <memory>
#include <string>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"

namespace engine {

class Camera;
class GameObject;

// The built-in sample model in a plain scene: what the window shows until the
// application's own screens and viewer are installed (and what the desktop
// tests and benchmark draw). Replaceable as a whole by the composition root.
namespace sample_scene {

inline constexpr Color kBackground{0.11f, 0.12f, 0.14f, 1.0f};

// Loads every part of the generated sample model (<generated assets>/models,
// listed in its manifest.json) under one root object "Model", with mesh
// colliders. Null with the reason in `error`.
std::shared_ptr<GameObject> LoadModel(std::string& error);
// The box round every renderer below `root`.
Bounds RendererBounds(const GameObject& root);
// A camera tagged "MainCamera" in front of the box (+Z side, looking along
// -Z) at a distance that shows all of it, clearing to `background`.
std::shared_ptr<Camera> AddFramingCamera(const Bounds& bounds, Color background = kBackground);

}  // namespace sample_scene

}  // namespace engine
