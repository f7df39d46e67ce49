#include "telemetry/update/UpdatePublisherKey.h"

// Only this translation unit sees the build option (src/CMakeLists.txt).
#ifndef VELMORA_UPDATE_PUBLISHER_KEY
#define VELMORA_UPDATE_PUBLISHER_KEY ""
#endif

namespace velmora {

UpdatePublisherKey UpdatePublisherKey::BuiltIn() { return UpdatePublisherKey{VELMORA_UPDATE_PUBLISHER_KEY}; }

}  // namespace velmora
