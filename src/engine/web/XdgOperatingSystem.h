#pragma once

#include <string>
#include <vector>

#include "engine/web/IOperatingSystem.h"

namespace engine {

// Opens addresses and files through the desktop's opener (xdg-open),
// started with posix_spawn and the address or path as its single argument:
// no shell ever sees them. The opener's exit is collected in the background;
// OpenUrlAsync waits for it (frame by frame, up to a few seconds), so that an
// opener that fails (no browser) is reported as a failure.
class XdgOperatingSystem : public IOperatingSystem {
 public:
  // `opener`: the program to start, looked up on PATH (tests pass their own).
  explicit XdgOperatingSystem(std::string opener = "xdg-open");

  // How long OpenUrlAsync waits for the opener: one still running then has
  // handed the address to a browser.
  static constexpr double kOpenerWaitSeconds = 5.0;

  bool OpenUrl(const std::string& url) override;
  Task<bool> OpenUrlAsync(const std::string& url) override;
  bool StartFile(const std::filesystem::path& file) override;

 private:
  bool Spawn(const std::string& argument);
  // The opener's process, or -1 when it could not be started.
  int StartOpener(const std::string& argument);

  std::string opener_;
};

}  // namespace engine
