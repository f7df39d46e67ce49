#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sample_backend/routes/AccountService.h"

namespace velmora::sample_backend {

// The sample backend's command line, and the limits that keep one client
// from taking the server (the tests set small ones).
struct BackendOptions {
  std::string host = "127.0.0.1";
  // 0: any free port (the chosen one is printed and written to portFile).
  int port = 0;
  std::filesystem::path dataDir = "velmora-backend-data";
  std::filesystem::path assetsDir;
  // Written with the bound port once the server listens (for scripts).
  std::filesystem::path portFile;
  std::int64_t accessTokenSeconds = 900;
  int pbkdf2Iterations = 210000;
  std::string speechProgram = "espeak-ng";
  // Not empty: give this account the staff role in the data folder's
  // database and end, instead of serving.
  std::string makeStaff;
  bool help = false;

  // ---- Requests and connections ----
  std::size_t maxBodyBytes = 8 * 1024 * 1024;
  std::size_t maxHeaderBytes = 32 * 1024;
  int maxHeaders = 100;
  int maxConnections = 1024;
  int maxClientConnections = 128;
  // Body bytes all unfinished requests together may hold beyond the first
  // 64 KiB of each (which every request may always hold).
  std::size_t maxBufferedBytes = 256 * 1024 * 1024;
  // The time a request has for its line and headers, then for its body; the
  // time a kept-alive connection waits for its next request.
  int headerMilliseconds = 10'000;
  int bodyMilliseconds = 30'000;
  int idleMilliseconds = 5'000;
  // Threads for the requests, for those that check or hash a password (slow
  // on purpose, so they must not hold up the rest), and for speech.
  int threads = 8;
  int hashThreads = 2;
  int speechThreads = 2;
  // Requests that may wait for a speech thread; more are refused with 503.
  int maxWaitingSpeech = 4;

  // ---- What the data folder and the memory keep ----
  // Support reports: at most this many, of at most this many bytes together;
  // more are refused with 507 until the operator clears the folder.
  int maxReports = 1000;
  std::uint64_t maxReportBytes = 256ull * 1024 * 1024;
  // The analytics event file; at this size it is renamed events.1.jsonl
  // (replacing the one before) and a new one starts.
  std::uint64_t maxEventFileBytes = 64ull * 1024 * 1024;
  // Reports and event posts one client may send in an hour.
  RateLimit reportsPerClient{20, 3600};
  RateLimit eventPostsPerClient{600, 3600};
  // A speech engine run is ended after this long; a language keeps at most
  // this many review records.
  int speechSeconds = 60;
  int maxSpeechRecords = 20'000;

  // The account routes' limits (codes, passwords, sessions); their token
  // lifetime is accessTokenSeconds.
  AccountPolicy accountPolicy;
  // Off: no limit counts by client, also for peers that are not on this
  // machine (peers on loopback are never counted by address: they all
  // share one).
  bool clientLimits = true;

  // None with the reason in `error` for an unknown option or a bad value.
  static std::optional<BackendOptions> Parse(const std::vector<std::string>& arguments, std::string& error);
  static const char* Usage();
};

}  // namespace velmora::sample_backend
