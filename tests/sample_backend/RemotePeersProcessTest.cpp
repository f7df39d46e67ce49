// The velmora-backend program bound with --host to an address that is not
// loopback, with peers that come from it and peers on loopback: the caps and
// limits that count by address hold for the first and not for the second.
// The test runs in a network namespace of its own (made on a thread of its
// own), whose loopback device also holds 192.0.2.1, so that no address of
// the machine's network is touched; it is skipped where the system does not
// let the test make one.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/AccountBodies.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Json.h"
#include "sample_backend/support/BackendProcess.h"
#include "sample_backend/support/RawHttp.h"
#include "support/TempDir.h"

namespace velmora::testing {
namespace {

constexpr const char* kRemote = "192.0.2.1";

// The calling thread in a new network namespace: loopback up, and 192.0.2.1
// on it as well. False when the system refuses.
bool EnterOwnNetwork() {
  if (unshare(CLONE_NEWNET) != 0) return false;
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool done = true;
  auto up = [&](const char* name) {
    ifreq request{};
    std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
    if (ioctl(fd, SIOCGIFFLAGS, &request) != 0) return false;
    request.ifr_flags |= IFF_UP;
    return ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  };
  done = up("lo");
  ifreq alias{};
  std::strncpy(alias.ifr_name, "lo:1", IFNAMSIZ - 1);
  auto* address = reinterpret_cast<sockaddr_in*>(&alias.ifr_addr);
  address->sin_family = AF_INET;
  inet_pton(AF_INET, kRemote, &address->sin_addr);
  done = done && ioctl(fd, SIOCSIFADDR, &alias) == 0;
  inet_pton(AF_INET, "255.255.255.255", &address->sin_addr);
  done = done && ioctl(fd, SIOCSIFNETMASK, &alias) == 0 && up("lo:1");
  ::close(fd);
  return done;
}

// Runs the test's body on a thread in a network namespace of its own;
// false when none could be made.
bool InOwnNetwork(const std::function<void()>& body) {
  bool entered = false;
  std::thread thread([&] {
    entered = EnterOwnNetwork();
    if (entered) body();
  });
  thread.join();
  return entered;
}

int CodeRequest(int port, const std::string& from, const std::string& email) {
  RawHttp http(port, from, kRemote);
  return http
      .Request("POST", std::string(routes::kRegistrationCodePath), engine::json::Serialize(CodeRequestBody{email, "en"}),
               {{"Content-Type", "application/json"}})
      .status;
}

TEST(RemotePeersProcessTest, CapsCountPeersElsewhereByAddressAndNotPeersOnLoopback) {
  TempDir dir("velmora-remote-peers");
  const bool ran = InOwnNetwork([&] {
    BackendProcess server(dir / "data",
                          {"--pbkdf2-iterations", "1000", "--host", kRemote, "--max-client-connections", "3"});
    const int port = server.Port();
    // Connections: a peer elsewhere holds three; its fourth is closed at
    // once, unanswered. Loopback peers hold more and are answered.
    std::vector<std::unique_ptr<RawHttp>> remote;
    for (int i = 0; i < 3; ++i) remote.push_back(std::make_unique<RawHttp>(port, kRemote, kRemote));
    EXPECT_EQ(remote.front()->Request("GET", "/api/app/ping").status, 200);
    RawHttp fourth(port, kRemote, kRemote);
    EXPECT_EQ(fourth.Request("GET", "/api/app/ping").status, 0);
    std::vector<std::unique_ptr<RawHttp>> local;
    for (int i = 0; i < 8; ++i) local.push_back(std::make_unique<RawHttp>(port, "127.0.0.1", kRemote));
    for (auto& http : local) EXPECT_EQ(http->Request("GET", "/api/app/ping").status, 200);
    remote.clear();
    local.clear();

    // The Host names this server by the address it was given, or a loopback name.
    RawHttp named(port, "127.0.0.1", kRemote);
    ASSERT_TRUE(named.Send("GET /api/app/ping HTTP/1.1\r\nHost: evil.example:" + std::to_string(port) + "\r\n\r\n"));
    EXPECT_EQ(named.Read().status, 400);

    // Code requests: a peer elsewhere may ask for twenty an hour; loopback
    // peers are not one client.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(CodeRequest(port, kRemote, "r" + std::to_string(i) + "@example.org"), 200);
    EXPECT_EQ(CodeRequest(port, kRemote, "last@example.org"), 429);
    for (int i = 0; i < 25; ++i) {
      EXPECT_EQ(CodeRequest(port, "127.0.0.1", "l" + std::to_string(i) + "@example.org"), 200);
    }
  });
  if (!ran) GTEST_SKIP() << "this system lets the test make no network namespace";
}

}  // namespace
}  // namespace velmora::testing
