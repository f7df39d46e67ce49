#include "engine/web/LiveConnections.h"

#include <sys/socket.h>
#include <unistd.h>

namespace engine::detail {

LiveConnections::Serving::Serving(LiveConnections& connections, int sock) : connections_(connections), sock_(sock) {
  std::lock_guard lock(connections_.mutex_);
  ++connections_.accepted_;
  if (connections_.stopping_) return;
  connections_.serving_.insert(sock_);
  registered_ = true;
}

LiveConnections::Serving::~Serving() {
  std::lock_guard lock(connections_.mutex_);
  connections_.serving_.erase(sock_);
  ::shutdown(sock_, SHUT_RDWR);
  ::close(sock_);
}

void LiveConnections::ShutdownAll(int how) {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  for (int sock : serving_) ::shutdown(sock, how);
}

std::size_t LiveConnections::Accepted() const {
  std::lock_guard lock(mutex_);
  return accepted_;
}

}  // namespace engine::detail
