/*
 * Gives analytics the signed-in user's identity, then marks the user as identified. RunAsync
 * awaits a refreshed record or takes the current one and turns it into an id with a profile, or a
 * cleared id. The mark has its own try block, so it follows earlier failures too.
 */
#include "root/AnalyticsUserStep.h"

#include <exception>
#include <string>

#include "backend/UserRecord.h"
#include "engine/core/Text.h"

namespace velmora {

AnalyticsUserStep::AnalyticsUserStep(std::shared_ptr<ILogService> log, std::shared_ptr<IAnalyticsService> analytics,
                                     std::shared_ptr<IAuthService> auth, std::shared_ptr<IAuthTokenProvider> tokens)
    : log_(std::move(log)), analytics_(std::move(analytics)), auth_(std::move(auth)), tokens_(std::move(tokens)) {}

engine::Task<void> AnalyticsUserStep::RunAsync(bool readAccount) {
  // The services outlive the task: it holds them itself.
  auto log = log_;
  auto analytics = analytics_;
  auto auth = auth_;
  auto tokens = tokens_;
  if (!analytics) co_return;
  // Turns true only after SetUserId returned: a failure in SetUserProfile then keeps the new id,
  // while an earlier failure clears it.
  bool idSet = false;
  try {
    std::shared_ptr<const UserRecord> account;
    if (auth && tokens && tokens->HasSession()) {
      account = readAccount ? co_await auth->RefreshUserAsync() : auth->CurrentUser();
    }
    if (account && !engine::text::IsBlank(account->UserId)) {
      analytics->SetUserId(account->UserId);
      idSet = true;
      analytics->SetUserProfile(account.get());
    } else {
      analytics->ClearUserId();
    }
  } catch (const std::exception& e) {
    log->Warning(std::string("The analytics user was not set: ") + e.what());
    if (!idSet) {
      // An exception thrown inside a handler is not caught by its own try, so the clearing needs
      // one here to reach the mark below.
      try {
        analytics->ClearUserId();
      } catch (const std::exception& clearing) {
        log->Warning(std::string("The analytics user was not cleared: ") + clearing.what());
      }
    }
  }
  try {
    analytics->MarkUserIdentified();
  } catch (const std::exception& e) {
    log->Warning(std::string("The analytics session start was not marked: ") + e.what());
  }
}

}  // namespace velmora
