#pragma once

#include <memory>
#include <mutex>

#include "sample_backend/routes/SampleBackendState.h"
#include "sample_backend/routes/AccountService.h"
#include "sample_backend/server/BackendOptions.h"
#include "sample_backend/server/FileRoutes.h"
#include "sample_backend/server/HttpServer.h"
#include "sample_backend/server/SpeechService.h"

namespace velmora::sample_backend {

// The sample backend: every route the client uses, on one HTTP server
// (HttpServer) over the data folder (created on first start, readable by
// its owner only). Routes answer JSON errors; a request beyond the limits is
// refused with 413, 429, 431 or 503, an unknown route with 404, a method a
// known route does not serve with 405 and the methods it does in `Allow`,
// and a failure inside a route with 500 and a logged reason. Requests that
// check passwords and those that run the speech engine have threads of
// their own, so that neither holds up the rest.
class BackendServer {
 public:
  // `clock` is the routes' time (codes, tokens, limits); `steadyClock` times
  // the connections' deadlines and the speech engine's runs (a steady clock
  // by default).
  BackendServer(BackendOptions options, OperatorLog log, SecondsClock clock = {}, MillisecondsClock steadyClock = {});
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Binds the address; the bound port. Throws std::runtime_error when it cannot.
  int Bind();
  // Serves until Stop (from another thread or a signal handler's thread).
  void Run();
  // From any thread.
  void Stop();

  // Gives the account of options.makeStaff in the data folder's database the
  // staff role, without serving. False, with the reason in `message`, when
  // the folder has no database or no such account; the confirmation otherwise.
  static bool MakeStaff(const BackendOptions& options, std::string& message);

  // The answer to one request, as the HTTP layer hands it on.
  RouteResponse Handle(const RouteRequest& request);

  AccountStore& Store() { return *store_; }
  // What the application routes received.
  SampleBackendState& AppState() { return appState_; }

 private:
  RouteResponse Route(const RouteRequest& request);

  BackendOptions options_;
  OperatorLog log_;
  SecondsClock clock_;
  MillisecondsClock steadyClock_;
  std::unique_ptr<AccountStore> store_;
  std::unique_ptr<PasswordHasher> hasher_;
  std::unique_ptr<TokenSigner> signer_;
  std::unique_ptr<AccountService> accounts_;
  std::unique_ptr<FileRoutes> files_;
  std::unique_ptr<SpeechService> speech_;
  SampleBackendState appState_;
  std::unique_ptr<HttpServer> http_;
};

}  // namespace velmora::sample_backend
