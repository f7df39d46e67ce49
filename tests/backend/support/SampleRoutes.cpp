#include "backend/support/SampleRoutes.h"

#include "sample_backend/routes/AppRoutes.h"

namespace velmora::testing {

namespace {

template <class State, class Router>
void Serve(LocalHttpServer& server, State& state, Router route) {
  server.On("*", "/api/*", [&state, route](const ReceivedRequest& received) {
    sample_backend::RouteRequest request{received.method, received.path, received.query, received.headers,
                                         received.body, {}};
    auto response = route(request, state);
    if (!response) return ScriptedReply::Status(404, "Not Found");
    ScriptedReply reply;
    reply.status = response->status;
    reply.body = response->body;
    reply.contentType = response->contentType;
    reply.headers = response->headers;
    return reply;
  });
}

}  // namespace

void ServeSampleRoutes(LocalHttpServer& server, sample_backend::SampleBackendState& state) {
  Serve(server, state, sample_backend::RouteAppRequest);
}

void ServeAccountRoutes(LocalHttpServer& server, TestAccountBackend& accounts) {
  Serve(server, accounts, [](const sample_backend::RouteRequest& request, TestAccountBackend& backend) {
    return backend.Route(request);
  });
}

}  // namespace velmora::testing
