#pragma once

#include <chrono>

namespace velmora::learning {

// A span of narration time: seconds as a double, so milliseconds and
// fractions of a frame survive.
using LessonTime = std::chrono::duration<double>;

}  // namespace velmora::learning
