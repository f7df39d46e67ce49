/*
 * Every request is recorded with its arguments and stays pending until the test settles it by its
 * position in the list of calls. A test can therefore answer requests in any order, or leave one
 * open, and inspect the language, kind and token each was made with. Answering or failing a call
 * completes the source whose task the requester already holds.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "learning/IContentSource.h"

namespace velmora::learning::testing {

// A content source whose answers the test gives, call by call.
class ScriptedContentSource final : public IContentSource {
 public:
  struct Call {
    std::string language;
    std::string kind;
    engine::CancellationToken token;
    std::shared_ptr<engine::TaskCompletionSource<ApiResult<CatalogDocument>>> answer;
  };

  engine::Task<ApiResult<CatalogDocument>> GetCatalogAsync(std::string language, std::string kind,
                                                           engine::CancellationToken token) override {
    auto answer = std::make_shared<engine::TaskCompletionSource<ApiResult<CatalogDocument>>>();
    calls.push_back({std::move(language), std::move(kind), token, answer});
    return answer->GetTask();
  }

  void Answer(std::size_t call, const CatalogDocument& document) {
    // Calls count from 0 in request order; at() throws when that request has not been made yet.
    calls.at(call).answer->TrySetResult(ApiResult<CatalogDocument>::Success(document, 200));
  }
  void Fail(std::size_t call, std::int64_t status, std::string error) {
    calls.at(call).answer->TrySetResult(ApiResult<CatalogDocument>::Failure(std::move(error), status, ApiErrorKind::Http));
  }

  std::vector<Call> calls;
};

}  // namespace velmora::learning::testing
