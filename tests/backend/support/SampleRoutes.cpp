#include "backend/support/SampleRoutes.h"

#include "sample_backend/routes/AppRoutes.h"

namespace velmora::testing {

void ServeSampleRoutes(LocalHttpServer& server, sample_backend::SampleBackendState& state) {
  server.On("*", "/api/*", [&state](const ReceivedRequest& received) {
    sample_backend::RouteRequest request{received.method, received.path, received.query, received.headers,
                                         received.body};
    auto response = sample_backend::RouteAppRequest(request, state);
    if (!response) return ScriptedReply::Status(404, "Not Found");
    ScriptedReply reply;
    reply.status = response->status;
    reply.body = response->body;
    reply.contentType = response->contentType;
    return reply;
  });
}

}  // namespace velmora::testing
