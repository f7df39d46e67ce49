/*
 * Forwards each static call to the current Runtime, so no clock state is kept here and a change of
 * runtime takes effect on the next call.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

float Time::DeltaTime() { return static_cast<float>(Runtime::Current().DeltaTime()); }
float Time::UnscaledDeltaTime() { return static_cast<float>(Runtime::Current().UnscaledDeltaTime()); }
float Time::TimeScale() { return static_cast<float>(Runtime::Current().TimeScale()); }
void Time::SetTimeScale(float scale) { Runtime::Current().SetTimeScale(scale); }
// Narrowing to float costs precision as the total grows; RealtimeSinceStartup keeps the double.
float Time::SinceStart() { return static_cast<float>(Runtime::Current().Time()); }
float Time::UnscaledSinceStart() { return static_cast<float>(Runtime::Current().UnscaledTime()); }
double Time::RealtimeSinceStartup() { return Runtime::Current().RealtimeSinceStartup(); }
std::int64_t Time::FrameCount() { return Runtime::Current().FrameCount(); }
std::chrono::system_clock::time_point Time::UtcNow() { return Runtime::Current().UtcNow(); }
std::chrono::system_clock::time_point Time::LocalNow() { return Runtime::Current().LocalNow(); }

}  // namespace engine
