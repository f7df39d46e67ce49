/*
 * Serves HTTP/1.x on top of libmicrohttpd, whose own thread accepts connections, parses requests
 * and calls back here. OnRequestLine makes a Request, OnRequest then passes it through Begin,
 * Receive and Dispatch, and a worker thread of the chosen lane runs the handler while the
 * connection is suspended. Once resumed, the library calls OnRequest again and Answer sends the
 * result. A further thread ends connections that miss their deadlines. Bind starts everything, Run
 * blocks until Stop is called, and the shutdown that follows must drain the workers before the
 * library is stopped.
 */
#include "sample_backend/server/HttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "engine/core/Text.h"
#include "engine/web/Url.h"
#include "sample_backend/server/RequestBodies.h"

namespace velmora::sample_backend {
namespace {

namespace text = engine::text;
// A deadline that no clock value reaches; used while a request is being answered.
constexpr std::int64_t kNever = INT64_MAX;
// How often the deadlines are looked at.
constexpr auto kDeadlineCheck = std::chrono::milliseconds(20);
// The library's memory per connection holds the request line and headers,
// and the answer's headers beside them.
constexpr std::size_t kAnswerHeadRoom = 2 * 1024;

// The default clock. It is monotonic, so a change of the system time neither expires a deadline
// nor extends one.
std::int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The numeric form of an IPv4 or IPv6 address, used as the key for counting a client's
// connections. A null address or another family gives an empty string.
std::string AddressText(const sockaddr* address) {
  char name[INET6_ADDRSTRLEN] = {};
  if (!address) return {};
  if (address->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, name, sizeof name);
  } else if (address->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, name, sizeof name);
  }
  return name;
}

// A CR or LF would end the header line early and let the rest of the value pass as another header,
// so Answer leaves out headers for which this is false.
bool HeaderTextIsSafe(std::string_view value) { return value.find_first_of("\r\n") == std::string_view::npos; }

// What a connection is doing, for its deadline.
enum class Phase {
  // Waiting for a request's line and headers.
  Head,
  // Reading a request's body.
  Body,
  // A worker has the request, or its answer is being written.
  Answering,
  // Kept alive, waiting for the next request.
  Idle,
  // Closed by a deadline or to make room: the library ends it.
  Ended,
};

// One open socket, owned by connections_ from the library's start notice to its close notice. The
// library thread and the deadline thread both use phase, deadline and idleSince, so these are
// touched under connectionsMutex_ once the connection is in the map.
struct Connection {
  MHD_Connection* handle = nullptr;
  int fd = -1;
  std::string address;
  // Loopback clients are exempt from the count per client, both when accepted and when closed.
  bool loopback = false;
  Phase phase = Phase::Head;
  std::int64_t deadline = kNever;
  // Set on entering Idle; CloseLongestIdle picks the smallest value.
  std::int64_t idleSince = 0;
};

// One request from its request line to its answer.
struct Request {
  MHD_Connection* handle = nullptr;
  // Not owned; null when the library gave no socket context, in which case no deadline is kept for
  // the request.
  Connection* connection = nullptr;
  // As sent: path and query.
  std::string target;
  // Set by the first OnRequest call, which brings only the headers; later calls bring body pieces
  // and then the end.
  bool begun = false;
  bool head = false;
  // Set by the worker before it resumes the connection, so that the next OnRequest call sends the
  // answer instead of queueing the request a second time.
  bool answered = false;
  // A refusal found while the body came; answered once it has come.
  int refusal = 0;
  std::string refusalText;
  RouteRequest route;
  std::string body;
  // Body bytes held beyond the request's own share.
  std::size_t shared = 0;
  // Index into both lanes_ and limits_.lanes; Begin clamps it to the last lane.
  std::size_t lane = 0;
  RouteResponse answer;
  // Adds "Connection: close" to the answer; set for refusals and during shutdown.
  bool close = false;
};

}  // namespace

// Holds the state shared by the library's thread, the lane workers and the deadline thread.
// connectionsMutex_ guards the connections and the counts per client, jobsMutex_ the lane queues
// and stopping_. A Request passes from the library thread to one worker and back, and needs no
// lock of its own because the connection is suspended in between.
class HttpServer::Impl {
 public:
  Impl(HttpServerLimits limits, Handler handler, LaneChooser lanes, OperatorLog log, MillisecondsClock clock)
      : limits_(std::move(limits)),
        handler_(std::move(handler)),
        chooseLane_(std::move(lanes)),
        log_(std::move(log)),
        clock_(clock ? std::move(clock) : MillisecondsClock(SteadyMilliseconds)) {
    // At least one lane must exist: Begin clamps to lanes_.size() - 1, which would wrap around for
    // an empty list.
    if (limits_.lanes.empty()) limits_.lanes.push_back({});
    // Lanes are held by pointer because a condition variable can be neither moved nor copied,
    // which a growing vector would need.
    for (std::size_t i = 0; i < limits_.lanes.size(); ++i) lanes_.push_back(std::make_unique<Lane>());
  }

  // Stop releases a Run that still waits; Shutdown does nothing if Bind never succeeded or Run has
  // already shut down.
  ~Impl() {
    Stop();
    Shutdown();
  }

  // Tries the resolved addresses in order and keeps the first on which the library starts. Throws
  // when the host does not resolve or no address works, with the reason of the last attempt.
  // Returns the port actually bound, which differs from the argument when that is 0.
  int Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const auto service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
      throw std::runtime_error("Cannot bind " + host + ":" + service + ": the address is not known");
    }
    std::string failure = "no address";
    for (auto* address = found; address && !daemon_; address = address->ai_next) {
      daemon_ = Start(address->ai_addr);
      // Start clears errno first, so a value other than zero here comes from this attempt.
      if (!daemon_) failure = errno ? std::strerror(errno) : "the HTTP library refused the address";
    }
    freeaddrinfo(found);
    if (!daemon_) throw std::runtime_error("Cannot bind " + host + ":" + service + ": " + failure);
    // Asked of the library because port 0 lets the system choose; HostIsServed compares against
    // this number.
    port_ = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT)->port;
    hostNames_ = {"127.0.0.1", "localhost", "[::1]"};
    for (auto name : limits_.hostNames) {
      name = text::ToLower(name);
      // A Host header carries an IPv6 address in brackets, so a configured "::1" is stored as
      // "[::1]", while a name without a colon stays as it is.
      hostNames_.push_back(name.find(':') != std::string::npos && !name.starts_with('[') ? "[" + name + "]" : name);
    }
    StartWorkers();
    timer_ = std::thread([this] { WatchDeadlines(); });
    return port_;
  }

  // Blocks the caller until Stop, then shuts down on the caller's thread. A Stop that came before
  // Run is not lost, since the wait checks the flag first.
  void Run() {
    {
      std::unique_lock lock(stopMutex_);
      stopChanged_.wait(lock, [&] { return stopRequested_; });
    }
    Shutdown();
  }

  // Only sets the flag and wakes Run; the joining of threads happens in Shutdown. Calling it again
  // changes nothing.
  void Stop() {
    std::lock_guard lock(stopMutex_);
    stopRequested_ = true;
    stopChanged_.notify_all();
  }

 private:
  // A queue with its own workers, so that slow requests in one lane do not occupy the threads of
  // another. jobs is guarded by jobsMutex_ and does not own the requests; OnCompleted deletes
  // them.
  struct Lane {
    std::vector<std::thread> threads;
    std::deque<Request*> jobs;
    std::condition_variable changed;
  };

  // Starts the library on one address, or returns null. Suspend and resume must be allowed in the
  // flags, because Dispatch parks connections while workers answer.
  MHD_Daemon* Start(const sockaddr* address) {
    errno = 0;
    unsigned int flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG | MHD_USE_TURBO;
    if (address->sa_family == AF_INET6) flags |= MHD_USE_IPv6;
    // The library's inactivity time-out closes a connection that sends
    // nothing for the idle time; the deadlines below bound the rest.
    const auto idleSeconds = static_cast<unsigned int>(std::max(1, (limits_.idleMilliseconds + 999) / 1000));
    // The port argument is 0 because the socket address option carries the port.
    return MHD_start_daemon(
        flags, 0, &Impl::AcceptPolicy, this, &Impl::OnRequest, this, MHD_OPTION_EXTERNAL_LOGGER, &Impl::OnLibraryLog,
        this, MHD_OPTION_SOCK_ADDR, address,
        MHD_OPTION_LISTENING_ADDRESS_REUSE, 1u, MHD_OPTION_LISTEN_BACKLOG_SIZE,
        static_cast<unsigned int>(std::max(1, limits_.backlog)), MHD_OPTION_CONNECTION_LIMIT,
        static_cast<unsigned int>(std::max(1, limits_.maxConnections)), MHD_OPTION_CONNECTION_TIMEOUT, idleSeconds,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<std::size_t>(limits_.maxHeaderBytes + kAnswerHeadRoom),
        MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_NOTIFY_CONNECTION, &Impl::OnConnection, this,
        MHD_OPTION_NOTIFY_COMPLETED, &Impl::OnCompleted, this, MHD_OPTION_URI_LOG_CALLBACK, &Impl::OnRequestLine,
        this, MHD_OPTION_END);
  }

  // The order matters: workers go first, since they resume the suspended connections and the
  // library must not be stopped while any is suspended; then the deadline thread, which uses
  // sockets the library owns; the library last. The mutex keeps Run and the destructor from doing
  // this at the same time, and the null daemon_ turns a second call into a no-op.
  void Shutdown() {
    std::lock_guard shutdownLock(shutdownMutex_);
    if (!daemon_) return;
    {
      std::lock_guard lock(jobsMutex_);
      // Set under jobsMutex_, so Dispatch either queued its job before this, and a worker drains
      // it, or sees the flag and refuses.
      stopping_ = true;
      for (auto& lane : lanes_) lane->changed.notify_all();
    }
    for (auto& lane : lanes_) {
      for (auto& thread : lane->threads) thread.join();
      lane->threads.clear();
    }
    {
      std::lock_guard lock(timerMutex_);
      timerStopping_ = true;
      timerChanged_.notify_all();
    }
    if (timer_.joinable()) timer_.join();
    // Every suspended connection has been resumed with its answer.
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
  }

  // ---- The library's callbacks (its thread) ----

  static MHD_Result AcceptPolicy(void* self, const sockaddr* address, socklen_t) {
    // Runs before the connection is counted in OnConnection. With a limit of 4, a client holding 4
    // is turned away and one holding 3 is let in.
    auto& impl = *static_cast<Impl*>(self);
    if (HttpServer::IsLoopback(address)) return MHD_YES;
    std::lock_guard lock(impl.connectionsMutex_);
    auto held = impl.clients_.find(AddressText(address));
    return held != impl.clients_.end() && held->second >= impl.limits_.maxClientConnections ? MHD_NO : MHD_YES;
  }

  // Keeps connections_ and clients_ in step with the library's open sockets: the start notice adds
  // the connection and counts its client, the close notice undoes both.
  static void OnConnection(void* self, MHD_Connection* handle, void** context, MHD_ConnectionNotificationCode code) {
    auto& impl = *static_cast<Impl*>(self);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      auto connection = std::make_unique<Connection>();
      connection->handle = handle;
      if (auto* info = MHD_get_connection_info(handle, MHD_CONNECTION_INFO_CONNECTION_FD)) {
        connection->fd = info->connect_fd;
      }
      const auto* info = MHD_get_connection_info(handle, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
      const sockaddr* address = info ? info->client_addr : nullptr;
      connection->address = AddressText(address);
      connection->loopback = address && HttpServer::IsLoopback(address);
      // The header time starts at the opening, so a client that connects and sends nothing is
      // bounded too.
      connection->deadline = impl.clock_() + impl.limits_.headerMilliseconds;
      *context = connection.get();
      std::lock_guard lock(impl.connectionsMutex_);
      if (!connection->loopback) ++impl.clients_[connection->address];
      impl.connections_.emplace(connection.get(), std::move(connection));
      // The new connection has been added by now, so reaching the limit means it took the last
      // slot. An idle one is ended to free a slot for the next client; the new one is in the Head
      // phase and cannot be picked.
      if (impl.connections_.size() >= static_cast<std::size_t>(impl.limits_.maxConnections)) impl.CloseLongestIdle();
      return;
    }
    auto* connection = static_cast<Connection*>(*context);
    if (!connection) return;
    std::lock_guard lock(impl.connectionsMutex_);
    if (!connection->loopback) {
      // The entry goes when the count reaches zero, so the map holds only clients that are
      // connected now.
      if (auto held = impl.clients_.find(connection->address); held != impl.clients_.end() && --held->second <= 0) {
        impl.clients_.erase(held);
      }
    }
    impl.connections_.erase(connection);
    *context = nullptr;
  }

  // The returned Request becomes the context of the later OnRequest calls, and the library hands
  // it to OnCompleted, which deletes it.
  static void* OnRequestLine(void* self, const char* target, MHD_Connection* handle) {
    auto& impl = *static_cast<Impl*>(self);
    auto request = std::make_unique<Request>();
    request->target = target ? target : "";
    request->handle = handle;
    if (auto* info = MHD_get_connection_info(handle, MHD_CONNECTION_INFO_SOCKET_CONTEXT)) {
      request->connection = static_cast<Connection*>(info->socket_context);
    }
    if (request->connection) {
      // The request has begun: its headers get the header time from here
      // (on a new connection: from its opening).
      std::lock_guard lock(impl.connectionsMutex_);
      auto& connection = *request->connection;
      if (connection.phase == Phase::Head || connection.phase == Phase::Idle) {
        // The earlier of the two times counts. A new connection keeps the deadline set at its
        // opening. With 5000 ms idle and 10000 ms header time, a connection idle since 0 has the
        // deadline 15000; a request that begins at 4900 lowers it to 14900.
        connection.deadline = std::min(connection.deadline, impl.clock_() + impl.limits_.headerMilliseconds);
        connection.phase = Phase::Head;
      }
    }
    return request.release();
  }

  // The end of every Request, whether it was answered or cut off: returns its shared bytes and,
  // unless a deadline ended the connection, marks the connection idle.
  static void OnCompleted(void* self, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    auto& impl = *static_cast<Impl*>(self);
    auto* request = static_cast<Request*>(*context);
    if (!request) return;
    *context = nullptr;
    impl.ReleaseShared(*request);
    if (request->connection) {
      std::lock_guard lock(impl.connectionsMutex_);
      auto& connection = *request->connection;
      if (connection.phase != Phase::Ended) {
        // Kept alive: silence ends it after the idle time (the library's
        // time-out); a next request that begins within it still has the
        // whole header time.
        const auto now = impl.clock_();
        connection.phase = Phase::Idle;
        connection.idleSince = now;
        connection.deadline = now + impl.limits_.idleMilliseconds + impl.limits_.headerMilliseconds;
      }
    }
    delete request;
  }

  static void OnLibraryLog(void* self, const char* format, va_list arguments) {
    auto& impl = *static_cast<Impl*>(self);
    // Longer messages are cut to 511 characters by vsnprintf, which still ends them with a zero.
    char line[512];
    std::vsnprintf(line, sizeof line, format, arguments);
    std::string_view message = line;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.remove_suffix(1);
    if (impl.log_) impl.log_("HTTP: " + std::string(message));
  }

  // The library calls this several times for one request: first with the headers, then once or
  // more for each stretch of body, then with no bytes at the end of the body, and once more after
  // a worker resumed the connection.
  static MHD_Result OnRequest(void* self, MHD_Connection* handle, const char*, const char* method, const char* version,
                              const char* upload, std::size_t* uploadSize, void** context) {
    auto& impl = *static_cast<Impl*>(self);
    auto* request = static_cast<Request*>(*context);
    if (!request) {
      // Every request passes the request-line callback first; this one did not.
      return MHD_NO;
    }
    // Returning without a queued answer tells the library to go on and read the body.
    if (!request->begun) return impl.Begin(handle, *request, method, version);
    if (*uploadSize > 0) {
      impl.Receive(*request, std::string_view(upload, *uploadSize));
      *uploadSize = 0;
      return MHD_YES;
    }
    if (request->answered) return impl.Answer(handle, *request);
    return impl.Dispatch(handle, *request);
  }

  // ---- Requests ----

  void SetPhase(Request& request, Phase phase, std::int64_t deadline) {
    if (!request.connection) return;
    std::lock_guard lock(connectionsMutex_);
    // Ended is final: moving on from it would let a connection whose socket is already shut down
    // look alive again.
    if (request.connection->phase == Phase::Ended) return;
    request.connection->phase = phase;
    request.connection->deadline = deadline;
  }

  bool Ended(const Request& request) {
    if (!request.connection) return false;
    std::lock_guard lock(connectionsMutex_);
    return request.connection->phase == Phase::Ended;
  }

  // Answers at once on the library's thread, without a worker, and closes the connection
  // afterwards, so leftover body bytes are not read as another request.
  MHD_Result Refuse(MHD_Connection* handle, Request& request, int status, std::string_view message) {
    request.answer = RouteResponse::Error(status, message);
    request.close = true;
    return Answer(handle, request);
  }

  // Compares the host without regard to case. On port 8080 "localhost:8080" matches and a bare
  // "localhost" does not; the port may be left out only on port 80.
  bool HostIsServed(std::string_view host) const {
    const auto name = text::ToLower(text::Trim(host));
    const auto withPort = ":" + std::to_string(port_);
    for (const auto& served : hostNames_) {
      if (name == served + withPort || (port_ == 80 && name == served)) return true;
    }
    return false;
  }

  // Checks the headers before any body is read, fills the route and picks the lane. Any refusal
  // here is sent immediately.
  MHD_Result Begin(MHD_Connection* handle, Request& request, const char* method, const char* version) {
    request.begun = true;
    SetPhase(request, Phase::Body, clock_() + limits_.bodyMilliseconds);
    auto& route = request.route;
    request.head = std::string_view(method) == "HEAD";
    // HEAD is routed as GET; the library itself leaves the body out of the answer to a HEAD
    // request.
    route.method = request.head ? "GET" : method;

    // Collects the headers in one pass. The lengths are kept apart because the map joins repeated
    // headers, which would hide whether two lengths agree.
    struct Headers {
      engine::HttpHeaders all;
      int count = 0;
      std::vector<std::string> lengths;
    } headers;
    MHD_get_connection_values(
        handle, MHD_HEADER_KIND,
        [](void* target, MHD_ValueKind, const char* name, const char* value) -> MHD_Result {
          auto& into = *static_cast<Headers*>(target);
          ++into.count;
          const std::string field = value ? value : "";
          if (engine::HeaderNamesEqual(name, "Content-Length")) into.lengths.push_back(field);
          auto [found, added] = into.all.emplace(name, field);
          // Repeated headers become one comma-separated value, so "a" and "b" read as "a, b".
          if (!added) found->second += ", " + field;
          return MHD_YES;
        },
        &headers);
    route.headers = std::move(headers.all);
    if (headers.count > limits_.maxHeaders) return Refuse(handle, request, 431, "Too many headers");

    // An absolute-form target names its host in place of the Host header.
    std::string_view target = request.target;
    std::string host = route.Header("Host");
    bool hasHost = route.headers.contains("Host");
    for (std::string_view scheme : {"http://", "https://"}) {
      if (text::StartsWith(target, scheme, text::StringComparison::OrdinalIgnoreCase)) {
        auto rest = target.substr(scheme.size());
        auto end = rest.find_first_of("/?");
        host = std::string(rest.substr(0, end));
        hasHost = true;
        target = end == std::string_view::npos ? std::string_view("/") : rest.substr(end);
      }
    }
    if (!hasHost || !HostIsServed(host)) return Refuse(handle, request, 400, "The request is not for this server");

    const bool http10 = std::string_view(version) == MHD_HTTP_VERSION_1_0;
    const bool chunked = route.headers.contains("Transfer-Encoding");
    if (chunked && http10) return Refuse(handle, request, 400, "An HTTP/1.0 request cannot be sent in chunks");
    if (chunked && !headers.lengths.empty()) return Refuse(handle, request, 400, "A body with both a length and chunks");
    if (chunked) {
      // Chunks must be the last coding, or the body's end cannot be told;
      // no other coding is served.
      auto codings = text::Split(route.Header("Transfer-Encoding"), ',', text::SplitTrim | text::SplitRemoveEmpty);
      // "chunked, gzip" is refused here with 400, while "gzip, chunked" passes this check and gets
      // the 501 below.
      if (codings.empty() || !text::EqualsIgnoreCase(codings.back(), "chunked")) {
        return Refuse(handle, request, 400, "The body does not end in chunks");
      }
      if (codings.size() > 1) return Refuse(handle, request, 501, "Only the chunked transfer coding is served");
    }
    for (const auto& length : headers.lengths) {
      // Compared as text, so "5" and "05" count as different; equal repeats are accepted.
      if (length != headers.lengths.front()) return Refuse(handle, request, 400, "Two different body lengths");
    }
    if (!headers.lengths.empty()) {
      const auto& digits = headers.lengths.front();
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
        return Refuse(handle, request, 400, "The body length is not a number");
      }
      // The digit count is tested first: 18 digits always fit in 64 bits, so stoull cannot
      // overflow.
      if (digits.size() > 18 || std::stoull(digits) > limits_.maxBodyBytes) {
        return Refuse(handle, request, 413, "The body is too large");
      }
    }
    const auto encoding = text::ToLower(text::Trim(route.Header("Content-Encoding")));
    if (!encoding.empty() && encoding != "identity" && encoding != "gzip" && encoding != "x-gzip") {
      return Refuse(handle, request, 415, "Only gzip bodies are unpacked");
    }

    auto question = target.find('?');
    // The query is cut off before unescaping, so an escaped question mark in the path does not
    // start a query.
    route.path = engine::url::Unescape(target.substr(0, question), false);
    if (question != std::string_view::npos) route.query = engine::url::ParseQuery(target.substr(question + 1));
    // Left unset for loopback clients.
    if (request.connection && !request.connection->loopback) route.clientAddress = request.connection->address;
    // An index beyond the end falls to the last lane: with 3 lanes, a choice of 7 becomes 2.
    request.lane = std::min(chooseLane_ ? chooseLane_(route) : 0, lanes_.size() - 1);
    return MHD_YES;
  }

  // A piece of the body as it came: kept within the limits, dropped once
  // the request is refused (the refusal is the answer once the body ends).
  void Receive(Request& request, std::string_view bytes) {
    if (request.refusal) return;
    // Checked for each piece, because a chunked body announces no length that Begin could test.
    const auto size = request.body.size() + bytes.size();
    if (size > limits_.maxBodyBytes) {
      request.refusal = 413;
      request.refusalText = "The body is too large";
    } else if (!Reserve(request, size)) {
      request.refusal = 503;
      request.refusalText = "The server holds too many request bytes; try again";
    }
    if (request.refusal) {
      // Swapping with an empty string frees the memory, where clear would keep the capacity.
      std::string().swap(request.body);
      ReleaseShared(request);
      return;
    }
    request.body.append(bytes);
  }

  // Takes what the body needs beyond the request's own share from the
  // bytes all requests share; false when they are used up.
  bool Reserve(Request& request, std::size_t size) {
    // Only the growth since the last call is taken. If the own share were 100 bytes and 20 shared
    // bytes were already held, a body of 150 would need 50 beyond its share and take 30 more.
    const auto beyond = size > HttpServerLimits::kOwnBodyBytes ? size - HttpServerLimits::kOwnBodyBytes : 0;
    if (beyond <= request.shared) return true;
    const auto more = beyond - request.shared;
    auto held = shared_.load();
    // Other threads may change the total between the load and the exchange; a failed exchange
    // reloads held, and the limit is tested again with the new value.
    do {
      if (held + more > limits_.maxBufferedBytes) return false;
    } while (!shared_.compare_exchange_weak(held, held + more));
    request.shared = beyond;
    return true;
  }

  // May be called again without harm, because the request's share is zero after the first call.
  // Both Receive and OnCompleted rely on this.
  void ReleaseShared(Request& request) {
    shared_ -= request.shared;
    request.shared = 0;
  }

  // The whole request has come: a worker of its lane answers it while the
  // connection is suspended.
  MHD_Result Dispatch(MHD_Connection* handle, Request& request) {
    if (request.refusal) return Refuse(handle, request, request.refusal, request.refusalText);
    // The deadline thread has already shut the socket, so no worker is spent on it; MHD_NO makes
    // the library close the connection.
    if (Ended(request)) return MHD_NO;
    SetPhase(request, Phase::Answering, kNever);
    {
      std::lock_guard lock(jobsMutex_);
      auto& lane = *lanes_[request.lane];
      if (!stopping_ && static_cast<int>(lane.jobs.size()) < limits_.lanes[request.lane].maxWaiting) {
        // Suspended before the job is visible to a worker; otherwise a fast worker could resume
        // the connection before it was suspended. Holding jobsMutex_ across both steps ensures
        // this order.
        MHD_suspend_connection(handle);
        lane.jobs.push_back(&request);
        lane.changed.notify_one();
        return MHD_YES;
      }
    }
    return Refuse(handle, request, 503, "The server is busy; try again");
  }

  // Sends request.answer on the library's thread, for refusals and worker answers alike. No
  // deadline applies while it is written.
  MHD_Result Answer(MHD_Connection* handle, Request& request) {
    SetPhase(request, Phase::Answering, kNever);
    auto& answer = request.answer;
    // Moved to the heap because the library reads the buffer after this method returns; the
    // response owns it and frees it through the callback.
    auto* body = new std::string(std::move(answer.body));
    auto* response = MHD_create_response_from_buffer_with_free_callback_cls(
        body->size(), body->data(), [](void* owned) { delete static_cast<std::string*>(owned); }, body);
    // Without a response the callback never runs, so the body is freed here.
    if (!response) {
      delete body;
      return MHD_NO;
    }
    const bool bodiless = answer.status == 204 || answer.status == 304 || answer.status < 200;
    if (!bodiless && HeaderTextIsSafe(answer.contentType)) {
      MHD_add_response_header(response, "Content-Type", answer.contentType.c_str());
    }
    for (const auto& [name, value] : answer.headers) {
      if (HeaderTextIsSafe(name) && HeaderTextIsSafe(value)) MHD_add_response_header(response, name.c_str(), value.c_str());
    }
    if (request.close) MHD_add_response_header(response, "Connection", "close");
    const auto queued = MHD_queue_response(handle, static_cast<unsigned int>(answer.status), response);
    // Gives up only this method's reference; a queued response stays alive until the library has
    // sent it.
    MHD_destroy_response(response);
    return queued;
  }

  // ---- Workers ----

  void StartWorkers() {
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
      // At least one thread runs per lane, or its queued requests would stay suspended.
      for (int i = 0; i < std::max(1, limits_.lanes[lane].threads); ++i) {
        lanes_[lane]->threads.emplace_back([this, lane] { Work(lane); });
      }
    }
  }

  void Work(std::size_t index) {
    auto& lane = *lanes_[index];
    while (true) {
      Request* request = nullptr;
      bool stopping = false;
      {
        std::unique_lock lock(jobsMutex_);
        lane.changed.wait(lock, [&] { return stopping_ || !lane.jobs.empty(); });
        // The wait also ends for stopping_, but a worker leaves only once its queue is empty, so
        // each queued connection is resumed before Shutdown joins the threads.
        if (lane.jobs.empty()) return;
        request = lane.jobs.front();
        lane.jobs.pop_front();
        stopping = stopping_;
      }
      if (stopping) {
        request->answer = RouteResponse::Error(503, "The server is stopping");
        request->close = true;
      } else {
        Serve(*request);
      }
      request->answered = true;
      // The worker must not touch the request after this call: the library thread may answer and
      // delete it at once.
      MHD_resume_connection(request->handle);
    }
  }

  // The request's body unpacked and read as its content type says, then the
  // route's answer.
  void Serve(Request& job) {
    auto& request = job.route;
    auto refuse = [&](int status, std::string_view message) {
      job.answer = RouteResponse::Error(status, message);
      job.close = true;
    };
    auto encoding = text::ToLower(text::Trim(request.Header("Content-Encoding")));
    if (encoding == "gzip" || encoding == "x-gzip") {
      std::string unpacked;
      // The limit applies to the unpacked size as well, so a small gzip body that expands beyond
      // maxBodyBytes gets 413.
      auto result = bodies::InflateGzip(job.body, limits_.maxBodyBytes, unpacked);
      if (result != bodies::DecodeResult::Done) {
        return refuse(result == bodies::DecodeResult::TooLarge ? 413 : 400,
                      result == bodies::DecodeResult::TooLarge ? "The body is too large" : "The gzip body is damaged");
      }
      job.body = std::move(unpacked);
    }
    auto contentType = request.Header("Content-Type");
    // A multipart form fills parts and leaves the route's body unset; other types are passed on as
    // raw bytes.
    if (text::StartsWith(contentType, "multipart/form-data", text::StringComparison::OrdinalIgnoreCase)) {
      auto parts = bodies::ParseMultipart(job.body, contentType);
      if (!parts) return refuse(400, "The multipart form is malformed");
      request.parts = std::move(*parts);
    } else {
      request.body = std::move(job.body);
    }
    try {
      job.answer = handler_(request);
    } catch (const std::exception& error) {
      // The details go to the operator's log, while the client is told only that the server
      // failed.
      log_(std::string("Error in ") + request.method + " " + request.path + ": " + error.what());
      job.answer = RouteResponse::Error(500, "The server failed to answer");
    }
  }

  // ---- Deadlines (a thread of their own) ----

  void WatchDeadlines() {
    static const std::string kTimeout = [] {
      auto body = RouteResponse::Error(408, "The request took too long to arrive").body;
      return "HTTP/1.1 408 Request Timeout\r\nContent-Type: application/json\r\nContent-Length: " +
             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }();
    while (true) {
      {
        std::unique_lock wait(timerMutex_);
        // True only when Shutdown has set the flag; an elapsed interval gives false and leads to
        // the next check.
        if (timerChanged_.wait_for(wait, kDeadlineCheck, [&] { return timerStopping_; })) return;
      }
      const auto now = clock_();
      std::lock_guard lock(connectionsMutex_);
      for (auto& [key, connection] : connections_) {
        if (connection->phase == Phase::Ended || connection->phase == Phase::Answering || now < connection->deadline) {
          continue;
        }
        // A request that did not come in time hears why; the library ends
        // the connection when it reads the end.
        if (connection->phase != Phase::Idle) {
          // Sent straight to the socket, past the library. MSG_DONTWAIT keeps a full socket buffer
          // from blocking while the lock is held, and MSG_NOSIGNAL keeps a closed peer from
          // raising SIGPIPE.
          [[maybe_unused]] auto sent =
              ::send(connection->fd, kTimeout.data(), kTimeout.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        End(*connection);
      }
    }
  }

  // Under connectionsMutex_: the library still owns the socket (it closes it
  // only after telling that the connection ends, which takes the lock).
  static void End(Connection& connection) {
    // Shutting down rather than closing keeps the descriptor with the library, so its number
    // cannot be reused for another connection in the meantime.
    connection.phase = Phase::Ended;
    ::shutdown(connection.fd, SHUT_RDWR);
  }

  // Under connectionsMutex_: makes room for new connections by ending the
  // kept-alive one that waited longest for its next request.
  void CloseLongestIdle() {
    Connection* oldest = nullptr;
    for (auto& [key, connection] : connections_) {
      if (connection->phase != Phase::Idle) continue;
      if (!oldest || connection->idleSince < oldest->idleSince) oldest = connection.get();
    }
    // When no connection is idle, nothing is ended: requests in progress are not cut off to make
    // room.
    if (oldest) End(*oldest);
  }

  HttpServerLimits limits_;
  Handler handler_;
  LaneChooser chooseLane_;
  OperatorLog log_;
  MillisecondsClock clock_;
  MHD_Daemon* daemon_ = nullptr;
  int port_ = 0;
  std::vector<std::string> hostNames_;

  std::mutex connectionsMutex_;
  std::unordered_map<Connection*, std::unique_ptr<Connection>> connections_;
  // Open connections by client address, loopback excluded.
  std::unordered_map<std::string, int> clients_;
  // Body bytes held beyond the own shares, summed over all requests. It is atomic, so Reserve and
  // ReleaseShared take no lock.
  std::atomic<std::size_t> shared_{0};

  std::mutex jobsMutex_;
  std::vector<std::unique_ptr<Lane>> lanes_;
  bool stopping_ = false;

  std::thread timer_;
  std::mutex timerMutex_;
  std::condition_variable timerChanged_;
  bool timerStopping_ = false;

  std::mutex stopMutex_;
  std::condition_variable stopChanged_;
  bool stopRequested_ = false;
  std::mutex shutdownMutex_;
};

HttpServer::HttpServer(HttpServerLimits limits, Handler handler, LaneChooser lanes, OperatorLog log,
                       MillisecondsClock clock)
    : impl_(std::make_unique<Impl>(std::move(limits), std::move(handler), std::move(lanes), std::move(log),
                                   std::move(clock))) {}

HttpServer::~HttpServer() = default;

int HttpServer::Bind(const std::string& host, int port) { return impl_->Bind(host, port); }

void HttpServer::Run() { impl_->Run(); }

void HttpServer::Stop() { impl_->Stop(); }

bool HttpServer::IsLoopback(const sockaddr* address) {
  if (!address) return false;
  if (address->sa_family == AF_INET) {
    return (ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) >> 24) == 127;
  }
  if (address->sa_family == AF_INET6) {
    const auto& ip = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    if (IN6_IS_ADDR_LOOPBACK(&ip)) return true;
    // A mapped address keeps its IPv4 part in bytes 12 to 15, so byte 12 is the first octet of
    // ::ffff:127.0.0.1.
    return IN6_IS_ADDR_V4MAPPED(&ip) && ip.s6_addr[12] == 127;
  }
  return false;
}

}  // namespace velmora::sample_backend
