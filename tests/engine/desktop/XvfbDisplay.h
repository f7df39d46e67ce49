#pragma once

#include <string>

namespace velmora::testing {

// A display for the desktop tests: a virtual X server (Xvfb, 1280 x 800,
// 24-bit, unless the first caller asks for another screen) started on a free display number for the whole test program and
// stopped at its end, so that tests never open windows on a user's desktop.
// Without Xvfb the session's DISPLAY is used; without either, tests skip and
// say why.
class XvfbDisplay {
 public:
  // Whether a display is there (starting Xvfb the first time it is needed);
  // otherwise false with the reason.
  // `screen` is Xvfb's screen ("WxHxDepth"); only the first call's counts.
  static bool Ensure(std::string& reason, const std::string& screen = "1280x800x24");
};

}  // namespace velmora::testing
