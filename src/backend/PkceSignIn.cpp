#include "backend/PkceSignIn.h"

#include <array>
#include <utility>

#include "app/logging/ILogService.h"
#include "backend/AuthorizeAddress.h"
#include "backend/BackendRoutes.h"
#include "backend/LoopbackRedirectListener.h"
#include "backend/LoopbackSignIn.h"
#include "backend/PkceChallenge.h"
#include "engine/core/Text.h"
#include "engine/web/IOperatingSystem.h"

namespace velmora {
namespace {

constexpr std::array<std::string_view, 6> kSecretWords = {"token", "secret", "password", "credential", "code",
                                                          "bearer"};
constexpr std::string_view kNoErrorText = "(no error text)";
constexpr std::string_view kEllipsis = "...";

}  // namespace

PkceSignIn::PkceSignIn(std::shared_ptr<ILogService> log, std::shared_ptr<engine::IOperatingSystem> os,
                       BrowserSignInSettings settings)
    : log_(std::move(log)),
      os_(std::move(os)),
      settings_(std::move(settings)),
      listener_(std::make_shared<LoopbackRedirectListener>(log_)) {}

std::string PkceSignIn::CreateAuthState() { return PkceChallenge::CreateState(); }

std::string PkceSignIn::BuildPkceAuthorizeUrl(const std::string& redirectUri, const std::string& state,
                                              const std::string& codeChallenge) const {
  namespace oauth = routes::oauth;
  auto address = AuthorizeAddress(settings_.authorizeUrl);
  address
      .Add(oauth::kClientId, settings_.clientId)
      .Add(oauth::kRedirectUri, redirectUri)
      .Add(oauth::kResponseType, "code")
      .Add(oauth::kScope, settings_.pkceScope)
      .Add(oauth::kState, state)
      .Add(oauth::kCodeChallenge, codeChallenge)
      .Add(oauth::kCodeChallengeMethod, PkceChallenge::kMethod);
  // The page speaks the user's language.
  if (auto language = settings_.uiLanguage ? settings_.uiLanguage() : std::string(); !language.empty()) {
    address.Add(oauth::kUiLocales, language);
  }
  return address.Text();
}

void PkceSignIn::Cancel() { listener_->Cancel(); }

engine::Task<PkceAuthState> PkceSignIn::PkceSignInAsync() {
  auto self = engine::KeepAlive(this);
  log_->Info("The state-checked browser sign-in starts");
  co_return co_await RunStateCheckedSignInAsync();
}

engine::Task<PkceAuthState> PkceSignIn::RunStateCheckedSignInAsync() {
  auto self = engine::KeepAlive(this);
  if (settings_.authorizeUrl.empty()) {
    log_->Warning("The browser sign-in is not configured: no sign-in page is set");
    co_return PkceAuthState::Empty();
  }
  const auto state = CreateAuthState();
  const auto verifier = PkceChallenge::CreateCodeVerifier();
  std::string redirectUri;
  auto code = co_await listener_->OpenBrowserAndWaitAsync(
      settings_.pkceRedirectUri, state, [&](std::string bound) -> engine::Task<bool> {
        redirectUri = bound;
        log_->Info("Opening the authorize page in the browser");
        co_return co_await LoopbackSignIn::OpenBrowserAsync(
            settings_, *os_, BuildPkceAuthorizeUrl(bound, state, PkceChallenge::CreateCodeChallenge(verifier)));
      });
  if (engine::text::IsBlank(code)) {
    log_->Warning("The state-checked sign-in returned no code");
    co_return PkceAuthState::Empty();
  }
  log_->Info("The state-checked sign-in received its code");
  co_return PkceAuthState::FromRedirect(std::move(code), redirectUri, verifier);
}

engine::Task<PkceAuthState> PkceSignIn::WaitForExternalResultAsync(std::function<std::int32_t()> status,
                                                                   std::function<std::string()> credential,
                                                                   std::function<std::string()> extra,
                                                                   std::function<std::string()> error) {
  auto self = engine::KeepAlive(this);
  // One look every 100 ms while less than 75 s have passed: 750 looks, the
  // last at 74.9 s; the session is not read again once the time is up.
  std::int32_t current = Idle;
  for (int elapsed = 0; elapsed < kExternalTimeoutMilliseconds; elapsed += kExternalPollMilliseconds) {
    current = status();
    if (current != Idle && current != Running) break;
    co_await engine::Delay(kExternalPollMilliseconds);
  }
  if (current == Idle || current == Running) {
    log_->Error("The outside sign-in gave no result within 75 s");
    co_return PkceAuthState::Empty();
  }
  switch (current) {
    case Completed: {
      auto value = credential();
      if (engine::text::IsBlank(value)) {
        log_->Error("The outside sign-in completed without a credential");
        co_return PkceAuthState::Empty();
      }
      auto second = extra();
      log_->Info(engine::text::IsBlank(second) ? "The outside sign-in delivered a credential"
                                               : "The outside sign-in delivered a credential and an extra value");
      co_return PkceAuthState(std::move(value), std::move(second));
    }
    case Cancelled:
      log_->Info("The outside sign-in was cancelled");
      co_return PkceAuthState::Empty();
    case Failed:
      log_->Error("The outside sign-in failed: " + SanitizeErrorText(error()));
      co_return PkceAuthState::Empty();
    default:
      log_->Error("The outside sign-in ended with the unknown status " + std::to_string(current));
      co_return PkceAuthState::Empty();
  }
}

std::string PkceSignIn::SanitizeErrorText(std::string_view text) {
  if (engine::text::IsBlank(text)) return std::string(kNoErrorText);
  const auto lower = engine::text::ToLower(text);
  for (auto word : kSecretWords) {
    if (lower.find(word) != std::string::npos) {
      return "(an error text of " + std::to_string(engine::text::Utf16Length(text)) + " characters, withheld)";
    }
  }
  if (engine::text::Utf16Length(text) <= kMaxLoggedErrorLength) return std::string(text);
  return std::string(engine::text::TruncateUtf16(text, kMaxLoggedErrorLength)) + std::string(kEllipsis);
}

}  // namespace velmora
