#include "LeakSuppressions.h"

// Read by the leak checker of sanitizer builds; ignored otherwise.
extern "C" const char* __lsan_default_suppressions() { return velmora::testing::kDesktopLeakSuppressions; }
