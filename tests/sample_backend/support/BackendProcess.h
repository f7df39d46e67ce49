#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::testing {

// The velmora-backend program, started on a free loopback port over a data
// folder, its output kept in <data>/server.log. Stopped (SIGTERM) when the
// object goes away.
class BackendProcess {
 public:
  // Starts and waits until the server listens; throws when it does not
  // within 15 s of real time. Few hash iterations keep the tests quick.
  // `port` 0 takes a free one; a restart may ask for the port it had.
  // `fileLimit` above 0: the process may open at most so many files (its
  // RLIMIT_NOFILE, set before it starts).
  explicit BackendProcess(std::filesystem::path dataDir,
                          std::vector<std::string> extraArguments = {"--pbkdf2-iterations", "1000"}, int port = 0,
                          int fileLimit = 0);
  ~BackendProcess();
  BackendProcess(const BackendProcess&) = delete;
  BackendProcess& operator=(const BackendProcess&) = delete;

  int Port() const { return port_; }
  pid_t Pid() const { return pid_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Sends the signal and waits for the process to end; its exit status.
  int Stop(int signal);
  // Everything the server printed so far.
  std::string Log() const;
  // The last code the server printed for an address; empty when none.
  std::string LastCode(const std::string& email) const;
  // Runs velmora-backend once with the arguments (a command such as
  // --make-staff) and waits for it; its exit code, its output in `output`.
  // `prefix` runs it through another program (such as setpriv); with a wait,
  // a run that stays silent that long is killed (its code is then -1).
  static int RunCommand(const std::vector<std::string>& arguments, std::string& output,
                        const std::vector<std::string>& prefix = {}, int waitMilliseconds = -1);

 private:
  std::filesystem::path dataDir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace velmora::testing
