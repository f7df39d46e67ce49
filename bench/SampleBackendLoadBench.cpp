// Load on the velmora-backend program over loopback: 50 concurrent clients
// make 1,000 accounts (code request, registration with the code, sign-in).
// Reports requests per second and the slowest answer, and checks that every
// account is stored afterwards. The second run kills the server with SIGKILL
// half-way and checks, after a restart, that every registration it had
// answered is still there.
//   ./build/bench/SampleBackendLoadBench
#include <benchmark/benchmark.h>
#include <httplib.h>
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
#include "backend/BackendRoutes.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "sample_backend/routes/AccountStore.h"
#include "sample_backend/routes/PasswordHasher.h"
#include "sample_backend/support/BackendProcess.h"
#include "support/TempDir.h"

namespace {

using velmora::testing::BackendProcess;
namespace routes = velmora::routes;
using Clock = std::chrono::steady_clock;
using engine::json::Serialize;

constexpr int kClients = 50;
constexpr int kAccounts = 1000;
// Fewer hash iterations than the server's default, so the run measures the
// server rather than PBKDF2 alone.
const std::vector<std::string> kServerArguments = {"--pbkdf2-iterations", "10000", "--threads", "64"};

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

struct LoadResult {
  std::atomic<int> requests{0};
  std::atomic<int> failures{0};
  std::mutex mutex;
  double slowestMs = 0;
  std::vector<std::string> registered;
};

// One client: its share of the accounts, one after the other. Stops at the
// first failed request when `stopOnFailure` (the server was killed).
void RunClient(int port, int client, CodeTail& codes, LoadResult& result, bool stopOnFailure) {
  httplib::Client http("127.0.0.1", port);
  http.set_keep_alive(true);
  http.set_read_timeout(30, 0);
  auto post = [&](std::string_view path, const std::string& body) {
    auto start = Clock::now();
    auto reply = http.Post(std::string(path), body, "application/json");
    // A kept-alive connection the server closed meanwhile is opened anew, as curl does.
    if (!reply && reply.error() == httplib::Error::Read && !stopOnFailure) {
      reply = http.Post(std::string(path), body, "application/json");
    }
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ++result.requests;
    {
      std::lock_guard lock(result.mutex);
      result.slowestMs = std::max(result.slowestMs, ms);
    }
    bool ok = reply && reply->status == 200;
    if (!ok) {
      ++result.failures;
      // After the kill every request fails; only the steady run names its failures.
      if (!stopOnFailure)
        std::fprintf(stderr, "%s: %s\n", std::string(path).c_str(),
                     reply ? std::to_string(reply->status).c_str() : httplib::to_string(reply.error()).c_str());
    }
    return ok;
  };
  for (int i = client; i < kAccounts; i += kClients) {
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

void BM_RegistrationsAndSignIns(benchmark::State& state) {
  for (auto _ : state) {
    velmora::testing::TempDir dir("velmora-backend-load");
    BackendProcess server(dir / "data", kServerArguments);
    CodeTail codes(dir / "data" / "server.log");
    LoadResult result;
    auto start = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
      clients.emplace_back([&, c] { RunClient(server.Port(), c, codes, result, false); });
    }
    for (auto& client : clients) client.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.counters["requests"] = result.requests.load();
    state.counters["failures"] = result.failures.load();
    state.counters["requests_per_s"] = result.requests.load() / seconds;
    state.counters["slowest_ms"] = result.slowestMs;
    server.Stop(SIGTERM);
    int missing = MissingAccounts(dir / "data", result.registered);
    state.counters["accounts"] = static_cast<double>(result.registered.size());
    state.counters["missing_accounts"] = missing;
    if (missing != 0 || result.registered.size() != kAccounts) {
      state.SkipWithError(("accounts are missing: " + std::to_string(result.registered.size()) + " registered, " +
                           std::to_string(result.failures.load()) + " failures")
                              .c_str());
    }
  }
}
BENCHMARK(BM_RegistrationsAndSignIns)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_KilledMidRunKeepsCommittedAccounts(benchmark::State& state) {
  for (auto _ : state) {
    velmora::testing::TempDir dir("velmora-backend-kill");
    auto server = std::make_unique<BackendProcess>(dir / "data", kServerArguments);
    LoadResult result;
    {
      CodeTail codes(dir / "data" / "server.log");
      std::vector<std::thread> clients;
      for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] { RunClient(server->Port(), c, codes, result, true); });
      }
      while (true) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::lock_guard lock(result.mutex);
        if (result.registered.size() >= kAccounts / 2) break;
      }
      server->Stop(SIGKILL);
      for (auto& client : clients) client.join();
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

// One password hash at the server's default count: what every registration
// and sign-in costs beyond the load runs' lighter count.
void BM_PasswordHashAtTheDefaultCount(benchmark::State& state) {
  velmora::sample_backend::PasswordHasher hasher;
  for (auto _ : state) benchmark::DoNotOptimize(hasher.Hash("password1"));
}
BENCHMARK(BM_PasswordHashAtTheDefaultCount)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
