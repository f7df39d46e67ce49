#include "engine/web/XdgOperatingSystem.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/web/Url.h"

extern char** environ;

namespace engine {

XdgOperatingSystem::XdgOperatingSystem(std::string opener) : opener_(std::move(opener)) {}

bool XdgOperatingSystem::OpenUrl(const std::string& url) {
  if (!url::IsHttpUrl(url)) {
    Debug::LogWarning("Refused to open a link that is not an http or https address: " + url);
    return false;
  }
  return Spawn(url);
}

bool XdgOperatingSystem::StartFile(const std::filesystem::path& file) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(file, ec);
  if (ec || !std::filesystem::is_regular_file(absolute, ec)) {
    Debug::LogWarning("Refused to start " + file.string() + ": it is not an existing file.");
    return false;
  }
  // An absolute path never begins with "-", so the opener cannot take it for
  // an option.
  return Spawn(absolute.string());
}

int XdgOperatingSystem::StartOpener(const std::string& argument) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv = {const_cast<char*>(opener_.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  pid_t pid = 0;
  int error = posix_spawnp(&pid, opener_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Debug::LogError("Cannot start " + opener_ + ": " + std::strerror(error));
    return -1;
  }
  return pid;
}

bool XdgOperatingSystem::Spawn(const std::string& argument) {
  const int pid = StartOpener(argument);
  if (pid < 0) return false;
  std::thread([pid, opener = opener_] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      Debug::LogWarning(opener + " ended with exit code " + std::to_string(WEXITSTATUS(status)));
    }
  }).detach();
  return true;
}

Task<bool> XdgOperatingSystem::OpenUrlAsync(const std::string& url) {
  if (!url::IsHttpUrl(url)) {
    Debug::LogWarning("Refused to open a link that is not an http or https address: " + url);
    co_return false;
  }
  const int pid = StartOpener(url);
  if (pid < 0) co_return false;
  // The opener runs in real time, whatever the engine's clock: its wait is
  // measured like a request's time-out.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kOpenerWaitSeconds);
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) co_return true;
      Debug::LogWarning(opener_ + " could not open " + url + " (exit code " +
                        std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
      co_return false;
    }
    if (done < 0 && errno != EINTR) co_return false;
    if (std::chrono::steady_clock::now() >= deadline) break;
    co_await Yield();
  }
  // Still running: the browser has it. Its exit is collected in the background.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  co_return true;
}

}  // namespace engine
