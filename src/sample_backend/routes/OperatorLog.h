#pragma once

#include <functional>
#include <string_view>

namespace velmora::sample_backend {

// Where the server writes what it tells its operator (the codes, since there
// is no mail here, and the reasons of failures).
using OperatorLog = std::function<void(std::string_view line)>;

}  // namespace velmora::sample_backend
