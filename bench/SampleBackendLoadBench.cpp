// Load on the velmora-backend program over loopback. Every run reports the
// requests answered per second, the median, 99th percentile and slowest
// answer, and the requests that failed (an error status, a reset or a
// time-out):
// - keep-alive GETs: 50 clients, each on one kept-alive connection, read
//   their profile (a cheap authenticated request) 100 times;
// - registrations and sign-ins: 50 and 200 concurrent clients make 1,000
//   accounts (code request, registration with the code, sign-in), and every
//   account is in the database afterwards;
// - slow clients: 300 connections trickle a request's headers a byte every
//   half second while 10 normal requests are timed, each on a new
//   connection;
// - SIGKILL half-way through the registrations, then a restart: every
//   registration the server had answered is still there.
//   ./build/bench/SampleBackendLoadBench
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/AccountBodies.h"
#include "backend/AccountReplies.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "sample_backend/routes/AccountStore.h"
#include "sample_backend/routes/PasswordHasher.h"
#include "sample_backend/server/BackendServer.h"
#include "sample_backend/support/BackendProcess.h"
#include "support/RawConnection.h"
#include "support/TempDir.h"

namespace {

using velmora::testing::BackendProcess;
namespace routes = velmora::routes;
using Clock = std::chrono::steady_clock;
using engine::json::Serialize;

constexpr int kAccounts = 1000;
// Fewer hash iterations than the server's default, so the runs measure the
// server rather than PBKDF2 alone. Every client of these runs comes from
// 127.0.0.1, so the limits per client are lifted (they are what one address
// may do, and here one address is the whole load).
const std::vector<std::string> kServerArguments = {"--pbkdf2-iterations", "10000", "--no-client-limits"};

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The answers' times and the failures of one run, from any number of threads.
class Latencies {
 public:
  void Add(double ms, bool ok) {
    std::lock_guard lock(mutex_);
    times_.push_back(ms);
    if (!ok) ++failures_;
  }
  int Failures() const { return failures_; }
  // requests, failures, requests_per_s, p50_ms, p99_ms, max_ms.
  void Report(benchmark::State& state, double seconds) {
    std::lock_guard lock(mutex_);
    std::sort(times_.begin(), times_.end());
    auto at = [&](double fraction) {
      if (times_.empty()) return 0.0;
      return times_[std::min(times_.size() - 1, static_cast<std::size_t>(fraction * times_.size()))];
    };
    state.counters["requests"] = static_cast<double>(times_.size());
    state.counters["failures"] = failures_;
    state.counters["requests_per_s"] = static_cast<double>(times_.size()) / seconds;
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = times_.empty() ? 0.0 : times_.back();
  }

 private:
  std::mutex mutex_;
  std::vector<double> times_;
  int failures_ = 0;
};

// Reads the codes from the server's log as it grows.
class CodeTail {
 public:
  explicit CodeTail(std::filesystem::path log) : log_(std::move(log)), thread_([this] { Run(); }) {}
  ~CodeTail() {
    stop_ = true;
    thread_.join();
  }
  // Empty after the time-out.
  std::string WaitFor(const std::string& email) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return codes_.contains(email) || stop_; });
    auto found = codes_.find(email);
    return found == codes_.end() ? std::string() : found->second;
  }

 private:
  void Run() {
    std::size_t read = 0;
    while (!stop_) {
      auto text = engine::files::ReadAllText(log_).value_or("");
      std::size_t end = text.rfind('\n');
      if (end != std::string::npos && end + 1 > read) {
        std::lock_guard lock(mutex_);
        std::size_t at = read;
        while (at < end) {
          auto next = text.find('\n', at);
          auto line = std::string_view(text).substr(at, next - at);
          auto marker = line.find(" code for ");
          auto colon = line.rfind(": ");
          if (marker != std::string_view::npos && colon != std::string_view::npos && colon > marker) {
            codes_[std::string(line.substr(marker + 10, colon - marker - 10))] = std::string(line.substr(colon + 2, 4));
          }
          at = next + 1;
        }
        read = end + 1;
        changed_.notify_all();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::filesystem::path log_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, std::string> codes_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A kept-alive client as the application's transfer library makes one (no
// delayed small writes).
std::unique_ptr<httplib::Client> NewClient(int port, bool keepAlive = true, int timeoutSeconds = 30) {
  auto http = std::make_unique<httplib::Client>("127.0.0.1", port);
  http->set_keep_alive(keepAlive);
  http->set_tcp_nodelay(true);
  http->set_connection_timeout(timeoutSeconds, 0);
  http->set_read_timeout(timeoutSeconds, 0);
  http->set_write_timeout(timeoutSeconds, 0);
  return http;
}

struct Registrations {
  std::mutex mutex;
  std::vector<std::string> registered;
  std::size_t Count() {
    std::lock_guard lock(mutex);
    return registered.size();
  }
};

// One client: its share of the accounts, one after the other. Stops at the
// first failed request when `stopOnFailure` (the server was killed).
void RunClient(int port, int client, int clients, CodeTail& codes, Latencies& latencies, Registrations& result,
               bool stopOnFailure) {
  auto http = NewClient(port);
  auto post = [&](std::string_view path, const std::string& body) {
    auto start = Clock::now();
    auto reply = http->Post(std::string(path), body, "application/json");
    bool ok = reply && reply->status == 200;
    latencies.Add(Milliseconds(Clock::now() - start), ok);
    // After the kill every request fails; only the steady runs name their failures.
    if (!ok && !stopOnFailure) {
      std::fprintf(stderr, "%s: %s\n", std::string(path).c_str(),
                   reply ? std::to_string(reply->status).c_str() : httplib::to_string(reply.error()).c_str());
    }
    return ok;
  };
  for (int i = client; i < kAccounts; i += clients) {
    auto email = "user" + std::to_string(i) + "@load.example";
    if (!post(routes::kRegistrationCodePath, Serialize(velmora::CodeRequestBody{email, "en"})) && stopOnFailure) return;
    auto code = codes.WaitFor(email);
    if (!post(routes::kRegisterWithCodePath,
              Serialize(velmora::RegistrationWithCodeBody{email, "password1", "", code, "", "", ""}))) {
      if (stopOnFailure) return;
      continue;
    }
    {
      std::lock_guard lock(result.mutex);
      result.registered.push_back(email);
    }
    if (!post(routes::kSignInPath, Serialize(velmora::SignInBody{email, "password1", "", "", ""})) && stopOnFailure)
      return;
  }
}

int MissingAccounts(const std::filesystem::path& data, const std::vector<std::string>& emails) {
  velmora::sample_backend::AccountStore store(data / "accounts.sqlite");
  int missing = 0;
  for (const auto& email : emails) {
    if (!store.FindByEmail(email)) ++missing;
  }
  return missing;
}

// Registers one account and signs it in; its access token (empty on failure).
std::string SignedInToken(BackendProcess& server, const std::string& email) {
  auto http = NewClient(server.Port());
  if (!http->Post(std::string(routes::kRegistrationCodePath), Serialize(velmora::CodeRequestBody{email, "en"}),
                  "application/json")) {
    return {};
  }
  std::string code;
  for (int i = 0; i < 500 && code.empty(); ++i) {
    code = server.LastCode(email);
    if (code.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  http->Post(std::string(routes::kRegisterWithCodePath),
             Serialize(velmora::RegistrationWithCodeBody{email, "password1", "", code, "", "", ""}), "application/json");
  auto reply = http->Post(std::string(routes::kSignInPath), Serialize(velmora::SignInBody{email, "password1", "", "", ""}),
                          "application/json");
  if (!reply || reply->status != 200) return {};
  auto session = engine::json::TryDeserialize<velmora::TokenPairResponse>(reply->body);
  return session && session->Tokens ? session->Tokens->AccessToken : std::string();
}

void BM_KeepAliveProfileReads(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  constexpr int kReadsPerClient = 100;
  for (auto _ : state) {
    velmora::testing::TempDir dir("velmora-backend-reads");
    BackendProcess server(dir / "data", kServerArguments);
    auto token = SignedInToken(server, "reader@load.example");
    if (token.empty()) {
      state.SkipWithError("the reader could not sign in");
      return;
    }
    Latencies latencies;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back([&] {
        auto http = NewClient(server.Port());
        const httplib::Headers headers = {{std::string(routes::kAuthorizationHeader), "Bearer " + token}};
        ++ready;
        while (!go) std::this_thread::yield();
        for (int i = 0; i < kReadsPerClient; ++i) {
          auto start = Clock::now();
          auto reply = http->Get(std::string(routes::kProfilePath), headers);
          latencies.Add(Milliseconds(Clock::now() - start), reply && reply->status == 200);
        }
      });
    }
    while (ready < clients) std::this_thread::yield();
    auto start = Clock::now();
    go = true;
    for (auto& thread : threads) thread.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    latencies.Report(state, seconds);
  }
}
BENCHMARK(BM_KeepAliveProfileReads)->Arg(50)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_RegistrationsAndSignIns(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  for (auto _ : state) {
    velmora::testing::TempDir dir("velmora-backend-load");
    BackendProcess server(dir / "data", kServerArguments);
    CodeTail codes(dir / "data" / "server.log");
    Latencies latencies;
    Registrations result;
    auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back([&, c] { RunClient(server.Port(), c, clients, codes, latencies, result, false); });
    }
    for (auto& thread : threads) thread.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    latencies.Report(state, seconds);
    server.Stop(SIGTERM);
    int missing = MissingAccounts(dir / "data", result.registered);
    state.counters["accounts"] = static_cast<double>(result.registered.size());
    state.counters["missing_accounts"] = missing;
    if (missing != 0) state.SkipWithError("answered registrations are missing from the database");
  }
}
BENCHMARK(BM_RegistrationsAndSignIns)->Arg(50)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Many connections that send the start of a request and then one more
// header byte every half second, from one thread, until they are closed or
// the run ends.
class SlowClients {
 public:
  SlowClients(int port, int count) {
    const auto head = "GET /api/app/ping HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n";
    for (int i = 0; i < count; ++i) connections_.push_back(std::make_unique<Connection>(port));
    // Every connection is established (the server may take its time to accept).
    for (auto& connection : connections_) connection->WaitConnected();
    for (auto& connection : connections_) connection->Send(head);
    thread_ = std::thread([this] {
      while (!stop_) {
        for (auto& connection : connections_) connection->Send("x");
        for (int i = 0; i < 5 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  ~SlowClients() {
    stop_ = true;
    thread_.join();
  }
  int Open() const {
    int open = 0;
    for (const auto& connection : connections_) open += connection->StillOpen() ? 1 : 0;
    return open;
  }

 private:
  struct Connection : velmora::testing::RawConnection {
    using RawConnection::RawConnection;
    void WaitConnected() {
      pollfd entry{socket_, POLLOUT, 0};
      if (socket_ >= 0) ::poll(&entry, 1, 10'000);
    }
    void Send(std::string_view bytes) {
      if (socket_ >= 0) ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    bool StillOpen() const {
      if (socket_ < 0) return false;
      char buffer[64];
      auto received = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT | MSG_PEEK);
      return received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
  };
  std::vector<std::unique_ptr<Connection>> connections_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void BM_RequestsWhileSlowClientsHoldConnections(benchmark::State& state) {
  const int slow = static_cast<int>(state.range(0));
  constexpr int kRequests = 10;
  for (auto _ : state) {
    velmora::testing::TempDir dir("velmora-backend-slow");
    BackendProcess server(dir / "data", kServerArguments);
    SlowClients clients(server.Port(), slow);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Latencies latencies;
    auto start = Clock::now();
    for (int i = 0; i < kRequests; ++i) {
      auto http = NewClient(server.Port(), false, 15);
      auto begin = Clock::now();
      auto reply = http->Get(std::string(routes::kAppConfigPath) + "?" + std::string(routes::kConfigLanguageKey) + "=en");
      latencies.Add(Milliseconds(Clock::now() - begin), reply && reply->status == 200);
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    latencies.Report(state, seconds);
    state.counters["slow_connections_open"] = clients.Open();
  }
}
BENCHMARK(BM_RequestsWhileSlowClientsHoldConnections)->Arg(300)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_KilledMidRunKeepsCommittedAccounts(benchmark::State& state) {
  constexpr int kClients = 50;
  for (auto _ : state) {
    velmora::testing::TempDir dir("velmora-backend-kill");
    auto server = std::make_unique<BackendProcess>(dir / "data", kServerArguments);
    Registrations result;
    {
      CodeTail codes(dir / "data" / "server.log");
      Latencies latencies;
      std::vector<std::thread> threads;
      for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&, c] { RunClient(server->Port(), c, kClients, codes, latencies, result, true); });
      }
      while (result.Count() < kAccounts / 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      server->Stop(SIGKILL);
      for (auto& thread : threads) thread.join();
    }
    server = std::make_unique<BackendProcess>(dir / "data", kServerArguments);
    server->Stop(SIGTERM);
    int missing = MissingAccounts(dir / "data", result.registered);
    state.counters["answered_registrations"] = static_cast<double>(result.registered.size());
    state.counters["missing_after_restart"] = missing;
    if (missing != 0) state.SkipWithError("committed accounts were lost");
  }
}
BENCHMARK(BM_KilledMidRunKeepsCommittedAccounts)->Iterations(1)->Unit(benchmark::kSecond);

// One profile read through the server object, without the network: what the
// route itself costs a worker (token check, session and account lookup,
// the reply).
void BM_ProfileReadInProcess(benchmark::State& state) {
  velmora::testing::TempDir dir("velmora-backend-inprocess");
  velmora::sample_backend::BackendOptions options;
  options.dataDir = dir / "data";
  options.pbkdf2Iterations = 1000;
  std::string code;
  velmora::sample_backend::BackendServer server(options, [&](std::string_view line) {
    if (line.size() > 4) code = std::string(line.substr(line.size() - 4));
  });
  auto post = [&](std::string_view path, std::string body) {
    velmora::sample_backend::RouteRequest request{"POST", std::string(path), {}, {}, std::move(body), {}};
    return server.Handle(request);
  };
  const std::string email = "reader@load.example";
  post(routes::kRegistrationCodePath, Serialize(velmora::CodeRequestBody{email, "en"}));
  post(routes::kRegisterWithCodePath, Serialize(velmora::RegistrationWithCodeBody{email, "password1", "", code, "", "", ""}));
  auto reply = post(routes::kSignInPath, Serialize(velmora::SignInBody{email, "password1", "", "", ""}));
  auto token = engine::json::Deserialize<velmora::TokenPairResponse>(reply.body).Tokens.value().AccessToken;
  velmora::sample_backend::RouteRequest read{"GET", std::string(routes::kProfilePath), {}, {}, {}, {}};
  read.headers.emplace(std::string(routes::kAuthorizationHeader), "Bearer " + token);
  for (auto _ : state) {
    auto answer = server.Handle(read);
    if (answer.status != 200) state.SkipWithError("the profile read failed");
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_ProfileReadInProcess)->Unit(benchmark::kMicrosecond);

// One password hash at the server's default count: what every registration
// and sign-in costs beyond the load runs' lighter count.
void BM_PasswordHashAtTheDefaultCount(benchmark::State& state) {
  velmora::sample_backend::PasswordHasher hasher;
  for (auto _ : state) benchmark::DoNotOptimize(hasher.Hash("password1"));
}
BENCHMARK(BM_PasswordHashAtTheDefaultCount)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
