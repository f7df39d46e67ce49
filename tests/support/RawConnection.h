#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace velmora::testing {

// A TCP connection to 127.0.0.1 opened without waiting for the server to
// accept it, for tests of what a listener does with clients that are slow
// or never send their request. Closed when destroyed.
class RawConnection {
 public:
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool IsOpen() const { return socket_ >= 0; }
  void Close();

 protected:
  int socket_ = -1;
};

// A client that sends `request` one byte at a time, a byte every
// `pauseMilliseconds`, over and over, on a thread of its own, until the
// server closes the connection (Closed()) or the client is destroyed.
class TricklingClient : public RawConnection {
 public:
  TricklingClient(int port, std::string request, int pauseMilliseconds = 50);
  ~TricklingClient();

  bool Closed() const { return closed_; }

 private:
  std::atomic<bool> closed_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The number of files this process has open.
int OpenFileCount();

}  // namespace velmora::testing
