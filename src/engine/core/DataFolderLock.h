#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The claim of one running program on a data folder: an advisory lock
// (flock) on a lock file inside it, held for as long as this object lives.
// The kernel releases it when the process ends in any way, so a killed
// program never keeps the next start out. Another program (or another
// object) that tries to take the same folder's lock meanwhile is told that
// the folder is in use.
class DataFolderLock {
 public:
  enum class State {
    Held,       // this object holds the folder
    InUse,      // another holder has it
    Unlockable  // the lock file could not be opened or locked (logged by the caller)
  };

  // The lock file's name inside the data folder.
  static constexpr const char* kFileName = ".velmora.lock";

  // Tries to take the folder without waiting. The folder must exist.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  State GetState() const { return state_; }
  bool Held() const { return state_ == State::Held; }
  // Why the lock could not be taken (Unlockable).
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  State state_ = State::Unlockable;
  std::string error_;
};

}  // namespace engine
