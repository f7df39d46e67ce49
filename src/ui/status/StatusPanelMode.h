#pragma once

namespace velmora {

// What the status panel shows: the no-connection notice, or a notice of its
// kind (an information, an error, a success).
enum class StatusPanelMode : int { NoConnection = 0, Message = 1, Error = 2, Success = 3 };

}  // namespace velmora
