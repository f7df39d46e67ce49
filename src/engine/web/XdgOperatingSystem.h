#pragma once

#include <string>
#include <vector>

#include "engine/web/IOperatingSystem.h"

namespace engine {

// Opens addresses and files through the desktop's opener (xdg-open),
// started with posix_spawn and the address or path as its single argument:
// no shell ever sees them. The opener's exit is collected in the background.
// Files are chosen with the first chooser program found (zenity, else
// kdialog), also started without a shell; it runs on a thread of its own
// and its answer (the path it prints) reaches the main thread through the
// dispatcher. Only an absolute path of an existing regular file counts.
class XdgOperatingSystem : public IOperatingSystem {
 public:
  // `opener`: the program to start, looked up on PATH (tests pass their own).
  // `choosers`: the file choosers to try, in order; a name is looked up on
  // PATH, a path is used as it is. Each is spoken to by its base name's
  // dialect ("zenity" or "kdialog").
  explicit XdgOperatingSystem(std::string opener = "xdg-open",
                              std::vector<std::string> choosers = {"zenity", "kdialog"});

  bool OpenUrl(const std::string& url) override;
  bool StartFile(const std::filesystem::path& file) override;
  bool HasFileChooser() const override { return !FindChooser().empty(); }
  Task<std::optional<std::filesystem::path>> ChooseFileAsync(FileChoice choice) override;

  // The chooser's command line for the choice (program first).
  static std::vector<std::string> ChooserArguments(const std::string& program, const FileChoice& choice);

 private:
  bool Spawn(const std::string& argument);
  // The first chooser that can be started; empty when there is none.
  std::string FindChooser() const;

  std::string opener_;
  std::vector<std::string> choosers_;
};

}  // namespace engine
