/*
 * Provides in-memory account services whose answers a test sets through public fields and whose
 * calls it reads back from counters and lists. In the authentication and facade fakes, most calls
 * are recorded first and then go through one private method that picks a failure, a held task or
 * the prepared value. A held call stays open until the test completes it, which lets a test look
 * at a screen while it waits. The order of these choices and the lifetime of a set failure differ
 * between the fakes, so check them before reusing a setup.
 */
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/IAccountFacade.h"
#include "account/IAuthService.h"
#include "account/ILocalAccountStore.h"
#include "account/IProviderTokenExchange.h"
#include "account/IStoriesGate.h"
#include "backend/ILoopbackSignIn.h"
#include "backend/IPkceSignIn.h"
#include "backend/IUserStateService.h"
#include "backend/PkceAuthState.h"
#include "engine/core/Task.h"
#include "support/CountingOverlay.h"
#include "telemetry/support/ISupportService.h"

namespace velmora::testing {

// Browser sign-in that never completes: for the e-mail paths.
class NoBrowserSignIn final : public ILoopbackSignIn, public IPkceSignIn {
 public:
  // Finishes at once with an empty answer; no browser is opened and nothing is awaited.
  engine::Task<std::string> LoopbackSignInAsync() override { co_return std::string(); }
  std::string RedirectUri() const override { return {}; }
  std::string CodeVerifier() const override { return {}; }
  engine::Task<PkceAuthState> PkceSignInAsync() override { co_return PkceAuthState::Empty(); }
};

// An authentication service whose answers the test sets; it records what
// it was asked. A set `failure` is thrown by the next call instead.
class FakeAuthService final : public IAuthService {
 public:
  engine::Task<bool> SignInWithBrowserAsync() override { return Answer("browser", browserResult); }
  engine::Task<bool> SignInWithPkceAsync() override { return Answer("pkce", pkceResult); }
  engine::Task<bool> SignInWithEmailAsync(EmailSignInRequest request) override {
    // Recorded before the answer is chosen, so failed and held sign-ins are in the list too.
    signIns.push_back(request);
    return Answer("email", emailResult);
  }
  // This and the code failure below are plain values set by the test; a refused call does not fill
  // them in.
  std::optional<std::string> LastFailureKeyword() const override { return lastFailureKeyword; }
  std::optional<std::string> LastCodeFailure() const override { return lastCodeFailure; }
  std::optional<std::string> lastCodeFailure;
  bool IsNewAccount() const override { return newAccount; }
  std::shared_ptr<const UserRecord> CurrentUser() const override { return currentUser; }
  // The purpose is ignored: the address is kept in emailChecks, and the call is listed as
  // "registered".
  engine::Task<bool> CheckEmailAsync(std::string email, EmailCheckPurpose = EmailCheckPurpose::Registration) override {
    emailChecks.push_back(email);
    return Answer("registered", registered);
  }
  engine::Task<bool> ResetPasswordAsync(NewPasswordRequest request) override {
    resets.push_back(request);
    // One call serves two steps. Without a new password it only checks the code and answers
    // codeAccepted; with one it answers newPasswordAccepted. A test can thus let the code pass and
    // the change fail.
    bool ok = request.NewPassword ? newPasswordAccepted : codeAccepted;
    return Answer("reset", ok);
  }
  engine::Task<bool> SignOutAsync() override { return Answer("sign-out", signOutResult); }
  engine::Task<bool> DeleteAccountAsync() override { return Answer("delete", deleteResult); }
  engine::Task<bool> ReportSeenVersionAsync(double) override { return Answer("seen-version", true); }
  // Does not go through Answer, so `hold` has no effect here. A set failure is used up by the
  // throw, and the next refresh succeeds.
  engine::Task<std::shared_ptr<const UserRecord>> RefreshUserAsync() override {
    calls.push_back("refresh");
    if (failure) throw std::runtime_error(*std::exchange(failure, std::nullopt));
    // A failed read leaves no record, as the service's does.
    if (refreshFails) currentUser.reset();
    co_return currentUser;
  }
  bool refreshFails = false;
  engine::Task<bool> UpdateProfileAsync(ProfileUpdateRequest) override { return Answer("profile", true); }
  engine::Task<bool> RequestResetCodeAsync(CodeConfirmationRequest) override { return Answer("reset-code", true); }
  engine::Task<bool> SaveUserDataAsync(engine::json::OrderedJson) override { return Answer("user-data", true); }
  // Records the call and answers with no registration; neither `failure` nor `hold` is looked at.
  // The type is written with its namespace because the member function DeviceRegistration hides it
  // inside this class.
  engine::Task<std::optional<velmora::DeviceRegistration>> EnsureDeviceRegisteredAsync(
      std::optional<DeviceInfo>) override {
    calls.push_back("device");
    co_return std::nullopt;
  }
  engine::Task<std::optional<velmora::DeviceRegistration>> RegisterDeviceWithInfoAsync(
      std::optional<DeviceInfo> info) override {
    // Passes through the method above, so this call is listed as "device" as well.
    return EnsureDeviceRegisteredAsync(std::move(info));
  }
  std::optional<velmora::DeviceRegistration> DeviceRegistration() const override { return std::nullopt; }
  engine::Task<bool> CheckDeviceAsync() override { return Answer("device-check", false); }

  // When set, calls wait for the test to answer them.
  bool hold = false;
  // Holds one call only: a second held call replaces the first, which Complete can then no longer
  // reach.
  std::shared_ptr<engine::TaskCompletionSource<bool>> pending;
  // Needs a held call, as `pending` is used unchecked. It is moved out before the result is set,
  // so a further held call started by that result can store its own task without being cleared.
  void Complete(bool value) {
    auto p = std::move(pending);
    p->SetResult(value);
  }

  // By default the three sign-ins are refused, while code checks, password changes, sign-out and
  // deletion succeed.
  bool browserResult = false, pkceResult = false, emailResult = false, registered = true, codeAccepted = true,
       newPasswordAccepted = true, signOutResult = true, deleteResult = true;
  std::optional<std::string> lastFailureKeyword;
  bool newAccount = false;
  std::shared_ptr<const UserRecord> currentUser;
  // Used once: the call that reports it also clears it.
  std::optional<std::string> failure;
  std::vector<std::string> calls;
  std::vector<EmailSignInRequest> signIns;
  std::vector<std::string> emailChecks;
  std::vector<NewPasswordRequest> resets;

 private:
  // Records the call, then picks the first that applies: failure, hold, value. The value is fixed
  // when the call is made, so changing a result field during a hold has no effect; the argument of
  // Complete decides.
  engine::Task<bool> Answer(std::string call, bool value) {
    calls.push_back(call);
    if (failure) {
      auto message = *std::exchange(failure, std::nullopt);
      // Returned as a failed task and not thrown here, so the caller meets the error where it
      // awaits the task.
      return engine::FromException<bool>(std::make_exception_ptr(std::runtime_error(message)));
    }
    if (hold) {
      pending = std::make_shared<engine::TaskCompletionSource<bool>>();
      return pending->GetTask();
    }
    return engine::FromResult(value);
  }
};

// The pending registration or reset, in memory.
class MemoryAccountStore final : public ILocalAccountStore {
 public:
  // Overwrites the whole record; only the latest pending action is kept.
  engine::Task<void> SavePendingRegistrationAsync(std::string n, std::string e, std::string p,
                                                  std::string c) override {
    name = n, email = e, password = p, code = c, purpose = "registration";
    ++saves;
    co_return;
  }
  // Leaves the name and password of an earlier registration as they were.
  engine::Task<void> SavePendingResetAsync(std::string e, std::string c) override {
    email = e, code = c, purpose = "reset";
    ++saves;
    co_return;
  }
  std::string PendingCode() const override { return code; }
  std::string PendingEmail() const override { return email; }
  // Empties the record but not `saves`, so a test can still count saves after a clear.
  engine::Task<void> ClearPendingAsync() override {
    email.clear(), code.clear(), purpose.clear(), name.clear(), password.clear();
    co_return;
  }
  std::string name, email, password, code, purpose;
  int saves = 0;
};

// A facade whose results the test queues (default: a refusal).
class FakeAccountFacade final : public IAccountFacade {
 public:
  engine::Task<SignInResult> SignInWithEmailAsync(std::string email, std::string password) override {
    emails.push_back({email, password});
    return Next();
  }
  engine::Task<SignInResult> SignInWithBrowserAsync() override {
    ++browser;
    return Next();
  }
  engine::Task<SignInResult> SignInWithPkceAsync() override {
    ++pkce;
    return Next();
  }
  // Taken from the front, one for each sign-in of any kind. With one queued success, the first
  // sign-in gets it and the second gets the Failed refusal.
  std::deque<SignInResult> results;
  std::optional<std::string> failure;
  std::vector<std::pair<std::string, std::string>> emails;
  int browser = 0, pkce = 0;
  // When set, sign-ins wait for the test to answer them.
  bool hold = false;
  std::shared_ptr<engine::TaskCompletionSource<SignInResult>> pending;
  // Needs a held sign-in. As in FakeAuthService, the slot is emptied before the result is set.
  void Complete(SignInResult result) {
    auto p = std::move(pending);
    p->SetResult(result);
  }

 private:
  // Here `hold` comes before `failure`, the reverse of FakeAuthService: a held sign-in uses up
  // neither the failure nor a queued result.
  engine::Task<SignInResult> Next() {
    if (hold) {
      pending = std::make_shared<engine::TaskCompletionSource<SignInResult>>();
      return pending->GetTask();
    }
    if (failure) {
      auto message = *std::exchange(failure, std::nullopt);
      return engine::FromException<SignInResult>(std::make_exception_ptr(std::runtime_error(message)));
    }
    if (results.empty()) return engine::FromResult(SignInResult(false, SignInFailureKind::Failed));
    auto next = results.front();
    results.pop_front();
    return engine::FromResult(next);
  }
};

// A user state the test sets; a refresh answers `refreshed` (or fails).
class FakeUserState final : public IUserStateService {
 public:
  UserState GetState() override { return state; }
  // Counts every call, then checks failure, hold and `refreshed` in that order. The failure is not
  // cleared, so each refresh fails until the test resets it. `StateChanged` is not raised here; a
  // test that needs it raises `changed` itself.
  engine::Task<UserState> RefreshStateAsync() override {
    ++refreshes;
    if (refreshFailure) {
      return engine::FromException<UserState>(std::make_exception_ptr(std::runtime_error(*refreshFailure)));
    }
    if (holdRefresh) {
      // The test completes this task directly; doing so does not change `state`.
      pending = std::make_shared<engine::TaskCompletionSource<UserState>>();
      return pending->GetTask();
    }
    if (refreshed) state = *refreshed;
    return engine::FromResult(state);
  }
  engine::Event<const UserState&>& StateChanged() override { return changed; }

  // Builds a state with an account, always with the id "user-1", so two states made here differ
  // only in e-mail, name and roles.
  static UserState SignedIn(std::string email, std::string name = "Ada", std::vector<std::string> roles = {}) {
    UserState s;
    s.Account = UserStateAccount{"user-1", false, std::move(roles)};
    s.Email = std::move(email);
    s.DisplayName = std::move(name);
    return s;
  }

  UserState state;
  // When empty, a refresh answers the current state unchanged.
  std::optional<UserState> refreshed;
  std::optional<std::string> refreshFailure;
  bool holdRefresh = false;
  std::shared_ptr<engine::TaskCompletionSource<UserState>> pending;
  engine::Event<const UserState&> changed;
  int refreshes = 0;
};

// Only counts the requests, so a test can tell that a button reached the service.
class CountingSupport final : public ISupportService {
 public:
  void OpenSupportPage() override { ++pages; }
  void SendSupportReport() override { ++reports; }
  int reports = 0, pages = 0;
};

// The two browser sign-ins as the screens see them: only their cancels
// (the sign-ins themselves run through the facade).
class CancellableBrowser final : public ILoopbackSignIn, public IPkceSignIn {
 public:
  engine::Task<std::string> LoopbackSignInAsync() override { co_return std::string(); }
  std::string RedirectUri() const override { return {}; }
  std::string CodeVerifier() const override { return {}; }
  engine::Task<PkceAuthState> PkceSignInAsync() override { co_return PkceAuthState::Empty(); }
  void Cancel() override { ++cancels; }
  // Shared by both interfaces: one object bound under both would mix their counts, so use two to
  // tell them apart.
  int cancels = 0;
};

// Reading the flag does not change it; stories stay unseen until the test says otherwise.
class FixedStoriesGate final : public IStoriesGate {
 public:
  bool HasUnseenStories() override { return unseen; }
  bool unseen = false;
};

}  // namespace velmora::testing
