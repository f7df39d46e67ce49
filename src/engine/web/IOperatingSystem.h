#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

// What the desktop's file chooser is asked for: its title, the name of the
// kind of files offered and their patterns ("*.png"), and where it starts.
struct FileChoice {
  std::string title;
  std::string filterName;
  std::vector<std::string> patterns;
  std::filesystem::path startFolder;
};

// What the application asks of the desktop it runs on: opening a web
// address in the user's browser, starting a downloaded file with the
// program the desktop associates with it, and letting the user choose a
// file. The application binds XdgOperatingSystem; tests bind a recording
// stand-in.
class IOperatingSystem {
 public:
  virtual ~IOperatingSystem() = default;

  // Opens an absolute http or https address; anything else is refused and
  // logged. True when the browser was asked to open it.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Starts an existing regular file. True when it was handed to the desktop.
  virtual bool StartFile(const std::filesystem::path& file) = 0;

  // Whether the desktop has a file chooser ChooseFileAsync can open.
  virtual bool HasFileChooser() const { return false; }
  // Lets the user choose one existing file; completes on the main thread
  // with its absolute path, or none when the user cancelled or no chooser
  // could be opened.
  virtual Task<std::optional<std::filesystem::path>> ChooseFileAsync(FileChoice /*choice*/) {
    return FromResult(std::optional<std::filesystem::path>());
  }
};

}  // namespace engine
