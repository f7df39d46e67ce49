#pragma once

#include "backend/support/TestAccountBackend.h"
#include "sample_backend/routes/SampleBackendState.h"
#include "support/LocalHttpServer.h"

namespace velmora::testing {

// Serves the sample backend's application and banner routes on the local
// server under /api/ (routes set afterwards win); the state must outlive the
// server's use of it.
void ServeSampleRoutes(LocalHttpServer& server, sample_backend::SampleBackendState& state);
// The same for the account routes and the authorize page, answered by the
// sample backend's own account logic.
void ServeAccountRoutes(LocalHttpServer& server, TestAccountBackend& accounts);

}  // namespace velmora::testing
