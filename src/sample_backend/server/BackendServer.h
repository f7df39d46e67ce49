#pragma once

#include <memory>
#include <mutex>

#include "sample_backend/routes/SampleBackendState.h"
#include "sample_backend/routes/AccountService.h"
#include "sample_backend/server/BackendOptions.h"
#include "sample_backend/server/FileRoutes.h"
#include "sample_backend/server/SpeechService.h"

namespace httplib {
class Server;
}

namespace velmora::sample_backend {

// The sample backend: every route the client uses, on one HTTP server over
// the data folder (created on first start). Routes answer JSON errors; a
// body over the size limit is refused with 413, an unknown route with 404,
// and a failure inside a route with 500 and a logged reason.
class BackendServer {
 public:
  BackendServer(BackendOptions options, OperatorLog log, SecondsClock clock = {});
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Binds the address; the bound port. Throws std::runtime_error when it cannot.
  int Bind();
  // Serves until Stop (from another thread or a signal handler's thread).
  void Run();
  void Stop();

  // Gives the account of options.makeStaff in the data folder's database the
  // staff role, without serving. False, with the reason in `message`, when
  // the folder has no database or no such account; the confirmation otherwise.
  static bool MakeStaff(const BackendOptions& options, std::string& message);

  // The answer to one request, as the HTTP layer hands it on.
  RouteResponse Handle(const RouteRequest& request);

  AccountStore& Store() { return *store_; }

 private:
  BackendOptions options_;
  OperatorLog log_;
  SecondsClock clock_;
  std::unique_ptr<AccountStore> store_;
  std::unique_ptr<PasswordHasher> hasher_;
  std::unique_ptr<TokenSigner> signer_;
  std::unique_ptr<AccountService> accounts_;
  std::unique_ptr<FileRoutes> files_;
  std::unique_ptr<SpeechService> speech_;
  SampleBackendState appState_;
  std::unique_ptr<httplib::Server> http_;
};

}  // namespace velmora::sample_backend
