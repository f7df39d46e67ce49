#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace velmora {

// Why a backend call failed; None for a success.
enum class ApiErrorKind : std::int32_t {
  None = 0,
  // No usable exchange took place: refused, unreachable, timed out, dropped,
  // or the answer could not be taken in.
  Network = 1,
  // The server answered with an error status; callers also use it for input
  // they reject before sending.
  Http = 2,
  // The answer could not be decoded, or the caller found it unusable.
  Exception = 3,
};

// The outcome of one backend operation, as a value: callers never see an
// exception for a network, HTTP or answer problem, only a failed result.
//
//   auto result = co_await client->SendJsonAsync<ConfigRecord>(url, "GET");
//   if (result.IsSuccess()) Use(result.Value());
//   else log->Warning(result.Error());
//
// StatusCode is the HTTP status of the answer (0 when none arrived); callers
// put 400 or 401 on their own validation failures.
template <class T>
class ApiResult {
 public:
  static ApiResult Success(T value, std::int64_t statusCode) {
    return ApiResult(std::move(value), true, {}, statusCode, ApiErrorKind::None);
  }
  static ApiResult Failure(std::string error, std::int64_t statusCode, ApiErrorKind kind) {
    return ApiResult(T{}, false, std::move(error), statusCode, kind);
  }
  // The same failure for another value type (a failed send passed on).
  template <class U>
  static ApiResult FailureFrom(const ApiResult<U>& failure) {
    return Failure(failure.Error(), failure.StatusCode(), failure.ErrorKind());
  }

  // The decoded answer; T's default for failures and for empty successes.
  const T& Value() const { return value_; }
  bool IsSuccess() const { return isSuccess_; }
  // Empty for a success.
  const std::string& Error() const { return error_; }
  std::int64_t StatusCode() const { return statusCode_; }
  ApiErrorKind ErrorKind() const { return errorKind_; }

 private:
  ApiResult(T value, bool isSuccess, std::string error, std::int64_t statusCode, ApiErrorKind kind)
      : value_(std::move(value)), isSuccess_(isSuccess), error_(std::move(error)), statusCode_(statusCode), errorKind_(kind) {}

  T value_;
  bool isSuccess_ = false;
  std::string error_;
  std::int64_t statusCode_ = 0;
  ApiErrorKind errorKind_ = ApiErrorKind::None;
};

// The value of results that carry none.
struct ApiNoValue {
  bool operator==(const ApiNoValue&) const = default;
};

}  // namespace velmora
