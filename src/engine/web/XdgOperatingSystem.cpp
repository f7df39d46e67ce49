/*
 * Opens links and files with the desktop's opener program and asks for a file through an installed
 * chooser program. Programs are started directly, without a shell, so spaces and special
 * characters in an argument reach them unchanged. The chooser runs on a detached thread that waits
 * for its output and hands the answer back to the main thread. The opener is started from the
 * calling thread, and a detached thread collects its exit status.
 */
#include "engine/web/XdgOperatingSystem.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/web/Url.h"

// POSIX leaves this declaration to the program. Both spawn calls pass it on, so children inherit
// variables such as PATH.
extern char** environ;

namespace engine {

namespace {

// Whether the path names a file this process may run.
bool IsExecutable(const std::filesystem::path& file) {
  // The error code overload turns a missing file into false instead of an exception. The file test
  // is needed because access also grants X_OK for folders that may be entered.
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

// The program's path: as given when it holds a slash, else its first match on PATH.
std::filesystem::path Resolve(const std::string& program) {
  if (program.find('/') != std::string::npos) {
    return IsExecutable(program) ? std::filesystem::path(program) : std::filesystem::path();
  }
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!folders.empty()) {
    auto colon = folders.find(':');
    auto folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    // By POSIX an empty PATH entry means the current folder; it is skipped here, so a program is
    // not picked up from there.
    if (folder.empty()) continue;
    auto candidate = std::filesystem::path(folder) / program;
    if (IsExecutable(candidate)) return candidate;
  }
  return {};
}

// Runs the program without a shell and gives what it printed, or none when
// it could not start or ended with another exit code than 0.
std::optional<std::string> RunForOutput(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  // Close-on-exec keeps both ends out of programs that other threads start meanwhile; a stray copy
  // of the write end would keep the read loop below from ending. The copy made as the child's
  // standard output stays open.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  // The pointers refer into arguments, which must outlive the spawn call; posix_spawn does not
  // change the text.
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Does not search PATH, so the first argument must already be a path as Resolve gives it. The
  // error is the return value, not errno.
  int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (error != 0) {
    ::close(pipeEnds[0]);
    return std::nullopt;
  }
  std::string output;
  char buffer[4096];
  // read gives 0 once all write ends are closed, which is why the parent closed its own above. An
  // interrupted read is tried again.
  for (;;) {
    auto count = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (count > 0) output.append(buffer, static_cast<std::size_t>(count));
    else if (count == 0 || errno != EINTR) break;
  }
  ::close(pipeEnds[0]);
  // The wait comes after the reading: a child that fills the pipe would block and not exit if
  // nobody read from it.
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

}  // namespace

XdgOperatingSystem::XdgOperatingSystem(std::string opener, std::vector<std::string> choosers)
    : opener_(std::move(opener)), choosers_(std::move(choosers)) {}

std::string XdgOperatingSystem::FindChooser() const {
  // The order of choosers_ is the order of preference.
  for (const auto& chooser : choosers_) {
    if (auto found = Resolve(chooser); !found.empty()) return found.string();
  }
  return {};
}

std::vector<std::string> XdgOperatingSystem::ChooserArguments(const std::string& program, const FileChoice& choice) {
  std::string patterns;
  for (const auto& pattern : choice.patterns) patterns += (patterns.empty() ? "" : " ") + pattern;
  // The trailing slash marks the start as a folder to open rather than a file to select.
  const auto start = choice.startFolder.empty() ? std::string() : choice.startFolder.string() + "/";
  if (std::filesystem::path(program).filename() == "kdialog") {
    // The start folder is positional for kdialog, so "." fills its place; otherwise the filter
    // would be taken for it.
    std::vector<std::string> arguments = {program, "--title", choice.title, "--getopenfilename",
                                          start.empty() ? std::string(".") : start};
    // With the patterns *.png and *.jpg and the name Images this gives "*.png *.jpg|Images"; the
    // zenity form below is "Images | *.png *.jpg".
    if (!patterns.empty()) arguments.push_back(patterns + "|" + choice.filterName);
    return arguments;
  }
  std::vector<std::string> arguments = {program, "--file-selection", "--title=" + choice.title};
  if (!start.empty()) arguments.push_back("--filename=" + start);
  if (!patterns.empty()) arguments.push_back("--file-filter=" + choice.filterName + " | " + patterns);
  return arguments;
}

// Gives an empty answer when no chooser is installed, the program fails or is cancelled, or its
// output is not the absolute path of an existing file.
Task<std::optional<std::filesystem::path>> XdgOperatingSystem::ChooseFileAsync(FileChoice choice) {
  using Answer = std::optional<std::filesystem::path>;
  const auto program = FindChooser();
  if (program.empty()) {
    Debug::LogWarning("No file chooser (zenity or kdialog) is installed.");
    return FromResult(Answer());
  }
  auto answer = std::make_shared<TaskCompletionSource<Answer>>();
  auto task = answer->GetTask();
  // The arguments are built before the thread starts and moved into it, so the thread uses neither
  // this object nor choice, which may both be gone while the dialog is open.
  std::thread([answer, arguments = ChooserArguments(program, choice)]() mutable {
    Answer chosen;
    if (auto output = RunForOutput(arguments)) {
      while (!output->empty() && (output->back() == '\n' || output->back() == '\r')) output->pop_back();
      std::filesystem::path file(*output);
      std::error_code ec;
      if (file.is_absolute() && std::filesystem::is_regular_file(file, ec)) chosen = file;
    }
    // Completed on the main thread, so that awaiters resume there.
    MainThreadDispatcher::EnqueueOnMainThread([answer, chosen] { answer->TrySetResult(chosen); });
  }).detach();
  return task;
}

bool XdgOperatingSystem::OpenUrl(const std::string& url) {
  if (!url::IsHttpUrl(url)) {
    Debug::LogWarning("Refused to open a link that is not an http or https address: " + url);
    return false;
  }
  // True means that the opener was started, not that the page opened.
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

bool XdgOperatingSystem::Spawn(const std::string& argument) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv = {const_cast<char*>(opener_.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  pid_t pid = 0;
  // Unlike the chooser's start, this one searches PATH for the opener.
  int error = posix_spawnp(&pid, opener_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Debug::LogError("Cannot start " + opener_ + ": " + std::strerror(error));
    return false;
  }
  // Waiting collects the ended child, which would otherwise remain as a zombie. The thread holds
  // its own copy of the opener's name because it may outlive this object.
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

}  // namespace engine
