#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Task.h"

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
  // The same, answered once the desktop has said whether it could open the
  // address (an opener that fails, no browser); by default as OpenUrl.
  virtual Task<bool> OpenUrlAsync(const std::string& url) { co_return OpenUrl(url); }
  // Starts an existing regular file. True when it was handed to the desktop.
  virtual bool StartFile(const std::filesystem::path& file) = 0;
};

}  // namespace engine
