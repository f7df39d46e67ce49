/*
 * Takes a non-blocking exclusive flock in the constructor and keeps the descriptor open as the
 * claim, which closing it in the destructor gives up.
 */
#include "engine/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  const auto file = folder / kFileName;
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    error_ = file.string() + ": " + std::strerror(errno);
    return;
  }
  int result;
  do {
    result = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    state_ = State::Held;
    return;
  }
  // errno still comes from the failed flock, so it is read before close can overwrite it.
  if (errno == EWOULDBLOCK) {
    state_ = State::InUse;
  } else {
    error_ = file.string() + ": " + std::strerror(errno);
  }
  ::close(fd_);
  fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
