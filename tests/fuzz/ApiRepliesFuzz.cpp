// What the backend answers: the body of a reply read by each backend
// operation and by the catalogue's client, and the body of an error answer
// read by the error notices for the server's message.
//
// Input: one byte choosing the answer's status (its value modulo 8), then the body.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzEngine.h"
#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "backend/ApiErrorNotifier.h"
#include "backend/ApiHttpClient.h"
#include "backend/BackendApiClient.h"
#include "backend/BackendRecords.h"
#include "backend/DeviceInfo.h"
#include "backend/IApiHttpClient.h"
#include "backend/support/PinnedServerChoice.h"
#include "engine/core/Json.h"
#include "engine/core/PreferencesStore.h"
#include "learning/ContentApiClient.h"

namespace {

using namespace velmora;

constexpr std::array<std::int64_t, 8> kStatuses = {200, 201, 204, 400, 401, 404, 409, 500};

// The request layer's outcome for one answer, as ApiHttpClient makes it: an
// error status carries the body after the body separator; a success runs the
// operation's decoder, whose failure is an undecodable answer.
class OneAnswer final : public IApiHttpClient {
 public:
  OneAnswer(std::int64_t status, std::string body) : status_(status), body_(std::move(body)) {}
  engine::Task<ApiResult<ApiNoValue>> SendAsync(ApiRequest, ApiBodyDecoder decode) override {
    if (status_ >= 400) {
      co_return ApiResult<ApiNoValue>::Failure(
          "HTTP " + std::to_string(status_) + std::string(ApiHttpClient::kBodySeparator) + body_, status_,
          ApiErrorKind::Http);
    }
    if (status_ == 204 || body_.find_first_not_of(" \t\r\n") == std::string::npos) {
      co_return ApiResult<ApiNoValue>::Success({}, status_);
    }
    try {
      decode(body_);
    } catch (const std::exception& e) {
      co_return ApiResult<ApiNoValue>::Failure(e.what(), status_, ApiErrorKind::Exception);
    }
    co_return ApiResult<ApiNoValue>::Success({}, status_);
  }

 private:
  std::int64_t status_;
  std::string body_;
};

template <class T>
void Expect(const engine::Task<ApiResult<T>>& task) {
  // Every outcome is a result: nothing throws and nothing waits.
  if (!task.IsCompleted() || task.IsFaulted()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzEngine::Get().Clear();
  if (size == 0) return 0;
  const std::int64_t status = kStatuses[data[0] % kStatuses.size()];
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);

  auto log = std::make_shared<ConsoleLogService>();
  auto http = std::make_shared<OneAnswer>(status, body);
  auto servers = std::make_shared<velmora::testing::PinnedServerChoice>("http://127.0.0.1:9");
  auto settings = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  auto api = std::make_shared<BackendApiClient>(http, settings, servers);
  Expect(api->SignInWithPasswordAsync({"ann@example.org", "password", "device", "1.0"}));
  Expect(api->RefreshTokensAsync("refresh", "device", "desktop"));
  Expect(api->ExchangeLoopbackCodeAsync("code", "http://127.0.0.1:1/cb/", "verifier"));
  Expect(api->ExchangeRedirectCodeAsync("code", "http://127.0.0.1:1/cb/", "verifier"));
  Expect(api->ExchangePkceCodeAsync("credential", "extra"));
  Expect(api->RequestEmailCodeAsync("ann@example.org", SignInProvider::Email));
  Expect(api->RegisterDeviceAsync(DeviceInfo::Current(), "access"));
  Expect(api->CheckEmailAsync("ann@example.org", "access"));
  Expect(api->RevokeSessionAsync("refresh"));
  Expect(api->ReportSeenVersionAsync(1.5, "access"));

  learning::ContentApiClient content(http, nullptr, servers, log);
  Expect(content.GetCatalogAsync("ru", "lessons", {}));
  (void)engine::json::TryDeserialize<BannerResponse>(body);

  ApiErrorNotifier notifier(nullptr, nullptr, log);
  const std::string error = "HTTP " + std::to_string(status) + std::string(ApiHttpClient::kBodySeparator) + body;
  (void)notifier.ExtractServerMessage(error);
  (void)notifier.ExtractServerMessage(body);
  (void)ApiErrorNotifier::ShortenMessage(body);
  // What a failed call keeps of the body is bounded however long it is (a
  // character of the shortened message is at most a few bytes, escaped).
  if (notifier.BodyForErrorText(body).size() > 16 * ApiErrorNotifier::kMaxMessageLength + 64) std::abort();
  for (auto kind : {ApiErrorKind::Network, ApiErrorKind::Http, ApiErrorKind::Exception}) {
    (void)notifier.MapApiErrorMessage(kind, status, error);
    notifier.NotifyApiError(kind, status, error);
  }
  return 0;
}
