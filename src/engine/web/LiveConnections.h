#pragma once

#include <cstddef>
#include <mutex>
#include <set>

namespace engine::detail {

// The connections an httplib server is serving, so that stopping it ends
// them at once: a thread that waits for a slow request, an idle kept-alive
// connection or a client that does not read sees its socket shut down
// instead of waiting out its time. The server's socket handling serves each
// accepted socket inside a Serving, which closes it at the end:
//
//   LiveConnections::Serving serving(connections, sock);
//   if (serving) ... serve ...;  // false: the server stops, just close
//
// A socket is closed under the same lock that stopping takes, so stopping
// never reaches a descriptor number the system gave out again.
class LiveConnections {
 public:
  class Serving {
   public:
    Serving(LiveConnections& connections, int sock);
    // Shuts the socket down and closes it.
    ~Serving();
    Serving(const Serving&) = delete;
    Serving& operator=(const Serving&) = delete;
    // False when the server stops.
    explicit operator bool() const { return registered_; }

   private:
    LiveConnections& connections_;
    int sock_;
    bool registered_ = false;
  };

  // Shuts down every connection served now and later: `how` is SHUT_RDWR
  // to end them outright, SHUT_RD to end what waits for a request (or for
  // the next one) while an answer being written still goes out.
  void ShutdownAll(int how);
  // Connections accepted since the start.
  std::size_t Accepted() const;

 private:
  mutable std::mutex mutex_;
  std::set<int> serving_;
  bool stopping_ = false;
  std::size_t accepted_ = 0;
};

}  // namespace engine::detail
