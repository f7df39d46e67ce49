#include "account/RegistrationService.h"

#include <stdexcept>

#include "backend/UserRecord.h"
#include "app/host/Device.h"
#include "engine/core/Text.h"

namespace velmora {

RegistrationService::RegistrationService(std::shared_ptr<IAuthService> auth,
                                         std::shared_ptr<IAccountRegistrar> registrar,
                                         std::shared_ptr<IProviderTokenExchange> codes,
                                         std::shared_ptr<IPendingAccountRecord> record,
                                         std::shared_ptr<IAnalyticsService> analytics,
                                         std::shared_ptr<IRegionService> region)
    : auth_(std::move(auth)),
      registrar_(std::move(registrar)),
      codes_(std::move(codes)),
      record_(std::move(record)),
      analytics_(std::move(analytics)),
      region_(std::move(region)) {}

engine::Task<RegistrationResult> RegistrationService::StartRegistrationAsync(std::string name, std::string email,
                                                                             std::string password) {
  if (co_await auth_->CheckEmailAsync(email)) co_return RegistrationResult::Failure(1);
  const bool sent = co_await codes_->RequestEmailCodeAsync(std::move(email), SignInProvider::Email, std::move(name),
                                                           std::move(password));
  co_return sent ? RegistrationResult::Success() : RegistrationResult::Failure(2);
}

std::string RegistrationService::Region() const {
  if (region_) {
    if (auto detected = region_->CountryCode(); detected && !engine::text::IsBlank(*detected)) return *detected;
  }
  // With no culture region (the "C" locale) the request carries none.
  try {
    return device::GetRegionName();
  } catch (const std::invalid_argument&) {
    return {};
  }
}

engine::Task<RegistrationResult> RegistrationService::ConfirmRegistrationAsync(std::string code) {
  const auto name = record_->PendingName();
  const auto email = record_->PendingEmail();
  const auto password = record_->PendingPassword();
  if (engine::text::IsBlank(email) || engine::text::IsBlank(password) || engine::text::IsBlank(code)) {
    co_return RegistrationResult::Failure(1);
  }
  ProviderSignInRequest request;
  request.Email = email;
  request.Password = password;
  request.Name = name;
  request.Region = Region();
  request.Kind = std::string(kSourceText);
  request.DeviceId = device::GetDeviceId();
  request.StoreName = device::GetStoreName();
  request.Version = device::GetVersionText();
  request.Code = std::move(code);
  switch (co_await registrar_->RegisterAsync(std::move(request))) {
    case RegistrationReply::Created:
      break;
    case RegistrationReply::EmailTaken:
      co_return RegistrationResult::Failure(4);
    case RegistrationReply::Refused:
      co_return RegistrationResult::Failure(2);
  }

  const bool signedIn =
      co_await auth_->SignInWithEmailAsync(EmailSignInRequest{email, password, device::GetDeviceId(), device::GetVersionText()});
  co_await record_->ClearPendingAsync();
  if (!signedIn) co_return RegistrationResult::Failure(3);
  if (auto user = auth_->CurrentUser(); user && !engine::text::IsBlank(user->UserId)) {
    analytics_->SetUserId(user->UserId);
    analytics_->SetUserProfile(user.get());
  }
  analytics_->ReportSignIn(kAnalyticsMethod);
  co_return RegistrationResult::Success();
}

}  // namespace velmora
