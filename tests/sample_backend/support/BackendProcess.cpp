/*
 * Runs the backend executable as a child process for tests, either as a long-lived server or as a
 * single command. The constructor starts the server and polls a port file until a port appears
 * there, the child ends or the deadline passes. The server's output goes to a log file in the data
 * folder, which the log readers load anew on each call. The process id doubles as state: above
 * zero means a child that still has to be reaped, and -1 means there is none.
 */
#include "sample_backend/support/BackendProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/core/Files.h"

extern char** environ;

namespace velmora::testing {

BackendProcess::BackendProcess(std::filesystem::path dataDir, std::vector<std::string> extraArguments, int port,
                               int fileLimit)
    : dataDir_(std::move(dataDir)) {
  std::filesystem::create_directories(dataDir_);
  auto portFile = dataDir_ / "port";
  // A port file left by an earlier run over the same folder would be read below as the new
  // server's port.
  std::filesystem::remove(portFile);
  std::vector<std::string> arguments = {VELMORA_BACKEND_EXECUTABLE, "--port",      std::to_string(port), "--data-dir",
                                        dataDir_.string(),          "--port-file", portFile.string()};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of arguments, so that vector must stay unchanged until the
  // child has started.
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  auto logFile = (dataDir_ / "server.log").string();
  if (fileLimit > 0) {
    // posix_spawn sets no limits: the child sets its own before exec, with
    // calls that are safe between fork and exec.
    const rlimit limit{static_cast<rlim_t>(fileLimit), static_cast<rlim_t>(fileLimit)};
    pid_ = fork();
    if (pid_ == 0) {
      int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (log < 0 || dup2(log, STDOUT_FILENO) < 0 || dup2(log, STDERR_FILENO) < 0) _exit(127);
      // If open returned one of the standard descriptors itself, closing it would close the output
      // just set up.
      if (log > STDERR_FILENO) ::close(log);
      // Set after the log is open, so even a very low limit cannot stop the log from being opened.
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(127);
      execve(argv[0], argv.data(), environ);
      // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied
      // from the parent; the parent learns of the failure through waitpid in the loop below.
      _exit(127);
    }
    if (pid_ < 0) throw std::runtime_error("Cannot start " + arguments[0]);
  } else {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("Cannot start " + arguments[0]);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    // The file can exist before its text is written, so an empty one means waiting on.
    if (auto text = engine::files::ReadAllText(portFile); text && !text->empty()) {
      port_ = std::stoi(*text);
      return;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid has reaped the child, so its id may be reused by the system and must not be
      // signalled again.
      pid_ = -1;
      throw std::runtime_error("velmora-backend ended at start: " + Log());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The destructor does not run when a constructor throws, so the child has to be ended here.
  Stop(SIGKILL);
  throw std::runtime_error("velmora-backend did not start listening: " + Log());
}

BackendProcess::~BackendProcess() {
  if (pid_ > 0) Stop(SIGTERM);
}

int BackendProcess::Stop(int signal) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  // This is the raw status from waitpid, to be read with WIFEXITED and WEXITSTATUS; -1 above means
  // that no process was there to stop.
  return status;
}

int BackendProcess::RunCommand(const std::vector<std::string>& arguments, std::string& output,
                               const std::vector<std::string>& prefix, int waitMilliseconds) {
  std::vector<std::string> all = prefix;
  all.push_back(VELMORA_BACKEND_EXECUTABLE);
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("Cannot make a pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so the first entry of a prefix has to be a path to its
  // program.
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end open, read would never report the end of the output.
  close(pipeFds[1]);
  output.clear();
  char buffer[4096];
  for (pollfd entry{pipeFds[0], POLLIN, 0}; rc == 0;) {
    // A program that keeps running past the wait (a server that started
    // after all) is stopped.
    if (waitMilliseconds >= 0 && poll(&entry, 1, waitMilliseconds) <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    auto count = read(pipeFds[0], buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    output.append(buffer, static_cast<std::size_t>(count));
  }
  close(pipeFds[0]);
  if (rc != 0) throw std::runtime_error("Cannot start " + all[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A run ended by a signal, such as the SIGKILL above, has no exit code and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string BackendProcess::Log() const { return engine::files::ReadAllText(dataDir_ / "server.log").value_or(""); }

std::string BackendProcess::LastCode(const std::string& email) const {
  auto log = Log();
  auto marker = email + ": ";
  auto at = log.rfind(marker);
  if (at == std::string::npos) return {};
  // With marker "x: " and a last match in "x: 1234", this gives "1234".
  return log.substr(at + marker.size(), 4);
}

}  // namespace velmora::testing
