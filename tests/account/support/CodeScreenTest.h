/*
 * Sets up the application shell for the account screens, with their real views and presenters on
 * top of scripted services. The constructor binds the fakes into the container and registers the
 * screens; a test then changes the fakes through the shared pointers it holds and opens a screen
 * with one of the helpers. The services record their input before they answer, so the lists also
 * show calls that failed. The element helpers read the view stored by the last open call, so that
 * call must come first.
 */
#pragma once

#include <memory>
#include <string>

#include "account/IPendingAccountRecord.h"
#include "account/IPasswordResetService.h"
#include "account/IRegistrationService.h"
#include "account/NewPasswordPresenter.h"
#include "account/NewPasswordView.h"
#include "account/PasswordChangedPresenter.h"
#include "account/PasswordChangedView.h"
#include "account/PasswordResetRequestPresenter.h"
#include "account/PasswordResetRequestView.h"
#include "account/RegistrationPresenter.h"
#include "account/RegistrationView.h"
#include "account/VerificationCodePresenter.h"
#include "account/VerificationCodeView.h"
#include "account/support/ProfileScreenTest.h"
#include "ui/loading/LoadingScreenView.h"

namespace velmora::testing {

// Empty on purpose: a success only has to reach a screen registered under this name.
class HomeScreenView : public ScreenView {};

// The pending record in memory.
class MemoryPendingRecord final : public IPendingAccountRecord {
 public:
  engine::Task<void> SavePendingRegistrationAsync(std::string n, std::string e, std::string p, std::string c) override {
    name = n, email = e, password = p, code = c, purpose = CodePurpose::Registration;
    co_return;
  }
  // Changes the address, code and purpose only; a name and password saved earlier remain.
  engine::Task<void> SavePendingResetAsync(std::string e, std::string c) override {
    email = e, code = c, purpose = CodePurpose::PasswordReset;
    co_return;
  }
  std::string PendingCode() const override { return code; }
  std::string PendingEmail() const override { return email; }
  // There is no state for "nothing pending": a cleared record reads as a password reset with an
  // empty address.
  engine::Task<void> ClearPendingAsync() override {
    name.clear(), email.clear(), code.clear(), password.clear(), purpose = CodePurpose::PasswordReset;
    co_return;
  }
  CodePurpose PendingPurpose() const override { return purpose; }
  std::string PendingName() const override { return name; }
  std::string PendingPassword() const override { return password; }
  std::string name, email, password, code;
  // The default that makes the code screen check codes with the reset service unless a test says
  // otherwise.
  CodePurpose purpose = CodePurpose::PasswordReset;
};

class ScriptedRegistration final : public IRegistrationService {
 public:
  engine::Task<RegistrationResult> StartRegistrationAsync(std::string name, std::string email,
                                                          std::string password) override {
    // Kept in the order name, e-mail, password.
    starts.push_back({name, email, password});
    co_return start;
  }
  std::vector<std::vector<std::string>> starts;
  engine::Task<RegistrationResult> ConfirmRegistrationAsync(std::string code) override {
    codes.push_back(code);
    // Stays set after the throw, unlike in FakeAuthService, so each later confirmation fails too
    // until the test clears it.
    if (failure) throw std::runtime_error(*failure);
    co_return confirm;
  }
  std::optional<std::string> failure;
  // Both steps succeed unless a test replaces the result.
  RegistrationResult start = RegistrationResult::Success(), confirm = RegistrationResult::Success();
  std::vector<std::string> codes;
};

class ScriptedReset final : public IPasswordResetService {
 public:
  engine::Task<ResetRequestResult> RequestResetAsync(std::string email) override {
    requests.push_back(email);
    co_return request;
  }
  ResetRequestResult request{true, ResetRequestFailure::None};
  std::vector<std::string> requests;
  engine::Task<CodeCheckResult> VerifyCodeAsync(std::string code) override {
    codes.push_back(code);
    // Applies to the code check alone; the reset request and the password change do not look at
    // `failure`.
    if (failure) throw std::runtime_error(*failure);
    co_return check;
  }
  std::optional<std::string> failure;
  engine::Task<NewPasswordResult> SetNewPasswordAsync(std::string password) override {
    passwords.push_back(password);
    co_return changed;
  }
  // A success by default, so saving a new password leads on to the confirmation page.
  NewPasswordResult changed{true, NewPasswordFailure::None};
  std::vector<std::string> passwords;
  CodeCheckResult check{true, CodeCheckFailure::None};
  std::vector<std::string> codes;
};

class ScriptedCodeSender final : public IProviderTokenExchange {
 public:
  engine::Task<bool> RequestEmailCodeAsync(std::string email, SignInProvider purpose, std::optional<std::string>,
                                           std::optional<std::string> password) override {
    // A missing password is stored as an empty string, so the list does not tell the two apart.
    // The unnamed argument is not recorded.
    requests.push_back({email, purpose, password.value_or("")});
    co_return sent;
  }
  struct Request {
    std::string email;
    SignInProvider purpose;
    std::string password;
  };
  // False stands for a refused send, which is an answer and not an exception.
  bool sent = true;
  std::vector<Request> requests;
};

// The code screen in the application's shell with its real view, layout
// and presenter; the screens it opens are stand-ins under their names.
class CodeScreenTest : public ProfileScreenTest {
 protected:
  // The binding is done before any screen opens, so the presenters work with the same objects the
  // tests change. The flag is passed on to the base fixture.
  explicit CodeScreenTest(bool realLocalization = false) : ProfileScreenTest(realLocalization) {
    container_.Bind<IPendingAccountRecord>().FromInstance(record_);
    container_.Bind<IRegistrationService>().FromInstance(registration_);
    container_.Bind<IPasswordResetService>().FromInstance(reset_);
    container_.Bind<IProviderTokenExchange>().FromInstance(sender_);
    container_.Bind<IAccountFacade>().FromInstance(account_);
    container_.Bind<ILoopbackSignIn>().FromInstance(loopback_);
    container_.Bind<IPkceSignIn>().FromInstance(pkce_);
    registry_->Add(ScreenRegistration::RegisterScreenPair<VerificationCodeView, VerificationCodePresenter>(
        "VerificationCodeView"));
    registry_->Add(ScreenRegistration::RegisterScreenPair<RegistrationView, RegistrationPresenter>("RegistrationView"));
    registry_->Add(ScreenRegistration::RegisterScreenPair<PasswordResetRequestView, PasswordResetRequestPresenter>(
        "PasswordResetRequestView"));
    registry_->Add(ScreenRegistration::RegisterScreenPair<NewPasswordView, NewPasswordPresenter>("NewPasswordView"));
    registry_->Add(
        ScreenRegistration::RegisterScreenPair<PasswordChangedView, PasswordChangedPresenter>("PasswordChangedView"));
    // The home screen has no layout of its own here, so it gets the common test layout before it
    // is registered.
    layouts_->layouts["HomeScreenView"] = std::string(kTestLayout);
    registry_->Add(ScreenRegistration::RegisterScreenPair<HomeScreenView, PresenterOf<HomeScreenView>>("HomeScreenView"));
    // Gives the code screen a pending address without going through a registration or reset first.
    record_->email = "ada@example.org";
  }

  // Opens a new screen and points code_ at it, replacing the view of an earlier call. The new view
  // is the last history entry, and the unchecked cast relies on that. Three frames then let the
  // screen come up before the test touches it.
  void OpenCodeScreen() {
    Navigation().Open<VerificationCodeView>();
    code_ = std::static_pointer_cast<VerificationCodeView>(History().History().back().record.view);
    Frames(3);
  }
  void OpenRegistration() {
    Navigation().Open<RegistrationView>();
    form_ = std::static_pointer_cast<RegistrationView>(History().History().back().record.view);
    Frames(3);
  }
  // Valid only after OpenRegistration, since form_ is empty until then.
  std::shared_ptr<engine::ui::TextField> FormField(std::string_view name) {
    return form_->DocumentRoot()->Q<engine::ui::TextField>(name);
  }
  // Searches the view of the last OpenCodeScreen call, even if another screen is now on top.
  std::shared_ptr<engine::ui::VisualElement> CodeQ(std::string_view name) { return code_->DocumentRoot()->Q(name); }
  std::string ButtonText(std::string_view name) {
    return std::static_pointer_cast<engine::ui::Button>(CodeQ(name))->Text();
  }
  // Gives the name a screen was registered under, which is what the tests compare with.
  std::string Top() { return History().History().back().record.registration->Name(); }

  // These initialisers run before the constructor's body, so the fakes exist when they are bound,
  // but not yet while the base fixture is being built.
  std::shared_ptr<MemoryPendingRecord> record_ = std::make_shared<MemoryPendingRecord>();
  std::shared_ptr<ScriptedRegistration> registration_ = std::make_shared<ScriptedRegistration>();
  std::shared_ptr<ScriptedReset> reset_ = std::make_shared<ScriptedReset>();
  std::shared_ptr<ScriptedCodeSender> sender_ = std::make_shared<ScriptedCodeSender>();
  std::shared_ptr<FakeAccountFacade> account_ = std::make_shared<FakeAccountFacade>();
  // Two separate objects, so the cancels of the two browser sign-ins are counted apart.
  std::shared_ptr<CancellableBrowser> loopback_ = std::make_shared<CancellableBrowser>();
  std::shared_ptr<CancellableBrowser> pkce_ = std::make_shared<CancellableBrowser>();
  std::shared_ptr<VerificationCodeView> code_;
  std::shared_ptr<RegistrationView> form_;
};

}  // namespace velmora::testing
