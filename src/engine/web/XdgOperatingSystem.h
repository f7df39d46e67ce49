#pragma once

#include <string>
#include <vector>

#include "engine/web/IOperatingSystem.h"

namespace engine {

// Opens addresses and files through the desktop's opener (xdg-open),
// started with posix_spawn and the address or path as its single argument:
// no shell ever sees them. The opener's exit is collected in the background.
class XdgOperatingSystem : public IOperatingSystem {
 public:
  // `opener`: the program to start, looked up on PATH (tests pass their own).
  explicit XdgOperatingSystem(std::string opener = "xdg-open");

  bool OpenUrl(const std::string& url) override;
  bool StartFile(const std::filesystem::path& file) override;

 private:
  bool Spawn(const std::string& argument);

  std::string opener_;
};

}  // namespace engine
