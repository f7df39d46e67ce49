#include "engine/web/LoopbackListener.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/core/Time.h"
#include "engine/web/LoopbackExchange.h"
#include "engine/web/LoopbackHttpServer.h"
#include "engine/web/Url.h"

namespace engine {

namespace {

constexpr const char* kBindAddress = "127.0.0.1";
// How often the main thread looks for requests that waited too long.
constexpr int kExpiryCheckMilliseconds = 250;

// One request per connection, and only the address reuse that lets a
// stopped listener's port be bound again at once: no SO_REUSEPORT, so a
// port somebody else listens on stays theirs.
void LoopbackSocketOptions(int socket) {
  int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

struct ParsedPrefix {
  bool ok = false;
  std::string error;
  int port = 0;
  std::string path;
};

ParsedPrefix ParsePrefix(const std::string& prefix) {
  ParsedPrefix parsed;
  const std::string scheme = "http://";
  if (prefix.compare(0, scheme.size(), scheme) != 0) {
    parsed.error = "The listener prefix must be an http address: " + prefix;
    return parsed;
  }
  auto rest = std::string_view(prefix).substr(scheme.size());
  auto slash = rest.find('/');
  auto authority = rest.substr(0, slash);
  parsed.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  if (parsed.path.back() != '/') parsed.path.push_back('/');
  auto colon = authority.rfind(':');
  auto host = authority.substr(0, colon);
  if (host != "127.0.0.1" && host != "localhost") {
    parsed.error = "The listener binds 127.0.0.1 only, not " + std::string(host);
    return parsed;
  }
  if (colon != std::string_view::npos) {
    auto portText = authority.substr(colon + 1);
    int port = 0;
    for (char c : portText) {
      if (c < '0' || c > '9' || port > 65535) {
        parsed.error = "Invalid port in listener prefix: " + prefix;
        return parsed;
      }
      port = port * 10 + (c - '0');
    }
    if (portText.empty() || port > 65535) {
      parsed.error = "Invalid port in listener prefix: " + prefix;
      return parsed;
    }
    parsed.port = port;
  } else {
    parsed.port = 80;
  }
  parsed.ok = true;
  return parsed;
}

}  // namespace

// State shared by the listener object, its server thread and the actions
// posted to the main thread; it outlives the listener while any of them runs.
struct LoopbackListener::Shared {
  LoopbackLimits limits;
  std::mutex mutex;
  std::deque<std::shared_ptr<detail::LoopbackExchange>> received;
  // Every request a server thread is handling (it holds the exchange).
  std::vector<detail::LoopbackExchange*> inFlight;
  bool stopping = false;
  // Main thread only.
  std::shared_ptr<TaskCompletionSource<LoopbackWaitResult>> waiter;
  std::shared_ptr<detail::LoopbackHttpServer> server;
  std::thread thread;
  // Requests not answered yet, with the engine time by which they must be.
  struct Unanswered {
    std::weak_ptr<detail::LoopbackExchange> exchange;
    double deadline = 0;
  };
  std::vector<Unanswered> unanswered;
  bool checking = false;

  // Any thread: a request that waited too long leaves the queue (if it is
  // still there) and is answered 503, unless it was answered meanwhile.
  void Expire(const std::shared_ptr<detail::LoopbackExchange>& exchange) {
    {
      std::lock_guard lock(mutex);
      auto it = std::find(received.begin(), received.end(), exchange);
      if (it != received.end()) received.erase(it);
    }
    exchange->Answer(std::string(), 503);
  }

  // Main thread: remembers a new request's deadline and starts checking.
  void Track(const std::shared_ptr<detail::LoopbackExchange>& exchange, std::weak_ptr<Shared> self) {
    unanswered.push_back({exchange, Time::RealtimeSinceStartup() + limits.answerMilliseconds / 1000.0});
    if (checking) return;
    checking = true;
    CheckExpiries(std::move(self)).Forget();
  }

  // Main thread: every little while, expires what is due; ends when every
  // request was answered.
  static Task<void> CheckExpiries(std::weak_ptr<Shared> weak) {
    while (true) {
      try {
        co_await Delay(kExpiryCheckMilliseconds);
      } catch (const OperationCanceledException&) {
        co_return;  // the runtime shuts down
      }
      auto shared = weak.lock();
      if (!shared) co_return;
      const double now = Time::RealtimeSinceStartup();
      std::erase_if(shared->unanswered, [&](const Unanswered& entry) {
        auto exchange = entry.exchange.lock();
        if (!exchange || exchange->IsSettled()) return true;
        if (now < entry.deadline) return false;
        shared->Expire(exchange);
        return true;
      });
      if (shared->unanswered.empty()) {
        shared->checking = false;
        co_return;
      }
    }
  }

  // Main thread: hands the oldest request to the running wait.
  void Deliver() {
    if (!waiter) return;
    std::shared_ptr<detail::LoopbackExchange> exchange;
    {
      std::lock_guard lock(mutex);
      if (received.empty()) return;
      exchange = received.front();
      received.pop_front();
    }
    auto source = std::move(waiter);
    source->TrySetResult(LoopbackWaitResult{LoopbackWaitStatus::Received, std::make_shared<LoopbackRequest>(exchange)});
  }
};

LoopbackListener::LoopbackListener() = default;

LoopbackListener::~LoopbackListener() { Stop(); }

bool LoopbackListener::IsListening() const { return shared_ != nullptr; }

std::string LoopbackListener::Prefix() const {
  return std::string("http://") + kBindAddress + ":" + std::to_string(port_) + path_;
}

bool LoopbackListener::Start(const std::string& prefix, const LoopbackLimits& limits) {
  lastError_.clear();
  if (shared_) {
    lastError_ = "The listener is already running on " + Prefix();
    return false;
  }
  auto parsed = ParsePrefix(prefix);
  if (!parsed.ok) {
    lastError_ = parsed.error;
    return false;
  }
  auto shared = std::make_shared<Shared>();
  shared->limits = limits;
  auto atLeastOne = [](int value) { return static_cast<std::size_t>(std::max(1, value)); };
  auto server = std::make_shared<detail::LoopbackHttpServer>(
      atLeastOne(limits.threads), atLeastOne(limits.waitingConnections),
      std::chrono::milliseconds(atLeastOne(limits.requestMilliseconds)),
      std::chrono::milliseconds(atLeastOne(limits.writeMilliseconds)));
  server->set_socket_options(LoopbackSocketOptions);
  const auto answerLimit = std::chrono::milliseconds(std::max(0, limits.answerMilliseconds));

  const std::string path = parsed.path;
  std::weak_ptr<Shared> weak = shared;
  server->Get(".*", [weak, path, answerLimit](const httplib::Request& request, httplib::Response& response) {
    response.set_header("Cache-Control", "no-store");
    const bool inPrefix = request.path.compare(0, path.size(), path) == 0 || request.path + "/" == path;
    auto state = weak.lock();
    if (!inPrefix || !state) {
      response.status = 404;
      response.set_content("Not Found", "text/plain; charset=utf-8");
      return;
    }
    auto exchange = std::make_shared<detail::LoopbackExchange>();
    exchange->method = request.method;
    exchange->path = request.path;
    auto queryStart = request.target.find('?');
    if (queryStart != std::string::npos) exchange->query = url::ParseQuery(std::string_view(request.target).substr(queryStart + 1));
    {
      std::lock_guard lock(state->mutex);
      if (state->stopping) {
        response.status = 503;
        return;
      }
      state->received.push_back(exchange);
      state->inFlight.push_back(exchange.get());
    }
    MainThreadDispatcher::EnqueueOnMainThread([weak, exchange] {
      auto alive = weak.lock();
      if (!alive) return;
      alive->Track(exchange, weak);
      alive->Deliver();
    });
    if (!exchange->WaitSettled(answerLimit)) {
      // The main thread did not answer in time (it may be held up): the
      // thread is needed for other requests.
      state->Expire(exchange);
    }
    {
      std::lock_guard lock(state->mutex);
      std::erase(state->inFlight, exchange.get());
    }
    state.reset();
    std::lock_guard lock(exchange->mutex);
    response.status = exchange->page ? exchange->status : 200;
    response.set_content(exchange->page.value_or(std::string()), "text/html; charset=utf-8");
  });

  bool bound = false;
  int port = parsed.port;
  errno = 0;
  if (port == 0) {
    port = server->bind_to_any_port(kBindAddress);
    bound = port > 0;
  } else {
    bound = server->bind_to_port(kBindAddress, port);
  }
  if (!bound) {
    int reason = errno;
    lastError_ = "Cannot listen on " + std::string(kBindAddress) + ":" + std::to_string(parsed.port) + ": " +
                 (reason != 0 ? std::strerror(reason) : "the address cannot be bound");
    return false;
  }
  shared->server = server;
  shared->thread = std::thread([server] { server->listen_after_bind(); });
  // Stop only works on a running server: wait the moment it takes to start.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!server->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  shared_ = std::move(shared);
  port_ = port;
  path_ = parsed.path;
  return true;
}

void LoopbackListener::Stop() {
  auto shared = std::move(shared_);
  shared_.reset();
  if (!shared) return;
  {
    std::lock_guard lock(shared->mutex);
    shared->stopping = true;
    shared->received.clear();
    // Nobody answers these now: their threads stop waiting for the main
    // thread.
    for (auto* exchange : shared->inFlight) exchange->Abandon();
  }
  // Closes the listening socket and every connection being served, so the
  // port is free and the server's threads end at once: they are joined
  // here, and nothing of the listener runs after Stop.
  shared->server->StopNow();
  if (shared->thread.joinable()) shared->thread.join();
  shared->server.reset();
  if (auto waiter = std::move(shared->waiter)) waiter->TrySetResult(LoopbackWaitResult{LoopbackWaitStatus::Stopped, {}});
}

namespace {

// Ends a wait when its time is up (or the runtime shuts down); does nothing
// once the wait ended otherwise.
Task<void> ExpireWait(int timeoutMilliseconds, CancellationToken timer, CancellationToken caller,
                      std::weak_ptr<TaskCompletionSource<LoopbackWaitResult>> waiter) {
  LoopbackWaitStatus status = LoopbackWaitStatus::TimedOut;
  try {
    co_await Delay(timeoutMilliseconds, timer);
  } catch (const OperationCanceledException&) {
    status = LoopbackWaitStatus::Stopped;
  }
  auto source = waiter.lock();
  if (!source) co_return;
  if (caller.IsCancellationRequested()) {
    source->TrySetCanceled();
  } else {
    source->TrySetResult(LoopbackWaitResult{status, {}});
  }
}

}  // namespace

Task<LoopbackWaitResult> LoopbackListener::WaitForRequestAsync(int timeoutMilliseconds, CancellationToken token) {
  auto shared = shared_;
  if (!shared) co_return LoopbackWaitResult{LoopbackWaitStatus::NotListening, {}};
  if (shared->waiter) co_return LoopbackWaitResult{LoopbackWaitStatus::Busy, {}};
  token.ThrowIfCancellationRequested();
  auto source = std::make_shared<TaskCompletionSource<LoopbackWaitResult>>();
  auto arrived = source->GetTask();
  shared->waiter = source;
  shared->Deliver();
  if (!arrived.IsCompleted()) {
    auto timer = CancellationTokenSource::CreateLinkedTokenSource({token});
    ExpireWait(timeoutMilliseconds, timer.Token(), token, source).Forget();
    source.reset();
    LoopbackWaitResult result;
    std::exception_ptr failure;
    try {
      result = co_await arrived;
    } catch (...) {
      failure = std::current_exception();
    }
    timer.Cancel();
    // A wait that timed out or was cancelled still sits in the slot.
    if (shared->waiter && shared->waiter->GetTask().StatePtr() == arrived.StatePtr()) shared->waiter.reset();
    if (failure) std::rethrow_exception(failure);
    co_return result;
  }
  co_return co_await arrived;
}

}  // namespace engine
