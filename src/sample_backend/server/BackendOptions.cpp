#include "sample_backend/server/BackendOptions.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace velmora::sample_backend {
namespace {

template <typename T>
bool ReadNumber(const std::string& text, T& out, T min, T max) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

const char* BackendOptions::Usage() {
  return "Usage: velmora-backend [options]\n"
         "  --host ADDRESS            address to bind (default 127.0.0.1)\n"
         "  --port N                  port to bind; 0 picks a free one (default 0)\n"
         "  --port-file FILE          write the bound port to FILE once listening\n"
         "  --data-dir PATH           accounts database, reports, events, speech (default ./velmora-backend-data)\n"
         "  --assets PATH             built-in content to serve (default: the build's assets)\n"
         "  --token-lifetime SECONDS  access token lifetime (default 900)\n"
         "  --pbkdf2-iterations N     password hash iterations for new hashes (default 210000)\n"
         "  --max-body BYTES          largest request body accepted (default 8 MiB)\n"
         "  --threads N               request threads, one per open connection (default 16)\n"
         "  --speech-program PATH     the espeak-ng program (default espeak-ng)\n"
         "  --make-staff EMAIL        give the account of EMAIL in the data folder the staff role (the\n"
         "                            voice-over tool and its speech routes), then end; may run beside\n"
         "                            the server, whose next profile read shows the role\n"
         "  --help                    this text\n"
         "velmora-backend --point-client PREFERENCES URL\n"
         "  points the application's preferences file at the server at URL\n"
         "velmora-backend --forget-client PREFERENCES\n"
         "  removes those addresses again\n";
}

std::optional<BackendOptions> BackendOptions::Parse(const std::vector<std::string>& arguments, std::string& error) {
  BackendOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const auto& name = arguments[i];
    if (name == "--help") {
      options.help = true;
      continue;
    }
    static constexpr std::string_view kValued[] = {"--host",    "--port",           "--port-file",         "--data-dir",
                                                   "--assets",  "--token-lifetime", "--pbkdf2-iterations", "--max-body",
                                                   "--threads", "--speech-program",   "--make-staff"};
    if (std::find(std::begin(kValued), std::end(kValued), name) == std::end(kValued)) {
      error = "Unknown option " + name;
      return std::nullopt;
    }
    if (i + 1 >= arguments.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    const auto& value = arguments[++i];
    bool ok = true;
    if (name == "--host") {
      options.host = value;
    } else if (name == "--port") {
      ok = ReadNumber(value, options.port, 0, 65535);
    } else if (name == "--port-file") {
      options.portFile = value;
    } else if (name == "--data-dir") {
      options.dataDir = value;
    } else if (name == "--assets") {
      options.assetsDir = value;
    } else if (name == "--token-lifetime") {
      ok = ReadNumber<std::int64_t>(value, options.accessTokenSeconds, 1, 366LL * 24 * 3600);
    } else if (name == "--pbkdf2-iterations") {
      ok = ReadNumber(value, options.pbkdf2Iterations, 1, 10'000'000);
    } else if (name == "--max-body") {
      ok = ReadNumber<std::size_t>(value, options.maxBodyBytes, 1, std::size_t{1} << 31);
    } else if (name == "--threads") {
      ok = ReadNumber(value, options.threads, 1, 256);
    } else if (name == "--speech-program") {
      options.speechProgram = value;
    } else if (name == "--make-staff") {
      options.makeStaff = value;
      ok = !value.empty();
    } else {
      error = "Unknown option " + name;
      return std::nullopt;
    }
    if (!ok) {
      error = "Bad value for " + name + ": " + value;
      return std::nullopt;
    }
  }
  if (options.dataDir.empty()) {
    error = "The data folder must not be empty";
    return std::nullopt;
  }
  return options;
}

}  // namespace velmora::sample_backend
