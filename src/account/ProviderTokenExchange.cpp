/*
 * Handles one code request as a local save followed by one backend call, so the pending entry
 * exists before the code can arrive. The entry stays stored when the call fails, as nothing here
 * removes it.
 */
#include "account/ProviderTokenExchange.h"

#include "engine/core/Text.h"

namespace velmora {
namespace {

// Any purpose other than Email counts as a reset, the same split that picks the record to save
// below.
std::string_view PurposeName(SignInProvider purpose) {
  return purpose == SignInProvider::Email ? "Registration" : "PasswordReset";
}

std::string_view KindName(ApiErrorKind kind) {
  switch (kind) {
    case ApiErrorKind::Network: return "Network";
    case ApiErrorKind::Http: return "Http";
    case ApiErrorKind::Exception: return "Exception";
    default: return "None";
  }
}

}  // namespace

ProviderTokenExchange::ProviderTokenExchange(std::shared_ptr<ILocalAccountStore> store,
                                             std::shared_ptr<IBackendApi> backend, std::shared_ptr<ILogService> log)
    : store_(std::move(store)), backend_(std::move(backend)), log_(std::move(log)) {}

// The strings come by value because the coroutine's frame must own them across its waits.
engine::Task<bool> ProviderTokenExchange::RequestEmailCodeAsync(std::string email, SignInProvider purpose,
                                                                std::optional<std::string> name,
                                                                std::optional<std::string> password) {
  // Leaves before anything is saved, sent or logged.
  if (engine::text::IsBlank(email)) co_return false;
  if (purpose == SignInProvider::Email) {
    co_await store_->SavePendingRegistrationAsync(name.value_or(""), email, password.value_or(""), "");
  } else {
    co_await store_->SavePendingResetAsync(email, "");
  }
  auto result = co_await backend_->RequestEmailCodeAsync(email, purpose);
  if (result.IsSuccess()) co_return true;
  // The error text is the server's or the transport's; no code or password is in it.
  const std::string message = std::string("The e-mail code request (") + std::string(PurposeName(purpose)) +
                              ") failed: " + result.Error() + " (status " + std::to_string(result.StatusCode()) +
                              ", " + std::string(KindName(result.ErrorKind())) + ")";
  // An HTTP status of 503 is logged as an error, 404 as a warning; an exception is an error
  // whatever its status.
  if (result.ErrorKind() == ApiErrorKind::Exception || result.StatusCode() >= 500) {
    log_->Error(message);
  } else {
    log_->Warning(message);
  }
  co_return false;
}

}  // namespace velmora
