/*
 * Provides one X display for the whole test process. The first request looks for Xvfb on the PATH,
 * starts it under a small watching shell and waits until it reports its display number, which then
 * goes into DISPLAY for the windows opened later. Without Xvfb, a display already named in DISPLAY
 * is used. The outcome, good or bad, is kept and given to every later request, and the server is
 * told to stop when the process's static objects are destroyed.
 */
#include "XvfbDisplay.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

extern char** environ;

namespace velmora::testing {

namespace {

// Tries each PATH folder in order and returns the first executable match, or an empty string when
// there is none.
std::string FindXvfb() {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // The last folder has no colon after it, so end becomes the length and start goes one past it,
  // which ends the loop. For "/a:/b" start runs 0, 3, 6 against a length of 5.
  while (start <= folders.size()) {
    auto end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    auto candidate = std::filesystem::path(folders.substr(start, end - start)) / "Xvfb";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

struct Server {
  // The process id of the watching shell, not of Xvfb itself; 0 means there is nothing to stop.
  pid_t pid = 0;
  bool ready = false;
  std::string reason;

  ~Server() {
    // The watching shell stops the server within a moment.
    if (pid > 0) ::kill(pid, SIGTERM);
  }

  void Start(const std::string& screen) {
    auto xvfb = FindXvfb();
    if (xvfb.empty()) {
      // Reached only when Xvfb is not found, so an installed Xvfb is preferred even if DISPLAY is
      // set.
      const char* display = std::getenv("DISPLAY");
      if (display && *display) {
        ready = true;  // the session's own display
      } else {
        reason = "Xvfb is not installed (package xvfb) and DISPLAY is not set";
      }
      return;
    }
    int channel[2];
    if (::pipe(channel) != 0) {
      reason = "no pipe for Xvfb";
      return;
    }
    // Xvfb picks a free display number itself and writes it to fd 3.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], 3);
    // Output and errors are dropped so the server's messages do not mix with the test's; the
    // display number has its own channel on fd 3.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A small shell keeps watch: it stops the server when told to or when
    // the test program is gone (even after a crash).
    std::vector<std::string> args = {
        "/bin/sh", "-c",
        "\"$0\" \"$@\" & x=$!; trap 'kill $x; wait $x; exit 0' TERM; "
        "while kill -0 $PPID 2>/dev/null && kill -0 $x 2>/dev/null; do sleep 0.2; done; kill $x 2>/dev/null; wait $x",
        xvfb, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    // These pointers lead into the strings of args, so args must stay unchanged until the spawn;
    // the null at the end marks where the list stops.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    if (spawned != 0) {
      // After a failed spawn the value of pid is not to be relied on, and the destructor would
      // send a signal to whatever it named.
      pid = 0;
      ::close(channel[0]);
      reason = "Xvfb could not be started";
      return;
    }
    std::string number;
    pollfd wait{channel[0], POLLIN, 0};
    // Reads until the newline that ends the number, as it may arrive in pieces. Each wait lasts at
    // most 20 seconds. The parent's write end is closed by now, so if the shell and the server are
    // both gone, read returns 0 and the loop ends early.
    while (number.find('\n') == std::string::npos && ::poll(&wait, 1, 20000) > 0) {
      char buffer[32];
      auto got = ::read(channel[0], buffer, sizeof buffer);
      if (got <= 0) break;
      number.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
      reason = "Xvfb did not report a display";
      return;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    // Set last, once DISPLAY holds the number with its colon: a reported "99" becomes ":99".
    ready = true;
  }
};

}  // namespace

// Only the first call starts anything, so a different screen in a later call has no effect and a
// failed start is not tried again. The reason is overwritten each time, and is empty on success.
bool XvfbDisplay::Ensure(std::string& reason, const std::string& screen) {
  static Server server;
  static std::once_flag once;
  std::call_once(once, [&screen] { server.Start(screen); });
  reason = server.reason;
  return server.ready;
}

}  // namespace velmora::testing
