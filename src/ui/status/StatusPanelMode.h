#pragma once

namespace velmora {

// What the status panel shows.
enum class StatusPanelMode : int { NoConnection = 0, Message = 1, Error = 2 };

}  // namespace velmora
