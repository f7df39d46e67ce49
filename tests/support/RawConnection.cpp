/*
 * Opens loopback TCP sockets without blocking and, in the derived client, feeds a request to one
 * byte by byte from a worker thread. That thread uses the socket the base class owns, so the
 * derived destructor joins it before the base destructor closes the descriptor.
 */
#include "support/RawConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

namespace velmora::testing {

RawConnection::RawConnection(int port) {
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // EINPROGRESS is the normal start of a non-blocking connect, so IsOpen() can be true before the
  // connection is established.
  if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) Close();
}

RawConnection::~RawConnection() { Close(); }

void RawConnection::Close() {
  // The -1 makes a second Close(), such as the destructor's, do nothing.
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

TricklingClient::TricklingClient(int port, std::string request, int pauseMilliseconds) : RawConnection(port) {
  const int socket = socket_;
  thread_ = std::thread([this, socket, request = std::move(request), pauseMilliseconds] {
    std::size_t next = 0;
    while (!stop_ && socket >= 0) {
      pollfd entry{socket, POLLOUT | POLLIN, 0};
      if (::poll(&entry, 1, pauseMilliseconds) > 0) {
        if (entry.revents & (POLLIN | POLLHUP | POLLERR)) {
          // An answer is read and dropped; the end, or a reset, is the
          // server hanging up.
          char buffer[256];
          const auto received = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
          if (received == 0 || (received < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
            closed_ = true;
            return;
          }
        }
        if ((entry.revents & POLLOUT) && ::send(socket, &request[next], 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) {
          // Moves on when the byte was taken, and wraps: "abc" goes out as a, b, c, a. The request
          // needs at least one byte.
          next = (next + 1) % request.size();
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
    }
  });
}

TricklingClient::~TricklingClient() {
  // The thread sees this at its next loop check, after at most one poll and one sleep.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

int OpenFileCount() {
  int count = 0;
  std::error_code error;
  // The count includes the descriptor the iterator itself holds on the folder, so compare two
  // counts.
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    ++count;
  }
  return count;
}

}  // namespace velmora::testing
