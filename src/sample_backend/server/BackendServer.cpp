/*
 * Assembles the sample backend and answers its requests. The constructor prepares the data folder,
 * the signing key, the account, file and speech services and the configuration; Bind then creates
 * the HTTP server and adds the links that need the real port, and Run and Stop pass on to that
 * server. Each request enters through Handle, which calls Route to offer it to one service after
 * another and turns a miss caused by a wrong method into a 405. MakeStaff works on the database
 * alone, without a server object.
 */
#include "sample_backend/server/BackendServer.h"

#include <sys/stat.h>
#include <unistd.h>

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
#include "sample_backend/routes/InfoPages.h"
#include "sample_backend/server/ConfigDocument.h"
#include "sample_backend/server/ServerPaths.h"

namespace velmora::sample_backend {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view kKeyFileName = "token-key.hex";
// Used by both the constructor and MakeStaff, so that the role is given in the very database the
// server reads.
constexpr std::string_view kDatabaseFileName = "accounts.sqlite";

std::int64_t SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The token signing key: made on first start and kept readable by the owner
// only, so tokens stay valid across restarts and no key is built in.
engine::crypto::Bytes LoadOrCreateKey(const fs::path& file) {
  // An existing file must hold at least 32 bytes as hex, that is 64 digits, with space around them
  // ignored. Anything else stops the start instead of being replaced, because a new key would make
  // every token signed so far invalid.
  if (auto text = engine::files::ReadAllText(file)) {
    if (auto key = engine::crypto::FromHex(engine::text::Trim(*text)); key && key->size() >= 32) return *key;
    throw std::runtime_error("The token key file " + file.string() + " is damaged; remove it to make a new key");
  }
  auto key = engine::crypto::RandomBytes(32);
  std::string error;
  // The key is stored before it is used. If that fails the server does not start, as tokens signed
  // with an unsaved key would stop working at the next start.
  if (!engine::files::WriteAtomically(file, engine::crypto::ToHex(key), &error, 0600)) {
    throw std::runtime_error("Cannot write the token key " + file.string() + ": " + error);
  }
  return key;
}

// The worker lanes of the HTTP server.
enum Lane : std::size_t { kRequests = 0, kPasswords = 1, kSpeech = 2 };

bool IsQuietPath(std::string_view path) {
  return path == "/" || std::find(std::begin(routes::kQuietGetPaths), std::end(routes::kQuietGetPaths), path) !=
                            std::end(routes::kQuietGetPaths);
}

// The methods a known route serves, for a 405's Allow header; empty for a
// path no route of this table knows (such a path answers 404 as it is).
std::string_view AllowedMethods(std::string_view path) {
  using namespace routes;
  // This table only describes the routes; the services decide what they serve. A route added to a
  // service needs an entry here too, or a wrong method on it gets the plain 404.
  constexpr std::string_view kGet = "GET, HEAD";
  constexpr std::string_view kPost = "POST";
  if (IsQuietPath(path) || path == paths::kCountryLookupPath || path == kLookupPath || path == kAppConfigPath ||
      path == InfoPages::kTermsPath || path == InfoPages::kPrivacyPath) {
    return kGet;
  }
  for (auto post : {kRegistrationCodePath, kResetCodePath, kRegisterWithCodePath, kRegisterPath,
                    kCodeConfirmationPath, kSignInPath, kRefreshPath, kSignOutPath, kLoopbackExchangePath,
                    kAuthorizationCodeExchangePath, kBrowserResultExchangePath, kAnalyticsIdPath, kProfileChangePath,
                    kAppMessagePath, kBannerPath, kBannerEventPath, kSupportReportPath, kRequestedLogPath,
                    paths::kAnalyticsEventsPath}) {
    if (path == post) return kPost;
  }
  if (path == kAuthorizePath) return "GET, HEAD, POST";
  if (path == kProfilePath) return "GET, HEAD, DELETE";
  if (path == kCountryPath || path == kNumericValuePath) return "PATCH";
  if (path == kDevicePath || path == kUpdatePath) return "PUT";
  if (path == kTtsStatusPath) return kGet;
  // These routes carry more after the prefix, such as a file's relative path, so they are matched
  // by their beginning, after the exact paths above.
  for (auto prefix : {kContentCatalogPath, paths::kContentFilesPath, paths::kSectionPicturesPath, kTtsRecordsPath,
                      kTtsAudioPath, kTtsLanguageFilePath}) {
    if (path.starts_with(prefix)) return kGet;
  }
  if (path.starts_with(kTtsItemPath)) return kPost;
  return {};
}

// Compares whole entries: "GET, HEAD, POST" is split into three names, so "HEAD" matches and "HEA"
// does not.
bool Allows(std::string_view allowed, std::string_view method) {
  for (const auto& item : engine::text::Split(allowed, ',', engine::text::SplitTrim | engine::text::SplitRemoveEmpty)) {
    if (item == method) return true;
  }
  return false;
}

RouteResponse MethodNotAllowed(std::string_view allowed) {
  auto response = RouteResponse::Error(405, "Method not allowed");
  response.headers.emplace_back("Allow", std::string(allowed));
  return response;
}

}  // namespace

// Throws when the folder cannot be created or the key cannot be read or written, so a constructed
// server has all its services. No port is opened yet; that is left to Bind. An empty `clock` is
// replaced by the system's time.
BackendServer::BackendServer(BackendOptions options, OperatorLog log, SecondsClock clock,
                             MillisecondsClock steadyClock)
    : options_(std::move(options)),
      log_(std::move(log)),
      clock_(clock ? std::move(clock) : SecondsClock(SystemSeconds)),
      steadyClock_(std::move(steadyClock)) {
  std::error_code error;
  fs::create_directories(options_.dataDir, error);
  if (error)
    throw std::runtime_error("Cannot create the data folder " + options_.dataDir.string() + ": " + error.message());
  // The accounts, the key and the reports are the owner's alone (what the
  // owner may do is left as it is).
  struct stat folder {};
  // Only group and other permissions are removed, and only on a folder this user owns: 0755
  // becomes 0700, 0550 becomes 0500, and 0700 is left untouched.
  if (::stat(options_.dataDir.c_str(), &folder) == 0 && folder.st_uid == ::geteuid() && (folder.st_mode & 077)) {
    ::chmod(options_.dataDir.c_str(), folder.st_mode & 0700);
  }
  if (!options_.clientLimits) {
    // One address is every client: nothing counts by it.
    auto& policy = options_.accountPolicy;
    // This changes options_ itself, so it must run before the policy and the file limits are
    // copied from it further down.
    for (auto* limit : {&policy.codeTriesPerClient, &policy.codeRequestsPerClient, &policy.passwordTriesPerClient,
                        &options_.reportsPerClient, &options_.eventPostsPerClient}) {
      limit->count = 0;
    }
    // One address may then hold as many connections as the whole server allows, so the limit for a
    // single address can never be reached first.
    options_.maxClientConnections = options_.maxConnections;
  }
  // An --assets folder wins, then a VELMORA_ASSETS variable that is not empty, then the folder
  // known from the build.
  if (options_.assetsDir.empty()) {
    const char* fromEnvironment = std::getenv("VELMORA_ASSETS");
    options_.assetsDir = fromEnvironment && *fromEnvironment ? fromEnvironment : engine::BuildPaths::DefaultAssetsDir();
  }
  // The order matters: the account service keeps references to the store, the hasher and the
  // signer, and the file and speech services are given the account service. Each must exist before
  // the next is made and outlive it.
  store_ = std::make_unique<AccountStore>(options_.dataDir / kDatabaseFileName);
  hasher_ = std::make_unique<PasswordHasher>(options_.pbkdf2Iterations);
  signer_ = std::make_unique<TokenSigner>(LoadOrCreateKey(options_.dataDir / kKeyFileName));
  AccountPolicy policy = options_.accountPolicy;
  // The command line's token lifetime replaces the one in the account policy, so a value set in
  // accountPolicy.accessTokenSeconds has no effect.
  policy.accessTokenSeconds = options_.accessTokenSeconds;
  accounts_ = std::make_unique<AccountService>(*store_, *hasher_, *signer_, policy, clock_, log_);
  FileRoutes::Limits fileLimits;
  fileLimits.maxReports = options_.maxReports;
  fileLimits.maxReportBytes = options_.maxReportBytes;
  fileLimits.maxEventFileBytes = options_.maxEventFileBytes;
  fileLimits.reportsPerClient = options_.reportsPerClient;
  fileLimits.eventPostsPerClient = options_.eventPostsPerClient;
  files_ = std::make_unique<FileRoutes>(options_.assetsDir, options_.dataDir, *accounts_, clock_, fileLimits, log_);
  SpeechService::Limits speechLimits;
  speechLimits.seconds = options_.speechSeconds;
  speechLimits.maxRecords = options_.maxSpeechRecords;
  speech_ = std::make_unique<SpeechService>(options_.dataDir / "speech", options_.speechProgram, *accounts_, log_,
                                            speechLimits, steadyClock_);
  // This first version has no page links, because the port is not known until Bind.
  appState_.SetConfig(ConfigDocument::Build(options_.assetsDir, options_.dataDir, log_));
}

// The HTTP server's handler calls back into this object, so it is stopped before the members are
// destroyed.
BackendServer::~BackendServer() { Stop(); }

bool BackendServer::MakeStaff(const BackendOptions& options, std::string& message) {
  const auto database = options.dataDir / kDatabaseFileName;
  std::error_code error;
  // A mistyped folder is reported here, before the store is opened. With the error argument a
  // failed look-up does not throw and counts as a missing database.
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

// Route runs first and its answer is replaced only if it is a 404 or 405 for a method the table
// does not list. A GET for a missing content file therefore stays a 404, and a banner event
// without a valid token stays a 401 whatever its method.
RouteResponse BackendServer::Handle(const RouteRequest& request) {
  const auto allowed = AllowedMethods(request.path);
  auto response = Route(request);
  // A known route asked with a method it does not serve.
  if (!allowed.empty() && !Allows(allowed, request.method) && (response.status == 404 || response.status == 405)) {
    return MethodNotAllowed(allowed);
  }
  return response;
}

RouteResponse BackendServer::Route(const RouteRequest& request) {
  try {
    // The server probes and the quiet checks: any answer means the server is there.
    if (IsQuietPath(request.path)) {
      if (request.method != "GET") return MethodNotAllowed(AllowedMethods(request.path));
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
    // Each service returns nothing for a request that is not its own, and the first answer ends
    // the search. Where two services would match the same path, the earlier one wins.
    if (auto response = accounts_->Route(request)) return *response;
    if (auto response = files_->Route(request)) return *response;
    if (auto response = speech_->Route(request)) return *response;
    if (auto response = RouteAppRequest(request, appState_)) return *response;
    if (auto response = InfoPages::Route(request)) return *response;
    return RouteResponse::Error(404, "No such route");
  } catch (const std::exception& error) {
    // The cause goes to the operator's log; the client gets only a fixed text. Catching it here
    // lets Handle return an ordinary response after a service has thrown.
    log_(std::string("Error in ") + request.method + " " + request.path + ": " + error.what());
    return RouteResponse::Error(500, "The server failed to answer");
  }
}

// Must be called before Run. Returns the port in use, which differs from the option when that is
// 0, and throws if the port file cannot be written.
int BackendServer::Bind() {
  HttpServerLimits limits;
  limits.maxBodyBytes = options_.maxBodyBytes;
  limits.maxHeaderBytes = options_.maxHeaderBytes;
  limits.maxHeaders = options_.maxHeaders;
  limits.maxBufferedBytes = options_.maxBufferedBytes;
  limits.hostNames = {options_.host};
  limits.maxConnections = options_.maxConnections;
  limits.maxClientConnections = options_.maxClientConnections;
  limits.headerMilliseconds = options_.headerMilliseconds;
  limits.bodyMilliseconds = options_.bodyMilliseconds;
  limits.idleMilliseconds = options_.idleMilliseconds;
  // The entries stand in the order of the Lane values, which index this list. Each pair is a
  // thread count and how many requests may wait: with the defaults speech runs 2 at a time and
  // lets 4 wait.
  limits.lanes = {{options_.threads, 4096}, {options_.hashThreads, 1024}, {options_.speechThreads, options_.maxWaitingSpeech}};
  // Picks the lane before the request is handled, so slow password hashing and speech runs use up
  // their own threads and leave the ordinary ones free.
  auto lane = [](const RouteRequest& request) -> std::size_t {
    if (AccountService::HashesPassword(request)) return kPasswords;
    if (SpeechService::RunsTheEngine(request)) return kSpeech;
    return kRequests;
  };
  http_ = std::make_unique<HttpServer>(
      limits, [this](const RouteRequest& request) { return Handle(request); }, lane, log_, steadyClock_);
  int port = http_->Bind(options_.host, options_.port);
  // The configuration's page links name the address the server listens on.
  const bool ipv6 = options_.host.find(':') != std::string::npos;
  auto config = appState_.Config();
  ConfigDocument::AddPageLinks(config, "http://" + (ipv6 ? "[" + options_.host + "]" : options_.host) + ":" +
                                           std::to_string(port));
  appState_.SetConfig(std::move(config));
  // Comes after the bind and the configuration update, so the file names a port that is already
  // taken and whose page links are set.
  if (!options_.portFile.empty()) {
    std::string error;
    if (!engine::files::WriteAtomically(options_.portFile, std::to_string(port), &error)) {
      throw std::runtime_error("Cannot write the port file: " + error);
    }
  }
  return port;
}

// Returns at once if Bind has not been called, since there is no HTTP server to run.
void BackendServer::Run() {
  if (http_) http_->Run();
}

// May be called before Bind, where it does nothing. The destructor calls it again after an
// explicit Stop, so stopping twice has to stay possible.
void BackendServer::Stop() {
  if (http_) http_->Stop();
}

}  // namespace velmora::sample_backend
