#pragma once

#include <memory>
#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "engine/web/LoopbackRequest.h"

namespace engine {

enum class LoopbackWaitStatus {
  Received,      // a request arrived: see `request`
  TimedOut,      // none arrived within the time-out
  Stopped,       // the listener stopped (or the runtime shut down) during the wait
  NotListening,  // the listener was not started, or failed to start
  Busy,          // another wait of this listener is still running
};

struct LoopbackWaitResult {
  LoopbackWaitStatus status = LoopbackWaitStatus::NotListening;
  std::shared_ptr<LoopbackRequest> request;
};

// How much a LoopbackListener lets the requests it receives take. Other
// programs on the machine can call the listener too: these bound what they
// can hold.
struct LoopbackLimits {
  // Connections served at a time (each may wait for the main thread).
  int threads = 2;
  // Accepted connections waiting for a free thread; further ones are not
  // accepted until one is free.
  int waitingConnections = 8;
  // Real time a connection has, once a thread takes it, to send its whole
  // request, and then to take the answer.
  int requestMilliseconds = 2'000;
  int writeMilliseconds = 2'000;
  // How long a request waits for the main thread's answer (in unscaled
  // engine time, and at most as long in real time): one that nobody answered
  // by then, also one that arrived while no wait ran and no wait took, is
  // answered 503 and never handed to a wait.
  int answerMilliseconds = 10'000;
};

// A small HTTP listener on the loopback interface, for the browser's
// redirect back into the application after a sign-in.
//
//   engine::LoopbackListener listener;
//   if (!listener.Start("http://127.0.0.1:53682/callback/")) Log(listener.LastError());
//   auto waited = co_await listener.WaitForRequestAsync(120'000);
//   if (waited.status == engine::LoopbackWaitStatus::Received) {
//     auto code = waited.request->QueryValue("code");
//     waited.request->Respond(page);
//   }
//   listener.Stop();
//
// - Binds 127.0.0.1 only (a prefix naming "localhost" binds it too; any
//   other host is refused), on the prefix's port (0: any free port, see
//   Port()). A port already in use makes Start fail at once.
// - Requests outside the prefix's path are answered 404 and not handed on.
//   Requests that arrive while nobody waits are kept for the next wait, for
//   as long as LoopbackLimits::answerMilliseconds lets them.
// - The listener's threads read the requests; each one is handed to the
//   main thread (through MainThreadDispatcher) and the browser gets the
//   page the main thread answers with. LoopbackLimits bounds the threads,
//   the connections waiting for them and the time each request holds one.
// - The wait's time-out is in unscaled engine time, so the simulated clock
//   drives it in tests.
// - Stop (and destruction) closes the listening socket at once, so the port
//   can be bound again right away; a running wait ends as Stopped.
//
// Start, Stop and waits run on the main thread.
class LoopbackListener {
 public:
  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // prefix: "http://127.0.0.1:<port>/<path>/". False, with LastError(), when
  // the prefix is unusable, the listener is already running, or the port
  // cannot be bound.
  bool Start(const std::string& prefix, const LoopbackLimits& limits = {});
  void Stop();

  bool IsListening() const;
  int Port() const { return port_; }
  // The prefix with the bound port.
  std::string Prefix() const;
  const std::string& LastError() const { return lastError_; }

  // Waits for the next request, at most `timeoutMilliseconds` of unscaled
  // engine time (-1: until the token or Stop). Cancelling the token cancels
  // the task.
  Task<LoopbackWaitResult> WaitForRequestAsync(int timeoutMilliseconds, CancellationToken token = {});

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  std::string path_;
  int port_ = 0;
  std::string lastError_;
};

}  // namespace engine
