// The sample backend's request handling, with the access tokens it checks:
// up to four requests against a fresh backend, so that one input can
// register, sign in and then call the routes of a signed-in user.
//
// Input: requests separated by a line "---". Each request is a line
// "METHOD /path?query", a token line and the body. The token line is sent as
// the bearer token as it stands, or, when it holds a tab, read as
// "<header JSON>\t<claims JSON>" and signed with the backend's own key, so
// that the token check reads header and claims an attacker cannot sign.
// A route that fails (the backend's 500 for an exception) is a fault.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/web/Url.h"
#include "sample_backend/server/BackendServer.h"
#include "support/TempDir.h"

namespace {

using namespace velmora;
using namespace velmora::sample_backend;
namespace crypto = engine::crypto;

constexpr std::size_t kMaxRequests = 4;
constexpr std::string_view kSeparator = "\n---\n";

struct Backend {
  Backend() : folder("velmora-fuzz-backend") {
    key = crypto::RandomBytes(32);
    if (!engine::files::WriteAtomically(folder / "token-key.hex", crypto::ToHex(key))) __builtin_trap();
  }
  velmora::testing::TempDir folder;
  crypto::Bytes key;
};

Backend& Shared() {
  static Backend backend;
  return backend;
}

std::string SignedToken(std::string_view header, std::string_view claims, const crypto::Bytes& key) {
  const auto signingInput = crypto::Base64UrlEncode(header) + "." + crypto::Base64UrlEncode(claims);
  return signingInput + "." + crypto::Base64UrlEncode(crypto::HmacSha256(key, crypto::AsBytes(signingInput)));
}

std::string_view NextLine(std::string_view& text) {
  const auto end = text.find('\n');
  auto line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return line;
}

RouteRequest ToRequest(std::string_view text, const crypto::Bytes& key) {
  RouteRequest request;
  const auto first = NextLine(text);
  const auto space = first.find(' ');
  request.method = std::string(first.substr(0, space));
  const auto target = space == std::string_view::npos ? std::string_view("/") : first.substr(space + 1);
  const auto question = target.find('?');
  request.path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) request.query = engine::url::ParseQuery(target.substr(question + 1));
  const auto token = NextLine(text);
  if (const auto tab = token.find('\t'); tab != std::string_view::npos) {
    request.headers.emplace("Authorization", "Bearer " + SignedToken(token.substr(0, tab), token.substr(tab + 1), key));
  } else if (!token.empty()) {
    request.headers.emplace("Authorization", "Bearer " + std::string(token));
  }
  request.headers.emplace("Content-Type", "application/json");
  request.body = std::string(text);
  return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& shared = Shared();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(shared.folder.Path(), ignored)) {
    if (entry.path().filename() != "token-key.hex") std::filesystem::remove_all(entry.path(), ignored);
  }
  BackendOptions options;
  options.dataDir = shared.folder.Path();
  options.pbkdf2Iterations = 1;
  options.speechProgram = "/nonexistent/speech-program";
  bool failed = false;
  BackendServer server(
      options, [&](std::string_view line) { failed = failed || line.starts_with("Error in "); },
      [] { return std::int64_t{1'700'000'000}; });

  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (std::size_t i = 0; i < kMaxRequests && !rest.empty(); ++i) {
    const auto end = rest.find(kSeparator);
    const auto text = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + kSeparator.size());
    auto response = server.Handle(ToRequest(text, shared.key));
    if (failed || response.status < 100 || response.status > 599) __builtin_trap();
  }
  return 0;
}
