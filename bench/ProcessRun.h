#pragma once

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// One run of a program for the start-up benchmarks: started with its
// standard output and error on one pipe, each line handed over with the wall
// time since the spawn, waited for, and its peak resident memory read.
struct ProcessRun {
  // Empty when the program started and ended with status 0.
  std::string error;
  double peakRssMiB = 0;

  // `args[0]` is the program's path. `onLine` gets each line of output and
  // the milliseconds from the spawn to it.
  static ProcessRun Run(const std::vector<std::string>& args,
                        const std::function<void(const char* line, double elapsedMs)>& onLine);
};

inline ProcessRun ProcessRun::Run(const std::vector<std::string>& args,
                                  const std::function<void(const char* line, double elapsedMs)>& onLine) {
  ProcessRun run;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    run.error = "no pipe";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (auto& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    run.error = "cannot start " + args[0];
    return run;
  }
  FILE* output = fdopen(pipeEnds[0], "r");
  char line[4096];
  while (output && std::fgets(line, sizeof line, output)) {
    onLine(line, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  if (output) std::fclose(output);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.error = args[0] + " did not end normally";
    return run;
  }
  run.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return run;
}

}  // namespace bench
