/*
 * Turns bytes in memory into a finished, owner-only executable on disk and hands back its path.
 * WritePrivate checks the name, makes the folder, writes and syncs the file, and returns the path
 * only once the descriptor is closed. The failures it reports pass through one lambda, which fills
 * the caller's error text if there is one.
 */
#include "telemetry/update/InstallerFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Application.h"

namespace velmora {

namespace {

std::string Reason(std::string_view what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::optional<std::filesystem::path> InstallerFile::WritePrivate(std::span<const std::uint8_t> bytes,
                                                                 std::string_view fileName, std::string* error) {
  auto fail = [&](std::string reason) -> std::optional<std::filesystem::path> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  const std::filesystem::path name(fileName);
  // filename() drops folders, so "a/b" differs from its "b" and is refused; "." and ".." equal
  // their own filename and need their own test.
  if (fileName.empty() || name.filename() != name || name == "." || name == "..") {
    return fail("not a plain file name: " + std::string(fileName));
  }
  std::error_code ec;
  auto parent = engine::Application::TemporaryCachePath();
  std::filesystem::create_directories(parent, ec);
  std::string pattern = (parent / "velmora-update-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> folder(pattern.begin(), pattern.end());
  folder.push_back('\0');
  if (::mkdtemp(folder.data()) == nullptr) return fail(Reason("cannot create a private folder"));
  const std::filesystem::path file = std::filesystem::path(folder.data()) / name;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
  if (fd < 0) return fail(Reason("cannot create " + file.string()));
  std::size_t written = 0;
  // write may take fewer bytes than asked: if 60 of 100 go out, the next call starts at offset 60
  // with 40 left.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Built before close and remove, which can overwrite errno.
      auto reason = Reason("cannot write " + file.string());
      ::close(fd);
      std::filesystem::remove(file, ec);
      return fail(reason);
    }
    written += static_cast<std::size_t>(n);
  }
  const int synced = ::fsync(fd);
  // Runs even when fsync failed, so the descriptor is released on that path too.
  const int closed = ::close(fd);
  if (synced != 0 || closed != 0) {
    auto reason = Reason("cannot finish " + file.string());
    std::filesystem::remove(file, ec);
    return fail(reason);
  }
  return file;
}

}  // namespace velmora
