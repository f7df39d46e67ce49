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
  // The code is the one the backend printed, as the user reads it in the mail.
  PasswordResetFlowTest() { accounts_.AddAccount({"ada@example.org", "abcd1234", "Ada"}); }

  void RequestAndConfirm() {
    ASSERT_TRUE(Run(reset_->RequestResetAsync("ada@example.org")).Succeeded());
    ASSERT_EQ(accounts_.CodeRequests().size(), 1u);
    EXPECT_EQ(accounts_.CodeRequests()[0].path, routes::kResetCodePath);
    EXPECT_EQ(record_->PendingPurpose(), CodePurpose::PasswordReset);
    const auto code = accounts_.LastCode("ada@example.org");
    ASSERT_EQ(code.size(), 4u);
    ASSERT_TRUE(Run(reset_->VerifyCodeAsync(code)).Succeeded());
    EXPECT_EQ(record_->PendingCode(), code);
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
  EXPECT_TRUE(Run(reset_->SetNewPasswordAsync("wxyz9876")).Succeeded());
  EXPECT_TRUE(tokens_->HasSession());
  EXPECT_TRUE(accounts_.HasPassword("ada@example.org", "wxyz9876"));
  EXPECT_EQ(record_->PendingCode(), "") << "the code is spent";
  EXPECT_EQ(record_->PendingEmail(), "ada@example.org") << "the clearing keeps the address";
}

TEST_F(PasswordResetFlowTest, APasswordSetWhoseSignInFailsIsStillReportedAsChanged) {
  RequestAndConfirm();
  Server().On("POST", std::string(routes::kSignInPath),
              ScriptedReply::Json(R"({"message":"invalid_credentials"})", 401));
  EXPECT_TRUE(Run(reset_->SetNewPasswordAsync("wxyz9876")).Succeeded());
  EXPECT_FALSE(tokens_->HasSession());
  EXPECT_EQ(record_->PendingCode(), "");
  // A second try needs a new code.
  EXPECT_EQ(Run(reset_->SetNewPasswordAsync("wxyz9876")).Failure(), NewPasswordFailure::MissingInput);
}

TEST_F(PasswordResetFlowTest, AnUnknownAddressIsAnsweredAsAKnownOneButGetsNoCode) {
  // The backend does not tell who has an account: the request goes out, and
  // only an account's mailbox would receive a code.
  EXPECT_TRUE(Run(reset_->RequestResetAsync("bob@example.org")).Succeeded());
  EXPECT_EQ(accounts_.CodeRequests().size(), 1u);
  EXPECT_EQ(accounts_.LastCode("bob@example.org"), "");
  EXPECT_FALSE(Run(reset_->VerifyCodeAsync("1234")).Succeeded());
}

}  // namespace
}  // namespace velmora::testing
