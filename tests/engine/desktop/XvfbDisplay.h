#pragma once

#include <string>

namespace velmora::testing {

// A display for the desktop tests: a virtual X server (Xvfb, 1280 x 800,
// 24-bit) started on a free display number for the whole test program and
// stopped at its end, so that tests never open windows on a user's desktop.
// Without Xvfb the session's DISPLAY is used; without either, tests skip and
// say why.
class XvfbDisplay {
 public:
  // Whether a display is there (starting Xvfb the first time it is needed);
  // otherwise false with the reason.
  static bool Ensure(std::string& reason);
};

}  // namespace velmora::testing
