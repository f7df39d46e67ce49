#include "sample_backend/server/BackendServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "backend/BackendRoutes.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "sample_backend/routes/AppRoutes.h"
#include "sample_backend/server/ConfigDocument.h"
#include "sample_backend/server/ServerPaths.h"

namespace velmora::sample_backend {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view kKeyFileName = "token-key.hex";
constexpr std::string_view kDatabaseFileName = "accounts.sqlite";

std::int64_t SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The token signing key: made on first start and kept readable by the owner
// only, so tokens stay valid across restarts and no key is built in.
engine::crypto::Bytes LoadOrCreateKey(const fs::path& file) {
  if (auto text = engine::files::ReadAllText(file)) {
    if (auto key = engine::crypto::FromHex(engine::text::Trim(*text)); key && key->size() >= 32) return *key;
    throw std::runtime_error("The token key file " + file.string() + " is damaged; remove it to make a new key");
  }
  auto key = engine::crypto::RandomBytes(32);
  std::string error;
  if (!engine::files::WriteAtomically(file, engine::crypto::ToHex(key), &error, 0600)) {
    throw std::runtime_error("Cannot write the token key: " + error);
  }
  return key;
}

RouteRequest ToRouteRequest(const httplib::Request& request) {
  RouteRequest route;
  route.method = request.method;
  route.path = request.path;
  for (const auto& [name, value] : request.params) route.query.emplace_back(name, value);
  for (const auto& [name, value] : request.headers) route.headers.emplace(name, value);
  if (request.is_multipart_form_data()) {
    for (const auto& [name, file] : request.files) route.parts.push_back({file.name, file.filename, file.content});
  } else {
    route.body = request.body;
  }
  return route;
}

}  // namespace

BackendServer::BackendServer(BackendOptions options, OperatorLog log, SecondsClock clock)
    : options_(std::move(options)),
      log_(std::move(log)),
      clock_(clock ? std::move(clock) : SecondsClock(SystemSeconds)) {
  std::error_code error;
  fs::create_directories(options_.dataDir, error);
  if (error)
    throw std::runtime_error("Cannot create the data folder " + options_.dataDir.string() + ": " + error.message());
  if (options_.assetsDir.empty()) {
    const char* fromEnvironment = std::getenv("VELMORA_ASSETS");
    options_.assetsDir = fromEnvironment && *fromEnvironment ? fromEnvironment : engine::BuildPaths::DefaultAssetsDir();
  }
  store_ = std::make_unique<AccountStore>(options_.dataDir / kDatabaseFileName);
  hasher_ = std::make_unique<PasswordHasher>(options_.pbkdf2Iterations);
  signer_ = std::make_unique<TokenSigner>(LoadOrCreateKey(options_.dataDir / kKeyFileName));
  AccountPolicy policy;
  policy.accessTokenSeconds = options_.accessTokenSeconds;
  accounts_ = std::make_unique<AccountService>(*store_, *hasher_, *signer_, policy, clock_, log_);
  files_ = std::make_unique<FileRoutes>(options_.assetsDir, options_.dataDir, *accounts_, clock_);
  speech_ = std::make_unique<SpeechService>(options_.dataDir / "speech", options_.speechProgram, *accounts_, log_);
  appState_.SetConfig(ConfigDocument::Build(options_.assetsDir, log_));
}

BackendServer::~BackendServer() { Stop(); }

bool BackendServer::MakeStaff(const BackendOptions& options, std::string& message) {
  const auto database = options.dataDir / kDatabaseFileName;
  std::error_code error;
  if (!fs::exists(database, error)) {
    message = "No accounts database in " + options.dataDir.string() + " (give the server's --data-dir)";
    return false;
  }
  AccountStore store(database);
  auto account = store.FindByEmail(engine::text::Trim(options.makeStaff));
  if (!account) {
    message = "No account uses " + options.makeStaff + " in " + options.dataDir.string();
    return false;
  }
  store.AddRole(account->id, routes::kStaffRole);
  message = account->email + " is staff: its profile shows the voice-over tool from its next profile read";
  return true;
}

RouteResponse BackendServer::Handle(const RouteRequest& request) {
  try {
    // The server probes and the quiet checks: any answer means the server is there.
    if (request.path == "/" || std::find(std::begin(routes::kQuietGetPaths), std::end(routes::kQuietGetPaths),
                                         request.path) != std::end(routes::kQuietGetPaths)) {
      return RouteResponse::Json(R"({"success":true,"message":"velmora-backend"})");
    }
    if (request.method == "GET" && request.path == paths::kCountryLookupPath) {
      // The three lookup services' reply forms in one answer; a loopback
      // client is taken to be in the secondary region.
      return RouteResponse::Json(R"({"success":"true","country_code":"US","country":"US"})");
    }
    // Banner events come from signed-in users: the token must be one this server signed.
    if (request.path == routes::kBannerEventPath && !accounts_->Authenticate(request)) {
      return RouteResponse::Error(401, "Sign-in required");
    }
    if (auto response = accounts_->Route(request)) return *response;
    if (auto response = files_->Route(request)) return *response;
    if (auto response = speech_->Route(request)) return *response;
    if (auto response = RouteAppRequest(request, appState_)) return *response;
    return RouteResponse::Error(404, "No such route");
  } catch (const std::exception& error) {
    log_(std::string("Error in ") + request.method + " " + request.path + ": " + error.what());
    return RouteResponse::Error(500, "The server failed to answer");
  }
}

int BackendServer::Bind() {
  http_ = std::make_unique<httplib::Server>();
  http_->set_payload_max_length(options_.maxBodyBytes);
  // Idle connections close soon, so a stop does not wait long for them.
  http_->set_keep_alive_timeout(1);
  http_->set_keep_alive_max_count(1000);
  const int threads = options_.threads;
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  auto serve = [this](const httplib::Request& request, httplib::Response& response) {
    auto answer = Handle(ToRouteRequest(request));
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers) response.set_header(name, value);
    if (!answer.body.empty() || answer.status != 204) response.set_content(answer.body, answer.contentType);
  };
  for (auto* method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
    std::string name = method;
    if (name == "GET") http_->Get(".*", serve);
    if (name == "POST") http_->Post(".*", serve);
    if (name == "PUT") http_->Put(".*", serve);
    if (name == "PATCH") http_->Patch(".*", serve);
    if (name == "DELETE") http_->Delete(".*", serve);
  }
  http_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return;
    auto error =
        RouteResponse::Error(response.status, response.status == 413 ? "The body is too large" : "Bad request");
    response.set_content(error.body, error.contentType);
  });
  int port = options_.port == 0 ? http_->bind_to_any_port(options_.host)
                                : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
  if (port <= 0) throw std::runtime_error("Cannot bind " + options_.host + ":" + std::to_string(options_.port));
  if (!options_.portFile.empty()) {
    std::string error;
    if (!engine::files::WriteAtomically(options_.portFile, std::to_string(port), &error)) {
      throw std::runtime_error("Cannot write the port file: " + error);
    }
  }
  return port;
}

void BackendServer::Run() {
  if (http_) http_->listen_after_bind();
}

void BackendServer::Stop() {
  if (http_) http_->stop();
}

}  // namespace velmora::sample_backend
