/*
 * Serves HTTP/1.1 with one epoll thread and several groups of worker threads, called lanes. The
 * loop thread accepts connections, reads and parses requests and queues each complete one as a
 * Job; a worker unpacks the body, calls the handler, sends what the socket takes at once and hands
 * the rest back as a Finished. An eventfd wakes the loop for finished answers and for Stop.
 * Connections belong to the loop thread alone and are not locked; only the job queues and the
 * answer queue are shared, each under its own mutex. Bind must come before Run, or there is no
 * socket to accept from.
 */
#include "sample_backend/server/HttpFrontEnd.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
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
// A deadline that no clock value reaches, for the time a worker has the request.
constexpr std::int64_t kNever = INT64_MAX;
// How often, at least, the loop looks at the deadlines.
constexpr int kDeadlineCheckMilliseconds = 50;
constexpr std::size_t kReadChunk = 64 * 1024;
// Bounds one turn, so that a rush of new clients cannot hold up the open connections; those left
// in the queue are reported again by the next epoll_wait.
constexpr int kMaxAcceptsAtOnce = 256;

std::int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string_view ReasonPhrase(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Content Too Large";
    case 415: return "Unsupported Media Type";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    case 507: return "Insufficient Storage";
    default: return "Status";
  }
}

// A line break in a name or value would end the header line early and turn the rest into a header
// or body of its own.
bool HeaderTextIsSafe(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

// The whole answer, headers and body, for one write.
std::string AnswerBytes(const RouteResponse& response, bool head, bool keepAlive) {
  // HTTP gives these statuses no body, so the client would read any bytes sent as the start of the
  // next answer.
  const bool bodiless = response.status == 204 || response.status == 304 || response.status < 200;
  std::string bytes = "HTTP/1.1 " + std::to_string(response.status) + " " + std::string(ReasonPhrase(response.status)) +
                      "\r\n";
  if (!bodiless) {
    if (!response.body.empty() || response.status != 204) {
      bytes += "Content-Type: " + (HeaderTextIsSafe(response.contentType) ? response.contentType : std::string()) + "\r\n";
    }
    // A HEAD request gets the length the GET body would have, though the body itself is left out
    // below.
    bytes += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  }
  bytes += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  for (const auto& [name, value] : response.headers) {
    if (HeaderTextIsSafe(name) && HeaderTextIsSafe(value)) bytes += name + ": " + value + "\r\n";
  }
  bytes += "\r\n";
  if (!bodiless && !head) bytes += response.body;
  return bytes;
}

// For answers after which the connection is not used again: they announce "Connection: close", so
// the caller must close it as well.
std::string ErrorBytes(int status, std::string_view message) {
  return AnswerBytes(RouteResponse::Error(status, message), false, false);
}

// One request for a worker: the route request without its body, and the
// body as it came.
struct Job {
  int fd = -1;
  // The system reuses descriptor numbers; the serial tells the connection that sent this job from
  // a later one with the same number.
  std::uint64_t serial = 0;
  RouteRequest request;
  std::string body;
  bool head = false;
  bool keepAlive = true;
};

// A worker's answer: what it sent itself, and the rest for the loop.
struct Finished {
  int fd = -1;
  std::uint64_t serial = 0;
  std::string bytes;
  // How many of the bytes the worker has already sent; the loop goes on from there.
  std::size_t sent = 0;
  bool close = false;
};

}  // namespace

// The event loop and its workers. Run's thread owns every connection, Work runs on the lane
// threads, and Stop may come from any thread.
class HttpFrontEnd::Loop {
 public:
  Loop(HttpServerLimits limits, Handler handler, LaneChooser lanes, OperatorLog log, MillisecondsClock clock)
      : limits_(std::move(limits)),
        handler_(std::move(handler)),
        chooseLane_(std::move(lanes)),
        log_(std::move(log)),
        clock_(clock ? std::move(clock) : MillisecondsClock(SteadyMilliseconds)) {
    // At least one lane must exist: Dispatch limits the lane's index to lanes_.size() - 1, which
    // would wrap around for an empty list.
    if (limits_.lanes.empty()) limits_.lanes.push_back({});
    // Held by pointer because a condition variable cannot be moved. The index matches that of
    // limits_.lanes.
    for (std::size_t i = 0; i < limits_.lanes.size(); ++i) lanes_.push_back(std::make_unique<Lane>());
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0) throw std::runtime_error(std::string("Cannot make the server's event loop: ") + std::strerror(errno));
    Watch(wake_, EPOLLIN, EPOLL_CTL_ADD);
  }

  ~Loop() {
    Stop();
    // Workers may still be sending on these sockets, so they are joined before any descriptor is
    // closed. Run must have returned by now, as the connections are not locked.
    StopWorkers();
    for (auto& [fd, connection] : connections_) ::close(fd);
    if (listen_ >= 0) ::close(listen_);
    ::close(wake_);
    ::close(epoll_);
  }

  int Bind(const std::string& host, int port) {
    addrinfo hints{};
    // Both IPv4 and IPv6 addresses are accepted, and a host name may give several; the first that
    // can be bound and listened on is used.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const auto service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
      throw std::runtime_error("Cannot bind " + host + ":" + service + ": the address is not known");
    }
    std::string failure = "no address";
    for (auto* address = found; address && listen_ < 0; address = address->ai_next) {
      int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
      if (fd < 0) continue;
      int yes = 1;
      // Lets a restarted server bind its port while connections of the previous run are still in
      // TIME_WAIT.
      setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      // The system's largest listen queue: many clients connecting at once
      // wait there instead of being refused.
      if (::bind(fd, address->ai_addr, address->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) {
        listen_ = fd;
      } else {
        failure = std::strerror(errno);
        ::close(fd);
      }
    }
    freeaddrinfo(found);
    if (listen_ < 0) throw std::runtime_error("Cannot bind " + host + ":" + service + ": " + failure);
    // Asks the socket for its real port: when port 0 was given, the system has chosen one.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&bound), &length);
    Watch(listen_, EPOLLIN, EPOLL_CTL_ADD);
    return bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  }

  void Run() {
    StartWorkers();
    epoll_event events[256];
    while (!stopping_) {
      // Returns after 50 ms even without events, so that deadlines are noticed on a quiet server.
      const int count = epoll_wait(epoll_, events, 256, kDeadlineCheckMilliseconds);
      // An interrupted wait is no failure: the count is -1, the loop over the events does nothing
      // and the turn goes on.
      if (count < 0 && errno != EINTR) {
        log_(std::string("The server's event loop failed: ") + std::strerror(errno));
        break;
      }
      for (int i = 0; i < count; ++i) {
        const int fd = events[i].data.fd;
        if (fd == wake_) {
          // Reading sets the eventfd's counter back to 0; left unread, it would make every
          // following epoll_wait return at once.
          std::uint64_t ignored = 0;
          [[maybe_unused]] auto read = ::read(wake_, &ignored, sizeof ignored);
        } else if (fd == listen_) {
          Accept();
        } else {
          OnEvent(fd, events[i].events);
        }
      }
      // Bury comes last: the events, the answers and the deadlines of this turn may all close
      // connections, and their numbers must not be reused before the turn ends.
      WriteAnswers();
      ExpireDeadlines();
      Bury();
    }
    // The workers end first, since a running one may still send on a connection's socket.
    StopWorkers();
    for (auto& [fd, connection] : connections_) ::close(fd);
    connections_.clear();
    dead_.clear();
    clients_.clear();
    buffered_ = 0;
    open_ = 0;
  }

  void Stop() {
    // The flag is set before the wake-up, so the loop finds it set when it wakes. It stays set: a
    // Stop that comes before Run is not lost, and Run then ends without serving.
    stopping_ = true;
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
  }

 private:
  // A kept-alive connection goes from Reading to Working to Writing and back to Reading. A closing
  // one ends in Draining, and a request refused by the loop itself goes to Writing without a
  // worker.
  enum class Phase {
    // Reading a request (or waiting for one on a kept-alive connection).
    Reading,
    // A worker has the request.
    Working,
    // Writing the answer.
    Writing,
    // The answer is out and the connection closes: reading and dropping
    // what the client still sends.
    Draining,
  };

  // What the loop knows of one client connection; only the loop thread touches it.
  struct Connection {
    explicit Connection(HttpRequestLimits limits) : parser(limits) {}
    int fd = -1;
    std::uint64_t serial = 0;
    std::string client;
    Phase phase = Phase::Reading;
    HttpRequestParser parser;
    // Bytes read past the request being served (the next, pipelined one).
    std::string pending;
    // The answer being written, of which the first outSent bytes are gone.
    std::string out;
    std::size_t outSent = 0;
    bool closeAfterWrite = false;
    bool continueSent = false;
    // Whether bytes of the current request have arrived. It decides between a 408 and a silent
    // close at the deadline, and whether the connection counts as idle.
    bool started = false;
    // This connection's share of buffered_, kept so that it can be taken off again exactly.
    std::size_t buffered = 0;
    // Closed: its socket goes at the end of the loop's turn, or once the
    // worker that has its request is done with it.
    bool dead = false;
    bool withWorker = false;
    std::int64_t deadline = kNever;
    std::int64_t idleSince = 0;
    // The events epoll was last told to watch, so that an unchanged interest costs no system call.
    std::uint32_t watched = 0;
  };

  // A group of threads with a queue of its own, so that slow requests in one lane do not hold up
  // another. jobsMutex_ guards all of it.
  struct Lane {
    std::vector<std::thread> threads;
    std::deque<Job> jobs;
    std::condition_variable changed;
  };

  void Watch(int fd, std::uint32_t events, int operation) {
    epoll_event event{};
    event.events = events;
    event.data.fd = fd;
    epoll_ctl(epoll_, operation, fd, &event);
  }

  void SetInterest(Connection& connection, std::uint32_t events) {
    if (connection.watched == events) return;
    connection.watched = events;
    Watch(connection.fd, events, EPOLL_CTL_MOD);
  }

  // ---- Workers ----

  void StartWorkers() {
    std::lock_guard lock(jobsMutex_);
    workersStopping_ = false;
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
      // A lane set to 0 threads still gets one; otherwise its jobs would wait forever.
      for (int i = 0; i < std::max(1, limits_.lanes[lane].threads); ++i) {
        lanes_[lane]->threads.emplace_back([this, lane] { Work(lane); });
      }
    }
  }

  // Jobs still waiting are dropped, while one already running is finished first. A second call
  // finds no threads and does nothing, so both Run and the destructor may call it.
  void StopWorkers() {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(jobsMutex_);
      workersStopping_ = true;
      for (auto& lane : lanes_) {
        for (auto& thread : lane->threads) threads.push_back(std::move(thread));
        lane->threads.clear();
        lane->jobs.clear();
        lane->changed.notify_all();
      }
    }
    // Joined without the lock: a worker needs jobsMutex_ to wake up and see the flag, so joining
    // under it would deadlock.
    for (auto& thread : threads) thread.join();
  }

  void Work(std::size_t index) {
    auto& lane = *lanes_[index];
    while (true) {
      Job job;
      {
        std::unique_lock lock(jobsMutex_);
        // The condition is checked under the lock, so a job queued before the wait began is not
        // missed.
        lane.changed.wait(lock, [&] { return workersStopping_ || !lane.jobs.empty(); });
        if (workersStopping_) return;
        job = std::move(lane.jobs.front());
        lane.jobs.pop_front();
      }
      Finished finished{job.fd, job.serial, {}, 0, !job.keepAlive};
      // Runs without any lock held, so a slow handler blocks only its own thread. It may also set
      // close, when the body could not be read.
      finished.bytes = Serve(job, finished.close);
      // The answer goes out from here, without waiting for the loop's turn:
      // the loop keeps the socket open while a worker has its request.
      while (finished.sent < finished.bytes.size()) {
        auto sent = ::send(job.fd, finished.bytes.data() + finished.sent, finished.bytes.size() - finished.sent,
                           MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno == EINTR) continue;
        // A full socket buffer or an error ends the worker's part; the loop sends the rest and
        // meets the error itself if it lasts.
        if (sent <= 0) break;
        finished.sent += static_cast<std::size_t>(sent);
      }
      {
        // The answer is queued before the wake-up below, so the loop finds it when it wakes. After
        // this the worker must not touch the socket, which the loop may close.
        std::lock_guard lock(answersMutex_);
        answers_.push_back(std::move(finished));
      }
      std::uint64_t one = 1;
      [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
    }
  }

  // The request's body unpacked and read as its content type says, then the
  // route's answer.
  std::string Serve(Job& job, bool& close) {
    auto& request = job.request;
    auto encoding = text::ToLower(text::Trim(request.Header("Content-Encoding")));
    if (encoding == "gzip" || encoding == "x-gzip") {
      std::string unpacked;
      // The body limit is applied again to the unpacked size, since a small gzip body can unpack
      // to a very large one.
      auto result = bodies::InflateGzip(job.body, limits_.request.maxBodyBytes, unpacked);
      if (result != bodies::DecodeResult::Done) {
        close = true;
        return result == bodies::DecodeResult::TooLarge ? ErrorBytes(413, "The body is too large")
                                                        : ErrorBytes(400, "The gzip body is damaged");
      }
      job.body = std::move(unpacked);
    } else if (!encoding.empty() && encoding != "identity") {
      close = true;
      return ErrorBytes(415, "Only gzip bodies are unpacked");
    }
    auto contentType = request.Header("Content-Type");
    if (text::StartsWith(contentType, "multipart/form-data", text::StringComparison::OrdinalIgnoreCase)) {
      auto parts = bodies::ParseMultipart(job.body, contentType);
      if (!parts) {
        close = true;
        return ErrorBytes(400, "The multipart form is malformed");
      }
      // For a form, request.body stays empty and the handler reads the parts.
      request.parts = std::move(*parts);
    } else {
      request.body = std::move(job.body);
    }
    try {
      return AnswerBytes(handler_(request), job.head, !close);
    } catch (const std::exception& error) {
      // The reason goes to the operator's log only; the client gets a general text. The connection
      // may still be kept, as the request was read completely.
      log_(std::string("Error in ") + request.method + " " + request.path + ": " + error.what());
      return AnswerBytes(RouteResponse::Error(500, "The server failed to answer"), job.head, !close);
    }
  }

  // ---- Connections ----

  void Accept() {
    for (int i = 0; i < kMaxAcceptsAtOnce; ++i) {
      sockaddr_storage peer{};
      socklen_t length = sizeof peer;
      int fd = ::accept4(listen_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        // That one client gave up or a signal came; others may still be waiting, so accepting goes
        // on.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) log_(std::string("Cannot accept a connection: ") + std::strerror(errno));
        return;
      }
      int yes = 1;
      // Sends small answers at once instead of holding them back to fill a packet.
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      auto client = PeerAddress(peer);
      // Checked before the total, so that a client at its own limit does not cause another's idle
      // connection to be closed.
      if (auto held = clients_.find(client); held != clients_.end() && held->second >= limits_.maxClientConnections) {
        Refuse(fd, 429, "Too many connections from this address");
        continue;
      }
      // A successful CloseLongestIdle has already lowered open_, so the new connection takes the
      // freed place.
      if (open_ >= limits_.maxConnections && !CloseLongestIdle()) {
        Refuse(fd, 503, "The server has too many connections");
        continue;
      }
      ++clients_[client];
      ++open_;
      auto connection = std::make_unique<Connection>(limits_.request);
      connection->fd = fd;
      connection->serial = ++serials_;
      connection->client = std::move(client);
      const auto now = clock_();
      // The time for the headers runs from the opening, so a client that connects and sends
      // nothing is closed as well.
      connection->deadline = now + limits_.headerMilliseconds;
      connection->idleSince = now;
      connection->watched = EPOLLIN;
      Watch(fd, EPOLLIN, EPOLL_CTL_ADD);
      connections_.emplace(fd, std::move(connection));
    }
  }

  // The address without the port, so that all connections of one host count together in clients_.
  static std::string PeerAddress(const sockaddr_storage& peer) {
    char name[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET) {
      inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&peer)->sin_addr, name, sizeof name);
    } else if (peer.ss_family == AF_INET6) {
      inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_addr, name, sizeof name);
    }
    return name;
  }

  // A connection turned away at once: its short answer, then the close.
  static void Refuse(int fd, int status, std::string_view message) {
    // One attempt that does not wait: a client that cannot take the answer must not block the
    // loop. The connection has not been counted yet, so nothing is taken back.
    auto bytes = ErrorBytes(status, message);
    [[maybe_unused]] auto sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(fd);
  }

  // Makes room for a new connection by closing the kept-alive one that waited
  // longest for its next request; false when none waits.
  bool CloseLongestIdle() {
    Connection* oldest = nullptr;
    for (auto& [fd, connection] : connections_) {
      // Only a connection between two requests, or one that has sent nothing yet, may go; one with
      // a request under way is left alone.
      if (connection->dead || connection->phase != Phase::Reading || connection->started) continue;
      if (!oldest || connection->idleSince < oldest->idleSince) oldest = connection.get();
    }
    if (!oldest) return false;
    Close(*oldest);
    return true;
  }

  // Counted as gone at once; the socket closes at the end of the loop's
  // turn, so that no new connection takes its number while the turn may
  // still look the old one up.
  void Close(Connection& connection) {
    // Several steps of a turn may close the same connection; without this check it would be
    // counted down twice.
    if (connection.dead) return;
    connection.dead = true;
    UpdateBuffered(connection, 0);
    // An address without connections is erased, so the map does not grow with every client ever
    // seen.
    if (auto held = clients_.find(connection.client); held != clients_.end() && --held->second <= 0) {
      clients_.erase(held);
    }
    --open_;
    epoll_ctl(epoll_, EPOLL_CTL_DEL, connection.fd, nullptr);
    dead_.push_back(connection.fd);
  }

  void Bury() {
    std::erase_if(dead_, [this](int fd) {
      auto found = connections_.find(fd);
      // A worker may still send on this descriptor. It stays in dead_ until WriteAnswers has
      // received the worker's answer and cleared the flag.
      if (found != connections_.end() && found->second->withWorker) return false;
      ::close(fd);
      connections_.erase(fd);
      return true;
    });
  }

  void OnEvent(int fd, std::uint32_t events) {
    auto found = connections_.find(fd);
    // An earlier event or step of this turn may have closed the connection already.
    if (found == connections_.end() || found->second->dead) return;
    auto& connection = *found->second;
    // Gone (an answer in the making is dropped when it comes).
    if (events & (EPOLLERR | EPOLLHUP)) return Close(connection);
    if (connection.phase == Phase::Writing && (events & EPOLLOUT)) return WriteOut(connection);
    if (connection.phase == Phase::Draining && (events & EPOLLIN)) return Drain(connection);
    if (connection.phase == Phase::Reading && (events & EPOLLIN)) return ReadIn(connection);
  }

  void ReadIn(Connection& connection) {
    char buffer[kReadChunk];
    // Reads until the socket is empty or the phase changes. Once a complete request is dispatched,
    // reading stops, and what the client sends further waits in the system's buffer.
    while (connection.phase == Phase::Reading && !connection.dead) {
      auto received = ::recv(connection.fd, buffer, sizeof buffer, 0);
      if (received < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        return Close(connection);
      }
      // The client ended its side before the request was complete, so there is nothing to answer.
      if (received == 0) return Close(connection);
      Parse(connection, std::string_view(buffer, static_cast<std::size_t>(received)));
    }
  }

  // Feeds the bytes to the request being read; what follows a complete
  // request waits for its turn.
  void Parse(Connection& connection, std::string_view bytes) {
    auto& parser = connection.parser;
    const auto now = clock_();
    // The earlier of two deadlines counts. Say a kept-alive connection may idle until 60000 and
    // its first byte comes at 10000, with 15000 ms for the headers: the new deadline is 25000.
    if (!parser.Started() && !bytes.empty()) {
      // Its first byte: the headers' deadline starts (a new connection's
      // runs from its opening already).
      connection.deadline = std::min(connection.deadline, now + limits_.headerMilliseconds);
      connection.started = true;
    }
    // Noted before feeding, so that the moment the headers become complete is recognised below
    // exactly once.
    const bool hadHead = parser.HeadComplete();
    auto used = parser.Feed(bytes);
    // If 300 bytes arrive and the request ends after 200, the other 100 are the start of the next
    // one and wait in pending.
    if (used < bytes.size()) connection.pending.append(bytes.substr(used));
    UpdateBuffered(connection, parser.BufferedBytes() + connection.pending.size());
    if (parser.GetState() == HttpRequestParser::State::Failed) {
      return Answer(connection, ErrorBytes(parser.FailureStatus(), parser.FailureReason()), true);
    }
    // The total covers all connections; the one whose bytes carry it over the limit is refused,
    // even if its request is now complete.
    if (buffered_ > limits_.maxBufferedBytes) {
      return Answer(connection, ErrorBytes(503, "The server holds too many request bytes; try again"), true);
    }
    if (parser.GetState() == HttpRequestParser::State::Complete) return Dispatch(connection);
    // The body's time is set once, when the headers are complete; later pieces do not extend it,
    // so a body that trickles in still runs out of time.
    if (!hadHead && parser.HeadComplete()) {
      connection.deadline = now + limits_.bodyMilliseconds;
      // The client is holding its body back until it gets this interim answer. It is sent at most
      // once for each request.
      if (parser.ExpectsContinue() && !connection.continueSent) {
        connection.continueSent = true;
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        [[maybe_unused]] auto sent = ::send(connection.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      }
    }
  }

  void UpdateBuffered(Connection& connection, std::size_t bytes) {
    // The old share is taken off before the new one is added, so buffered_ stays the sum of all
    // shares. Every change of what a connection holds must go through here.
    buffered_ = buffered_ - connection.buffered + bytes;
    connection.buffered = bytes;
  }

  // Hands the complete request to a lane, or answers 503 when that lane's queue is full. The
  // request's bytes stay counted in buffered_ until its answer is written.
  void Dispatch(Connection& connection) {
    auto request = connection.parser.Take();
    Job job;
    job.fd = connection.fd;
    job.serial = connection.serial;
    job.keepAlive = request.keepAlive;
    job.head = request.method == "HEAD";
    auto& route = job.request;
    // HEAD is routed as GET, and job.head makes AnswerBytes leave the body out.
    route.method = job.head ? "GET" : request.method;
    auto question = request.target.find('?');
    // The target is split before it is unescaped, so an escaped "?" stays part of the path:
    // "/a%20b?x=1" gives the path "/a b" and the query "x=1". Without a "?" the whole target is
    // the path.
    route.path = engine::url::Unescape(std::string_view(request.target).substr(0, question), false);
    if (question != std::string::npos) route.query = engine::url::ParseQuery(std::string_view(request.target).substr(question + 1));
    route.headers = std::move(request.headers);
    route.clientAddress = connection.client;
    job.body = std::move(request.body);
    // An index beyond the last lane falls back to the last one.
    const auto lane = std::min(chooseLane_ ? chooseLane_(route) : 0, lanes_.size() - 1);
    connection.phase = Phase::Working;
    connection.deadline = kNever;
    // No interest in reading while a worker has the request, or unread bytes would wake the loop
    // again and again. Errors and hang-ups are still reported by epoll.
    SetInterest(connection, 0);
    {
      std::lock_guard lock(jobsMutex_);
      // Only waiting jobs count here, not those a worker has already taken.
      if (static_cast<int>(lanes_[lane]->jobs.size()) < limits_.lanes[lane].maxWaiting) {
        connection.withWorker = true;
        lanes_[lane]->jobs.push_back(std::move(job));
        lanes_[lane]->changed.notify_one();
        return;
      }
    }
    // The job is moved from only when it was queued, so job.head can still be read here.
    Answer(connection, AnswerBytes(RouteResponse::Error(503, "The server is busy; try again"), job.head, false), true);
  }

  void Answer(Connection& connection, std::string bytes, bool close, std::size_t sent = 0) {
    connection.phase = Phase::Writing;
    connection.out = std::move(bytes);
    connection.outSent = sent;
    connection.closeAfterWrite = close;
    // One deadline for the whole answer, not renewed when some bytes go out, so a client that
    // reads too slowly is closed.
    connection.deadline = clock_() + limits_.writeMilliseconds;
    WriteOut(connection);
  }

  void WriteAnswers() {
    std::deque<Finished> ready;
    {
      std::lock_guard lock(answersMutex_);
      // Takes the whole queue at once, so workers are not kept waiting while the answers are
      // written.
      ready.swap(answers_);
    }
    for (auto& finished : ready) {
      auto found = connections_.find(finished.fd);
      if (found == connections_.end() || found->second->serial != finished.serial) continue;
      auto& connection = *found->second;
      // Cleared even for a dead connection, since Bury waits for exactly this before it closes the
      // socket.
      connection.withWorker = false;
      if (connection.dead) continue;
      Answer(connection, std::move(finished.bytes), finished.close, finished.sent);
    }
  }

  void WriteOut(Connection& connection) {
    if (connection.dead) return;
    while (connection.outSent < connection.out.size()) {
      auto sent = ::send(connection.fd, connection.out.data() + connection.outSent,
                         connection.out.size() - connection.outSent, MSG_NOSIGNAL);
      if (sent < 0) {
        if (errno == EINTR) continue;
        // The socket's buffer is full: epoll reports when there is room, and OnEvent calls this
        // method again.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return SetInterest(connection, EPOLLOUT);
        return Close(connection);
      }
      connection.outSent += static_cast<std::size_t>(sent);
    }
    connection.out.clear();
    connection.outSent = 0;
    // Only the sending side is closed at first. Closing the socket with unread bytes in it would
    // make TCP reset the connection, and the client could lose the answer just sent.
    if (connection.closeAfterWrite) {
      ::shutdown(connection.fd, SHUT_WR);
      connection.phase = Phase::Draining;
      connection.deadline = clock_() + limits_.lingerMilliseconds;
      UpdateBuffered(connection, 0);
      connection.pending.clear();
      SetInterest(connection, EPOLLIN);
      return Drain(connection);
    }
    // Kept alive: the next request, which may be here already.
    connection.phase = Phase::Reading;
    connection.started = false;
    connection.continueSent = false;
    const auto now = clock_();
    connection.idleSince = now;
    connection.deadline = now + limits_.idleMilliseconds;
    SetInterest(connection, EPOLLIN);
    // Moved out first, because Parse may put the rest after the next request back into
    // connection.pending. No event would announce these bytes, as they have already left the
    // socket.
    auto pending = std::move(connection.pending);
    connection.pending.clear();
    UpdateBuffered(connection, pending.size());
    if (!pending.empty()) Parse(connection, pending);
  }

  void Drain(Connection& connection) {
    char buffer[kReadChunk];
    while (!connection.dead) {
      auto received = ::recv(connection.fd, buffer, sizeof buffer, 0);
      // What arrives is dropped. The loop ends when the socket is empty for now, or when the
      // client closes or fails, which closes this side too.
      if (received > 0) continue;
      if (received < 0 && errno == EINTR) continue;
      if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      return Close(connection);
    }
  }

  void ExpireDeadlines() {
    const auto now = clock_();
    // A busy loop turns far more often than every 50 ms; this spares it a walk over all
    // connections each time.
    if (now < nextDeadlineCheck_) return;
    nextDeadlineCheck_ = now + kDeadlineCheckMilliseconds;
    std::vector<Connection*> expired;
    for (auto& [fd, connection] : connections_) {
      if (!connection->dead && now >= connection->deadline) expired.push_back(connection.get());
    }
    for (auto* connection : expired) {
      // A request that has begun to arrive gets a 408, and Answer sets a new deadline for writing
      // it. Idle, writing and draining connections are closed without a word.
      if (connection->phase == Phase::Reading && connection->started) {
        Answer(*connection, ErrorBytes(408, "The request took too long to arrive"), true);
      } else {
        Close(*connection);
      }
    }
  }

  HttpServerLimits limits_;
  Handler handler_;
  LaneChooser chooseLane_;
  OperatorLog log_;
  MillisecondsClock clock_;
  int epoll_ = -1;
  int wake_ = -1;
  int listen_ = -1;
  // Atomic because Stop sets it from other threads while the loop reads it.
  std::atomic<bool> stopping_{false};

  // The loop's own (its thread only).
  std::unordered_map<int, std::unique_ptr<Connection>> connections_;
  // Open connections for each client address, compared with maxClientConnections in Accept.
  std::unordered_map<std::string, int> clients_;
  std::vector<int> dead_;
  int open_ = 0;
  std::uint64_t serials_ = 0;
  // The request bytes held for all connections together, compared with maxBufferedBytes in Parse.
  std::size_t buffered_ = 0;
  std::int64_t nextDeadlineCheck_ = 0;

  std::mutex jobsMutex_;
  // The list itself does not change after the constructor; jobsMutex_ guards what is in the lanes,
  // and workersStopping_ with it.
  std::vector<std::unique_ptr<Lane>> lanes_;
  bool workersStopping_ = false;

  std::mutex answersMutex_;
  // Filled by the workers and emptied by WriteAnswers in the loop's thread, under answersMutex_.
  std::deque<Finished> answers_;
};

HttpFrontEnd::HttpFrontEnd(HttpServerLimits limits, Handler handler, LaneChooser lanes, OperatorLog log,
                           MillisecondsClock clock)
    : loop_(std::make_unique<Loop>(std::move(limits), std::move(handler), std::move(lanes), std::move(log),
                                   std::move(clock))) {}

// Defined here, where Loop is a complete type, as the unique_ptr needs that to delete it.
HttpFrontEnd::~HttpFrontEnd() = default;

int HttpFrontEnd::Bind(const std::string& host, int port) { return loop_->Bind(host, port); }

void HttpFrontEnd::Run() { loop_->Run(); }

void HttpFrontEnd::Stop() { loop_->Stop(); }

}  // namespace velmora::sample_backend
