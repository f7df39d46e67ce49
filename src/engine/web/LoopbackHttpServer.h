#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>

#include "engine/web/LiveConnections.h"

namespace engine::detail {

// The HTTP server under LoopbackListener, bounded against other programs on
// the machine that open connections and never finish their request:
// - `threads` connections are served at a time, and at most `waiting`
//   accepted connections wait for a thread; beyond that the server accepts
//   nothing more until a thread is free (further connections wait in the
//   system's listen queue, outside this process);
// - a connection has `requestTime` from the moment a thread takes it to send
//   its whole request (line and headers), however slowly it trickles in,
//   and `writeTime` to take the answer; then it is closed.
// One request per connection. What a handler does with the thread (waiting
// for the main thread's answer) is bounded by the handler. StopNow closes
// the listening socket and ends every connection that waits for its
// request, so the server's threads end at once; an answer being written
// still goes out.
class LoopbackHttpServer : public httplib::Server {
 public:
  LoopbackHttpServer(std::size_t threads, std::size_t waiting, std::chrono::milliseconds requestTime,
                     std::chrono::milliseconds writeTime);

  // Stops listening and ends the connections being served.
  void StopNow();

 private:
  bool process_and_close_socket(socket_t sock) override;

  LiveConnections connections_;
  std::chrono::milliseconds requestTime_;
  std::chrono::milliseconds writeTime_;
};

}  // namespace engine::detail
