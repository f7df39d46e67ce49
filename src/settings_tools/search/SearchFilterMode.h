#pragma once

namespace velmora {

// The search screen's filter tabs, in tab order; only the first is backed by
// search data.
enum class SearchFilterMode { All = 0, Second = 1, Third = 2 };

}  // namespace velmora
