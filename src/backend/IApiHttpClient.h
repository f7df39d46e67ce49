#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "backend/ApiResult.h"
#include "engine/core/Json.h"
#include "engine/core/Task.h"

namespace velmora {

// One JSON request to a backend.
struct ApiRequest {
  // Absolute address (IServerChoice::BuildUrl, or a fixed absolute address).
  std::string url;
  // Upper-case verb: GET, POST, PUT, PATCH, DELETE.
  std::string method = "GET";
  // Sent as UTF-8 JSON when present.
  std::optional<engine::json::OrderedJson> body;
  // The access token; empty for an anonymous request.
  std::string bearerToken;
};

// Reads a successful answer's body into the caller's value; throws when the
// body does not decode (the failure then has kind 3).
using ApiBodyDecoder = std::function<void(const std::string& body)>;

// JSON over HTTP for every backend call: a 30 s time-out, GET requests retried
// after network failures and 5xx answers, and failures told to the user
// through the error notices. Never throws for a network, HTTP or answer
// problem; an exception while building the request fails the task.
//
//   auto result = co_await http->SendJsonAsync<TokenPairResponse>(
//       urls->BuildUrl(routes::kSignInPath), "POST", body, {});
class IApiHttpClient {
 public:
  virtual ~IApiHttpClient() = default;

  // The request with its retries. `decode` runs on a success whose status is
  // not 204 and whose body is not blank (204 and a blank body are successes
  // with no value).
  virtual engine::Task<ApiResult<ApiNoValue>> SendAsync(ApiRequest request, ApiBodyDecoder decode) = 0;

  // Decodes the answer as T (a VELMORA_JSON_RECORD type, std::optional of one
  // when a "null" answer must differ from an empty record, or
  // engine::json::Json for an untyped answer).
  template <class T>
  engine::Task<ApiResult<T>> SendJsonAsync(std::string url, std::string method,
                                           std::optional<engine::json::OrderedJson> body = std::nullopt,
                                           std::string bearerToken = {}) {
    auto value = std::make_shared<T>();
    ApiRequest request{std::move(url), std::move(method), std::move(body), std::move(bearerToken)};
    auto sent = co_await SendAsync(std::move(request),
                                   [value](const std::string& text) { *value = engine::json::Deserialize<T>(text); });
    if (!sent.IsSuccess()) co_return ApiResult<T>::FailureFrom(sent);
    co_return ApiResult<T>::Success(std::move(*value), sent.StatusCode());
  }

  // The same with a record body, written with its JSON names in member order.
  template <class T, engine::json::JsonRecord Body>
  engine::Task<ApiResult<T>> SendJsonAsync(std::string url, std::string method, const Body& body,
                                           std::string bearerToken = {}) {
    return SendJsonAsync<T>(std::move(url), std::move(method), engine::json::ToJson(body), std::move(bearerToken));
  }
};

}  // namespace velmora
