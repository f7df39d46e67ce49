#pragma once

namespace velmora::testing {

// Leak-checker suppressions for libraries the window system loads (not our
// code): D-Bus, which SDL's video system connects to, keeps a buffer for the
// life of the process. The desktop test program uses them itself and hands
// them to the application it starts.
inline constexpr const char* kDesktopLeakSuppressions = "leak:libdbus-1.so\n";

}  // namespace velmora::testing
