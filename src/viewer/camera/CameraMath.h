#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace velmora {

// Small pieces of camera arithmetic shared by the orbit camera's moves.
namespace CameraMath {

// The share of the remaining way the camera covers towards its rig in one
// frame: 1 - exp(-7 x frame time), within [0, 1] (about 0.11 at 60 frames
// per second, 0 for a frame without time).
float EasingFactor(float deltaTime);
// A pixel offset or inset: 0 when not finite, else at least 0.
float CleanOffset(float value);
// The rotation with its roll removed: looking the same way with `up` as
// near its up axis as it can be; unchanged when it looks (almost) along up.
engine::Quaternion Upright(engine::Quaternion rotation, engine::Vector3 up);
// Spherical interpolation of two vectors: the direction turns on the great
// circle while the length changes linearly (a straight line when either
// vector is zero).
engine::Vector3 Slerp(engine::Vector3 from, engine::Vector3 to, float t);

}  // namespace CameraMath

}  // namespace velmora
