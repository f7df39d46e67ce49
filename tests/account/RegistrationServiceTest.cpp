/*
 * Exercises sign-up by e-mail from start to finish. A start keeps the name, address, purpose and
 * password in a pending record and asks the backend for a code; a confirm reads that record back,
 * creates the account and signs in. The service and the assertions share one record, so each test
 * can see what a step kept or cleared. A confirm therefore needs a filled record, which comes from
 * a start or is saved directly. The last test covers reading the purpose from text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/AuthService.h"
#include "account/LocalAccountStore.h"
#include "account/ProviderTokenExchange.h"
#include "account/RegistrationService.h"
#include "account/support/AccountFakes.h"
#include "backend/AuthSessionStore.h"
#include "backend/PkceAuthState.h"
#include "backend/support/AccountBackendTest.h"
#include "telemetry/NullAnalyticsService.h"

namespace velmora::testing {
namespace {

// A region source with no country to give, so nothing from it can end up in the request.
class NoRegion final : public IRegionService {
 public:
  std::string PrimaryCountryCode() const override { return {}; }
  void SetPrimaryCountryCode(std::string_view) override {}
  std::optional<std::string> CountryCode() const override { return std::nullopt; }
  bool IsPrimaryCountry() const override { return false; }
  engine::Task<void> DetectAsync() override { co_return; }
};

// Answers each registration with Created and keeps the request, so a test can let the account be
// created, fail the sign-in after it and still inspect what was sent.
class AcceptingRegistrar final : public IAccountRegistrar {
 public:
  engine::Task<RegistrationReply> RegisterAsync(ProviderSignInRequest request) override {
    requests.push_back(std::move(request));
    co_return RegistrationReply::Created;
  }
  std::vector<ProviderSignInRequest> requests;
};

// Registration through the real authentication service against the local
// backend, with the pending record in the settings service.
class RegistrationServiceTest : public AccountBackendTest {
 protected:
  RegistrationServiceTest() {
    // The "C" locale names no region: the request then carries none.
    engine::CultureInfo::SetLocaleOverride("C");
    // The password "secret-0" differs from the "secret-1" the tests register with, so an
    // overwritten account would show.
    accounts_.AddAccount({"taken@example.org", "secret-0", "Old"});
  }
  // The override is static and would outlive the fixture, so it is taken back for the tests that
  // follow.
  ~RegistrationServiceTest() override { engine::CultureInfo::SetLocaleOverride(std::nullopt); }

  // Builds the service over the given record. The token exchange gets the same record, so both
  // work on one set of pending data, and auth_ fills two roles: it signs in and it registers.
  std::shared_ptr<RegistrationService> NewService(std::shared_ptr<IPendingAccountRecord> record) {
    return std::make_shared<RegistrationService>(auth_, auth_, std::make_shared<ProviderTokenExchange>(record, api_, log_),
                                                 record, std::make_shared<NullAnalyticsService>(),
                                                 std::make_shared<NoRegion>());
  }

  // Members are initialised in the order written: auth_ takes browser_ and tokens_, and service_
  // calls NewService, which reads auth_. Moving service_ up would hand it null pointers or
  // unconstructed members.
  std::shared_ptr<AuthSessionStore> tokens_ = std::make_shared<AuthSessionStore>(log_, api_);
  std::shared_ptr<NoBrowserSignIn> browser_ = std::make_shared<NoBrowserSignIn>();
  std::shared_ptr<AuthService> auth_ = std::make_shared<AuthService>(api_, browser_, browser_, tokens_, log_);
  std::shared_ptr<LocalAccountStore> record_ = std::make_shared<LocalAccountStore>(settings_);
  std::shared_ptr<RegistrationService> service_ = NewService(record_);
};

TEST_F(RegistrationServiceTest, NewUserRegistersConfirmsTheCodeAndIsSignedIn) {
  auto started = Run(service_->StartRegistrationAsync("Ada", "ada@example.org", "secret-1"));
  ASSERT_TRUE(started.Succeeded);
  ASSERT_EQ(accounts_.CodeRequests().size(), 1u);
  EXPECT_EQ(record_->PendingPurpose(), CodePurpose::Registration);
  EXPECT_EQ(record_->PendingName(), "Ada");

  auto confirmed = Run(service_->ConfirmRegistrationAsync(accounts_.LastCode("ada@example.org")));
  ASSERT_TRUE(confirmed.Succeeded) << confirmed.FailureKind;
  EXPECT_TRUE(tokens_->HasSession());
  EXPECT_TRUE(accounts_.HasPassword("ada@example.org", "secret-1"));
  // The record forgets the name, code, purpose and password, in the saved
  // settings too; the e-mail stays.
  auto reloaded = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  // A second settings service over a new store reads what was really saved, so a value cleared
  // only in memory would be caught.
  Run(reloaded->LoadSettingsAsync());
  const LocalAccountStore saved(reloaded);
  // The casts give both entries one type; a plain and a const LocalAccountStore pointer would not
  // deduce to a common list type.
  for (const IPendingAccountRecord* record : {static_cast<const IPendingAccountRecord*>(record_.get()),
                                              static_cast<const IPendingAccountRecord*>(&saved)}) {
    EXPECT_EQ(record->PendingName(), "");
    EXPECT_EQ(record->PendingCode(), "");
    EXPECT_EQ(record->PendingPassword(), "");
    // PasswordReset is also what an empty purpose text parses to, so it stands for a cleared
    // purpose.
    EXPECT_EQ(record->PendingPurpose(), CodePurpose::PasswordReset);
    EXPECT_EQ(record->PendingEmail(), "ada@example.org");
  }
}

TEST_F(RegistrationServiceTest, ATakenAddressLearnsItOnlyWithTheCodeItsOwnerReceived) {
  // The start goes on as for a free address: nobody learns who has an account.
  auto started = Run(service_->StartRegistrationAsync("Ada", "taken@example.org", "secret-1"));
  ASSERT_TRUE(started.Succeeded) << started.FailureKind;
  const auto code = accounts_.LastCode("taken@example.org");
  ASSERT_EQ(code.size(), 4u);
  // The code itself is right, so the answer is kind 4 for the existing account and not kind 2 for
  // a refused code.
  EXPECT_EQ(Run(service_->ConfirmRegistrationAsync(code)).FailureKind, 4);
  EXPECT_FALSE(tokens_->HasSession());
  EXPECT_TRUE(accounts_.HasPassword("taken@example.org", "secret-0"));
}

TEST_F(RegistrationServiceTest, MissingPendingDataOrCodeSendsNothing) {
  Run(service_->StartRegistrationAsync("Ada", "ada@example.org", "secret-1"));
  // Three spaces count as no code at all and give kind 1, while the short code "12" is sent and
  // refused with kind 2.
  EXPECT_EQ(Run(service_->ConfirmRegistrationAsync("   ")).FailureKind, 1);

  // After a restart the record is read back, but the password is gone.
  auto reloaded = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  Run(reloaded->LoadSettingsAsync());
  auto restarted = std::make_shared<LocalAccountStore>(reloaded);
  EXPECT_EQ(restarted->PendingEmail(), "ada@example.org");
  EXPECT_EQ(restarted->PendingPurpose(), CodePurpose::Registration);
  // The code is not blank here, so kind 1 can only come from the pending data.
  EXPECT_EQ(Run(NewService(restarted)->ConfirmRegistrationAsync("1234")).FailureKind, 1);
  EXPECT_FALSE(accounts_.FindAccount("ada@example.org"));
}

TEST_F(RegistrationServiceTest, RefusedCodeKeepsThePendingRegistration) {
  Run(service_->StartRegistrationAsync("Ada", "ada@example.org", "secret-1"));
  EXPECT_EQ(Run(service_->ConfirmRegistrationAsync("12")).FailureKind, 2);
  // The password stays, so the user can try another code without starting again.
  EXPECT_EQ(record_->PendingPassword(), "secret-1");
  EXPECT_FALSE(tokens_->HasSession());
}

TEST_F(RegistrationServiceTest, CreatedAccountWhoseSignInFailsIsKindThreeAndClearsTheRecord) {
  auto auth = std::make_shared<FakeAuthService>();
  auth->emailResult = false;
  auto registrar = std::make_shared<AcceptingRegistrar>();
  // Built by hand because NewService would use one object to register and to sign in, and here the
  // first must succeed while the second fails.
  RegistrationService service(auth, registrar, std::make_shared<ProviderTokenExchange>(record_, api_, log_), record_,
                              std::make_shared<NullAnalyticsService>(), std::make_shared<NoRegion>());
  // Saving the record directly replaces the start, as the confirm reads only what is pending.
  Run(record_->SavePendingRegistrationAsync("Ada", "ada@example.org", "secret-1", ""));
  EXPECT_EQ(Run(service.ConfirmRegistrationAsync("1234")).FailureKind, 3);
  ASSERT_EQ(registrar->requests.size(), 1u);
  EXPECT_EQ(registrar->requests[0].Region, "");
  EXPECT_EQ(registrar->requests[0].Code, "1234");
  // The account exists by now, so the password is dropped even though the sign-in failed.
  EXPECT_EQ(record_->PendingPassword(), "");
}

TEST(CodePurposeText, OnlyTheRegistrationNameOrNumberGivesRegistration) {
  EXPECT_EQ(ParseCodePurpose("Registration"), CodePurpose::Registration);
  EXPECT_EQ(ParseCodePurpose("0"), CodePurpose::Registration);
  // The match is exact: a lower-case first letter or one trailing space is enough to fall back to
  // PasswordReset.
  for (auto text : {"registration", "", "PasswordReset", "1", "Registration "}) {
    EXPECT_EQ(ParseCodePurpose(text), CodePurpose::PasswordReset) << text;
  }
}

}  // namespace
}  // namespace velmora::testing
