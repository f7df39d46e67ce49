#pragma once

#include <filesystem>
#include <string>

namespace engine {

// What the application asks of the desktop it runs on: opening a web
// address in the user's browser and starting a downloaded file with the
// program the desktop associates with it. The application binds
// XdgOperatingSystem; tests bind a recording stand-in.
class IOperatingSystem {
 public:
  virtual ~IOperatingSystem() = default;

  // Opens an absolute http or https address; anything else is refused and
  // logged. True when the browser was asked to open it.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Starts an existing regular file. True when it was handed to the desktop.
  virtual bool StartFile(const std::filesystem::path& file) = 0;
};

}  // namespace engine
