/*
 * Turns the command line into a BackendOptions value that starts from the defaults in the header.
 * A table pairs each valued option with a function that checks the text and stores it in one
 * member; Parse looks names up there and handles the two plain switches itself. Parsing stops at
 * the first problem, with a message for the user and no options. Limits without a table entry,
 * such as maxWaitingSpeech and the account policy, keep their defaults unless code sets them.
 */
#include "sample_backend/server/BackendOptions.h"

#include <charconv>
#include <functional>
#include <string_view>

namespace velmora::sample_backend {
namespace {

// The whole text must be one number within min and max, both included. from_chars takes no leading
// space or plus sign, and reports a value too large for T as an error, so "80x", "+80" and an
// empty text all fail. `out` is written only on success.
template <typename T>
bool ReadNumber(const std::string& text, T& out, T min, T max) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

// One valued option: reads its value into the options; false for a bad value.
struct ValuedOption {
  std::string_view name;
  // Called with the options being built and the text that followed the name.
  std::function<bool(BackendOptions&, const std::string&)> read;
};

// T is deduced from the member and from both bounds, which must agree. For an int member plain
// literals do; for a wider or unsigned member the table names T itself, or the int literals would
// clash with the member's type.
template <typename T>
ValuedOption Number(std::string_view name, T BackendOptions::*member, T min, T max) {
  return {name, [member, min, max](BackendOptions& options, const std::string& value) {
            return ReadNumber(value, options.*member, min, max);
          }};
}

// The value is stored before the emptiness test, so a refused empty text has already replaced the
// default. That does no harm in Parse, which then returns no options at all.
ValuedOption Text(std::string_view name, std::string BackendOptions::*member, bool mayBeEmpty = true) {
  return {name, [member, mayBeEmpty](BackendOptions& options, const std::string& value) {
            options.*member = value;
            return mayBeEmpty || !value.empty();
          }};
}

// Takes any text, an empty one included, and does not look at the disk. Parse tests the data
// folder for emptiness at its end, while an empty assets folder makes the server choose one.
ValuedOption Path(std::string_view name, std::filesystem::path BackendOptions::*member) {
  return {name, [member](BackendOptions& options, const std::string& value) {
            options.*member = value;
            return true;
          }};
}

// The table is built at the first call and lives until the program ends, so Parse can keep a
// pointer to an entry. A new valued option needs a member, a line here and a line in Usage. Bounds
// are inclusive: --max-body accepts 2147483648 (1 shifted left by 31) and refuses 2147483649.
const std::vector<ValuedOption>& ValuedOptions() {
  constexpr int kMaxMilliseconds = 3'600'000;
  static const std::vector<ValuedOption> options = {
      Text("--host", &BackendOptions::host),
      Number("--port", &BackendOptions::port, 0, 65535),
      Path("--port-file", &BackendOptions::portFile),
      Path("--data-dir", &BackendOptions::dataDir),
      Path("--assets", &BackendOptions::assetsDir),
      Number<std::int64_t>("--token-lifetime", &BackendOptions::accessTokenSeconds, 1, 366LL * 24 * 3600),
      Number("--pbkdf2-iterations", &BackendOptions::pbkdf2Iterations, 1, 10'000'000),
      Number<std::size_t>("--max-body", &BackendOptions::maxBodyBytes, 1, std::size_t{1} << 31),
      Number<std::size_t>("--max-header-bytes", &BackendOptions::maxHeaderBytes, 256, std::size_t{1} << 24),
      Number("--max-headers", &BackendOptions::maxHeaders, 1, 10'000),
      Number("--max-connections", &BackendOptions::maxConnections, 1, 1'000'000),
      Number("--max-client-connections", &BackendOptions::maxClientConnections, 1, 1'000'000),
      Number<std::size_t>("--max-buffered-bytes", &BackendOptions::maxBufferedBytes, 0, std::size_t{1} << 40),
      Number("--header-timeout", &BackendOptions::headerMilliseconds, 1, kMaxMilliseconds),
      Number("--body-timeout", &BackendOptions::bodyMilliseconds, 1, kMaxMilliseconds),
      Number("--idle-timeout", &BackendOptions::idleMilliseconds, 1, kMaxMilliseconds),
      Number("--threads", &BackendOptions::threads, 1, 256),
      Number("--hash-threads", &BackendOptions::hashThreads, 1, 256),
      Number("--speech-threads", &BackendOptions::speechThreads, 1, 64),
      Number("--speech-timeout", &BackendOptions::speechSeconds, 1, 3600),
      Number("--max-reports", &BackendOptions::maxReports, 0, 10'000'000),
      Number<std::uint64_t>("--max-report-bytes", &BackendOptions::maxReportBytes, 0, std::uint64_t{1} << 50),
      Number<std::uint64_t>("--max-event-bytes", &BackendOptions::maxEventFileBytes, 1024, std::uint64_t{1} << 50),
      Text("--speech-program", &BackendOptions::speechProgram),
      Text("--make-staff", &BackendOptions::makeStaff, false),
  };
  return options;
}

}  // namespace

// The defaults in this text are typed by hand and must be changed together with those in the
// header. The --point-client and --forget-client forms are not in the option table: Parse would
// answer them with "Unknown option", so they have to be handled before it is called.
const char* BackendOptions::Usage() {
  return "Usage: velmora-backend [options]\n"
         "  --host ADDRESS              address to bind (default 127.0.0.1); a request's Host must name it,\n"
         "                              127.0.0.1, localhost or [::1], with the port\n"
         "  --port N                    port to bind; 0 picks a free one (default 0)\n"
         "  --port-file FILE            write the bound port to FILE once listening\n"
         "  --data-dir PATH             accounts database, reports, events, speech (default ./velmora-backend-data)\n"
         "  --assets PATH               built-in content to serve (default: the build's assets)\n"
         "  --token-lifetime SECONDS    access token lifetime (default 900)\n"
         "  --pbkdf2-iterations N       password hash iterations for new hashes (default 210000)\n"
         "  --speech-program PATH       the espeak-ng program (default espeak-ng)\n"
         "  --make-staff EMAIL          give the account of EMAIL in the data folder the staff role (the\n"
         "                              voice-over tool and its speech routes), then end; may run beside\n"
         "                              the server, whose next profile read shows the role\n"
         "Limits (HTTP: the library's own where it has one, [own] where the server checks itself):\n"
         "  --max-body BYTES            [own] largest request body, as sent, chunked or once unpacked\n"
         "                              from gzip (default 8 MiB)\n"
         "  --max-header-bytes BYTES    request line and headers together, in the library's memory per\n"
         "                              connection (default 32 KiB)\n"
         "  --max-headers N             [own] headers of one request (default 100)\n"
         "  --max-connections N         the library's connection limit (default 1024)\n"
         "  --max-client-connections N  [own] connections of one address; peers on this machine's\n"
         "                              loopback are not counted by address (default 128)\n"
         "  --max-buffered-bytes BYTES  [own] body bytes all unfinished requests hold beyond 64 KiB\n"
         "                              each (default 256 MiB)\n"
         "  --header-timeout MS         [own] time for a request's line and headers, however many\n"
         "                              bytes keep coming (default 10000)\n"
         "  --body-timeout MS           [own] time for a request's body (default 30000)\n"
         "  --idle-timeout MS           the library's inactivity time-out, in whole seconds rounded\n"
         "                              up (default 5000)\n"
         "  --threads N                 request threads (default 8)\n"
         "  --hash-threads N            threads for the requests that check passwords (default 2)\n"
         "  --speech-threads N          speech engine runs at a time (default 2)\n"
         "  --speech-timeout SECONDS    longest speech engine run (default 60)\n"
         "  --max-reports N             support reports kept (default 1000)\n"
         "  --max-report-bytes BYTES    support reports' size together (default 256 MiB)\n"
         "  --max-event-bytes BYTES     analytics event file size before it is rotated (default 64 MiB)\n"
         "  --no-client-limits          count nothing by client address, also for peers not on this\n"
         "                              machine (load tests)\n"
         "  --help                      this text\n"
         "velmora-backend --point-client PREFERENCES URL\n"
         "  points the application's preferences file at the server at URL\n"
         "velmora-backend --forget-client PREFERENCES\n"
         "  removes those addresses again\n";
}

// `arguments` holds the options alone, without the program's name, since the first entry is
// already read as an option. A repeated option overwrites the earlier value, so the last one
// counts. After --help the rest is still parsed, and a later mistake still makes the whole call
// fail.
std::optional<BackendOptions> BackendOptions::Parse(const std::vector<std::string>& arguments, std::string& error) {
  BackendOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const auto& name = arguments[i];
    if (name == "--help") {
      options.help = true;
      continue;
    }
    if (name == "--no-client-limits") {
      options.clientLimits = false;
      continue;
    }
    const ValuedOption* option = nullptr;
    for (const auto& candidate : ValuedOptions()) {
      if (candidate.name == name) option = &candidate;
    }
    if (!option) {
      error = "Unknown option " + name;
      return std::nullopt;
    }
    // Tested before the index moves on, so a valued option at the very end gives a message instead
    // of a read past the list.
    if (i + 1 >= arguments.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    // Moves the index onto the value, so the loop does not take it for an option name. For "--port
    // 8080" at positions 0 and 1, the next round starts at 2. The following argument is the value
    // whatever it looks like, even with leading dashes.
    const auto& value = arguments[++i];
    if (!option->read(options, value)) {
      error = "Bad value for " + name + ": " + value;
      return std::nullopt;
    }
  }
  // Checked after the loop, so it sees the final value: an empty --data-dir followed by a good one
  // passes.
  if (options.dataDir.empty()) {
    error = "The data folder must not be empty";
    return std::nullopt;
  }
  return options;
}

}  // namespace velmora::sample_backend
