#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine::files {

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

bool WriteAll(int fd, std::string_view content) {
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// Syncs the folder that holds `file`; file systems that cannot sync a
// folder (EINVAL) count as synced.
bool SyncFolderOf(const std::filesystem::path& file) {
  auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  int savedErrno = errno;
  ::close(fd);
  errno = savedErrno;
  return ok;
}

}  // namespace

std::optional<std::string> ReadAllText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // One read of the whole size where the size is known; a stream whose size
  // cannot be told (a pipe) is read to its end.
  std::string text;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size));
    in.seekg(0, std::ios::beg);
    in.read(text.data(), size);
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    in.clear();
  } else {
    in.clear();
    in.seekg(0, std::ios::beg);
  }
  text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& file) {
  auto text = ReadAllText(file);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool WriteAtomically(const std::filesystem::path& file, std::string_view content, std::string* error,
                     unsigned mode) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // A name of this write's own beside the file (created exclusively), so
  // that two writers of one file, in this process or another, never write
  // into each other's temporary file or move it into place half-written.
  std::string temp = file.string() + ".XXXXXX" + std::string(kTemporarySuffix);
  int fd = ::mkostemps(temp.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC);
  if (fd < 0) {
    SetError(error, std::strerror(errno));
    return false;
  }
  bool ok = WriteAll(fd, content) && ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && ::fsync(fd) == 0;
  int savedErrno = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    SetError(error, std::strerror(savedErrno));
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is an entry of the folder: until the folder is synced, a
  // power cut can bring back the old file (or none).
  if (!SyncFolderOf(file)) {
    SetError(error, std::string("the folder could not be synced: ") + std::strerror(errno));
    return false;
  }
  return true;
}

bool AppendText(const std::filesystem::path& file, std::string_view text, std::string* error, unsigned mode) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) {
    SetError(error, std::strerror(errno));
    return false;
  }
  bool ok = WriteAll(fd, text);
  int savedErrno = errno;
  ::close(fd);
  if (!ok) SetError(error, std::strerror(savedErrno));
  return ok;
}

}  // namespace engine::files
