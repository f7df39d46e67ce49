// velmora-backend: the sample backend server. Serves every route the
// application uses from one process on this machine; see --help.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sample_backend/server/BackendServer.h"
#include "sample_backend/server/ClientPreferences.h"

namespace {

std::mutex logMutex;

void Log(std::string_view line) {
  std::lock_guard lock(logMutex);
  std::cout << line << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora::sample_backend;
  std::string error;
  // velmora-backend --point-client PREFERENCES URL | --forget-client PREFERENCES
  if (argc == 4 && std::string_view(argv[1]) == "--point-client") {
    if (ClientPreferences::Point(argv[2], argv[3], error)) return 0;
    std::cerr << error << std::endl;
    return 1;
  }
  if (argc == 3 && std::string_view(argv[1]) == "--forget-client") {
    if (ClientPreferences::Forget(argv[2], error)) return 0;
    std::cerr << error << std::endl;
    return 1;
  }
  auto options = BackendOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << error << "\n" << BackendOptions::Usage();
    return 2;
  }
  if (options->help) {
    std::cout << BackendOptions::Usage();
    return 0;
  }
  if (!options->makeStaff.empty()) {
    std::string message;
    try {
      const bool made = BackendServer::MakeStaff(*options, message);
      (made ? std::cout : std::cerr) << message << std::endl;
      return made ? 0 : 1;
    } catch (const std::exception& failure) {
      std::cerr << "velmora-backend: " << failure.what() << std::endl;
      return 1;
    }
  }
  // A file that reaches the system's size limit fails its write (a clear
  // error), rather than ending the process.
  signal(SIGXFSZ, SIG_IGN);
  // Room for the connections the options allow.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  // SIGINT and SIGTERM stop the server cleanly: a thread waits for them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  try {
    BackendServer server(*options, Log);
    int port = server.Bind();
    Log("velmora-backend listening on http://" + options->host + ":" + std::to_string(port) + " (data in " +
        options->dataDir.string() + ")");
    std::thread waiter([&server, signals] {
      int received = 0;
      sigwait(&signals, &received);
      Log("Stopping");
      server.Stop();
    });
    server.Run();
    // Run ends on a signal, or on a failure of the server: the signal sent
    // here then ends the waiter (when it has one already, it stays pending).
    kill(getpid(), SIGTERM);
    waiter.join();
  } catch (const std::exception& failure) {
    std::cerr << "velmora-backend: " << failure.what() << std::endl;
    return 1;
  }
  return 0;
}
