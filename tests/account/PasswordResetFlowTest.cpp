// The password reset from the code request to the new password through the
// real services against the local backend, with the pending record in the
// settings service.
#include <gtest/gtest.h>

#include <memory>

#include "account/AccountFacade.h"
#include "account/AuthService.h"
#include "account/LocalAccountStore.h"
#include "account/PasswordResetService.h"
#include "account/ProviderTokenExchange.h"
#include "account/support/AccountFakes.h"
#include "backend/AuthSessionStore.h"
#include "backend/BackendRoutes.h"
#include "backend/support/AccountBackendTest.h"
#include "telemetry/NullAnalyticsService.h"

namespace velmora::testing {
namespace {

class PasswordResetFlowTest : public AccountBackendTest {
 protected:
  // The local backend accepts any four-digit code and keeps the stored
  // password: the new one signs in only when it is the stored one.
  PasswordResetFlowTest() { accounts_.AddAccount({"ada@example.org", "abcd1234", "Ada"}); }

  void RequestAndConfirm() {
    ASSERT_TRUE(Run(reset_->RequestResetAsync("ada@example.org")).Succeeded());
    ASSERT_EQ(accounts_.CodeRequests().size(), 1u);
    EXPECT_EQ(accounts_.CodeRequests()[0].path, routes::kResetCodePath);
    EXPECT_EQ(record_->PendingPurpose(), CodePurpose::PasswordReset);
    ASSERT_TRUE(Run(reset_->VerifyCodeAsync("4821")).Succeeded());
    EXPECT_EQ(record_->PendingCode(), "4821");
  }

  std::shared_ptr<AuthSessionStore> tokens_ = std::make_shared<AuthSessionStore>(log_, api_);
  std::shared_ptr<NoBrowserSignIn> browser_ = std::make_shared<NoBrowserSignIn>();
  std::shared_ptr<AuthService> auth_ = std::make_shared<AuthService>(api_, browser_, browser_, tokens_, log_);
  std::shared_ptr<LocalAccountStore> record_ = std::make_shared<LocalAccountStore>(settings_);
  std::shared_ptr<PasswordResetService> reset_ = std::make_shared<PasswordResetService>(
      auth_, std::make_shared<AccountFacade>(log_, auth_, std::make_shared<NullAnalyticsService>()),
      std::make_shared<ProviderTokenExchange>(record_, api_, log_), record_, log_);
};

TEST_F(PasswordResetFlowTest, TheNewPasswordIsSetAndSignsTheUserIn) {
  RequestAndConfirm();
  EXPECT_TRUE(Run(reset_->SetNewPasswordAsync("abcd1234")).Succeeded());
  EXPECT_TRUE(tokens_->HasSession());
  EXPECT_EQ(record_->PendingCode(), "") << "the code is spent";
  EXPECT_EQ(record_->PendingEmail(), "") << "nothing of the reset stays behind";
}

TEST_F(PasswordResetFlowTest, APasswordSetWhoseSignInFailsIsStillReportedAsChanged) {
  RequestAndConfirm();
  EXPECT_TRUE(Run(reset_->SetNewPasswordAsync("wxyz9876")).Succeeded());
  EXPECT_FALSE(tokens_->HasSession());
  EXPECT_EQ(record_->PendingCode(), "");
  // A second try needs a new code.
  EXPECT_EQ(Run(reset_->SetNewPasswordAsync("wxyz9876")).Failure(), NewPasswordFailure::MissingInput);
}

TEST_F(PasswordResetFlowTest, AnUnknownAddressGetsNoCode) {
  EXPECT_EQ(Run(reset_->RequestResetAsync("bob@example.org")).Failure(), ResetRequestFailure::NotRegistered);
  EXPECT_TRUE(accounts_.CodeRequests().empty());
}

}  // namespace
}  // namespace velmora::testing
