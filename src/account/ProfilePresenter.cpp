/*
 * Drives the profile screen between the user state service and the view. View events are connected
 * once in the constructor and lead to navigation, sign-out, deletion or links. Opening renders the
 * account already held, refreshes it and renders again, while Close lowers the shown flags so that
 * work still waiting stops at its next check. A single overlay token covers the slow steps, and a
 * missing account leads to the sign-in screen from wherever it is noticed.
 */
#include "account/ProfilePresenter.h"

#include <any>

#include "account/AccountScreens.h"
#include "account/AccountTexts.h"
#include "app/host/AppWindow.h"
#include "app/prefs/ContentSelectionPrefs.h"
#include "engine/core/Clipboard.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/links/LinkOpener.h"

namespace velmora {
namespace {

// Each key is paired with the text LocalizeOr receives as its fallback, so a new notice needs both
// constants.
constexpr std::string_view kCopiedKey = "profile.notice.copied";
constexpr std::string_view kCopiedFallback = "The support address was copied.";
constexpr std::string_view kNoEmailKey = "profile.notice.no_email";
constexpr std::string_view kNoEmailFallback = "This account has no e-mail address to confirm the deletion with.";
constexpr std::string_view kDeletedKey = "profile.notice.deleted";
constexpr std::string_view kDeletedFallback = "The account was deleted.";
constexpr std::string_view kDeleteFailedKey = "profile.notice.delete_failed";
constexpr std::string_view kDeleteFailedFallback = "The account could not be deleted. Please try again later.";
constexpr std::string_view kLoadErrorKey = "profile.notice.load_error";
constexpr std::string_view kLoadErrorFallback = "The profile could not be loaded completely.";

}  // namespace

ProfilePresenter::ProfilePresenter(std::shared_ptr<ProfileView> view, std::shared_ptr<INavigationService> navigation,
                                   std::shared_ptr<ILogService> log, std::shared_ptr<IUserStateService> userState,
                                   std::shared_ptr<IAuthService> auth, std::shared_ptr<ILoadingOverlay> overlay,
                                   std::shared_ptr<IStatusPanel> status,
                                   std::shared_ptr<ILocalizationService> localization,
                                   std::shared_ptr<engine::IOperatingSystem> links,
                                   std::shared_ptr<IAppConfigService> config, std::shared_ptr<ISupportService> support,
                                   std::shared_ptr<ISceneFacade> scene, std::shared_ptr<IProfileQuizResults> quizResults)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      userState_(std::move(userState)),
      auth_(std::move(auth)),
      overlay_(std::move(overlay)),
      status_(std::move(status)),
      localization_(std::move(localization)),
      links_(std::move(links)),
      config_(std::move(config)),
      support_(std::move(support)),
      scene_(std::move(scene)),
      quizResults_(std::move(quizResults)) {
  Subscribe();
}

void ProfilePresenter::Subscribe() {
  auto& v = *view_;
  // Each token is kept with the address of its event, so that OnDispose can remove the handlers
  // without naming the events again. The addresses stay valid because view_ shares ownership of
  // the view.
  auto on = [this](engine::Event<>& event, std::function<void()> handler) {
    viewTokens_.emplace_back(&event, event.Add(std::move(handler)));
  };
  on(v.SettingsClicked, [this] { Navigation().OpenByName(AccountScreens::Settings); });
  on(v.VoiceOverToolClicked, [this] { Navigation().OpenByName(AccountScreens::VoiceOverTool); });
  on(v.NavHomeClicked, [this] { Navigation().OpenByName(AccountScreens::Home); });
  on(v.NavCatalogClicked, [this] { Navigation().OpenByName(AccountScreens::EntryList); });
  on(v.NavViewerClicked, [this] { OpenViewer(); });
  on(v.SupportClicked, [this] { support_->SendSupportReport(); });
  on(v.FirstInfoLinkClicked, [this] { OpenLink(kFirstLinkKey); });
  on(v.SecondInfoLinkClicked, [this] { OpenLink(kSecondLinkKey); });
  on(v.CopyContactClicked, [this] {
    engine::Clipboard::SetText(kContactText);
    status_->ShowSuccess(LocalizeOr(kCopiedKey, kCopiedFallback));
  });
  on(v.QuizResultsClicked, [this] { OpenQuizResults(); });
  on(v.SignOutClicked, [this] { SignOutAsync().Forget(); });
  on(v.DeleteAccountClicked, [this] { StartDeletion(); });
  on(v.ConfirmDeleteClicked, [this] { ConfirmDeleteAsync().Forget(); });
  on(v.QuitClicked, [] { app_window::QuitApplication(); });
  on(v.MinimizeClicked, [] { app_window::MinimizeWindow(); });
  on(v.WindowModeToggleClicked, [] { app_window::ToggleWindowedMode(); });
  on(v.NavSearchClicked, [this] { Navigation().OpenByName(AccountScreens::Search); });
  // The callback may run on any thread: it reads only the shared flag and
  // the event's value before it posts its work to the main thread.
  stateToken_ = userState_->StateChanged().Add([this, flag = shownFlag_](const UserState& state) {
    // The flag is captured as a shared pointer of its own, so it can be read here without touching
    // the presenter's members.
    if (!flag->load() || state.Account) return;
    engine::MainThreadDispatcher::EnqueueOnMainThread([this, flag] {
      if (!flag->load()) return;
      // The state is read again because an account may have arrived between the event and this
      // posted check.
      if (!userState_->GetState().Account) LeaveToSignIn();
    });
  });
}

void ProfilePresenter::OnDispose() {
  for (auto& [event, token] : viewTokens_) event->Remove(token);
  viewTokens_.clear();
  userState_->StateChanged().Remove(stateToken_);
  // Posted checks that arrive after this find the flag down.
  shownFlag_->store(false);
  shown_ = false;
  overlayToken_.reset();
}

std::string ProfilePresenter::LocalizeOr(std::string_view key, std::string_view fallback) const {
  return AccountTexts::LocalizeOr(localization_.get(), key, fallback);
}

// Compares without regard to case, and a missing account has no roles, so the voice-over tool
// stays hidden for it.
bool ProfilePresenter::HasStaffRole(const std::optional<UserStateAccount>& account) {
  if (!account) return false;
  for (const auto& role : account->Roles) {
    if (engine::text::EqualsIgnoreCase(role, kStaffRole)) return true;
  }
  return false;
}

// The argument is overwritten even when the result is false; it then holds a state without an
// account.
bool ProfilePresenter::TryGetCurrentState(UserState& state) {
  state = userState_->GetState();
  return state.Account.has_value();
}

void ProfilePresenter::ReleaseOverlay() { overlayToken_.reset(); }

void ProfilePresenter::HoldOverlay(std::string_view text) {
  // The old token is released before the new one is acquired, so the presenter holds at most one
  // overlay at a time.
  overlayToken_.reset();
  overlayToken_.emplace(overlay_->Acquire(text));
}

void ProfilePresenter::LeaveToSignIn() {
  Log().Info("No signed-in account; opening the sign-in screen.");
  ReleaseOverlay();
  OpenSignInInstead();
}

void ProfilePresenter::OpenSignInInstead() {
  // The profile without an account would only open the sign-in again: it
  // leaves the history, so that back from the sign-in goes to the screen
  // before it.
  Navigation().OpenByName(AccountScreens::SignIn);
  Navigation().LeaveScreen(*this);
}

// Returns false after it has already left for the sign-in screen, so a caller must then stop
// instead of showing the view. A successful render also closes an open delete confirmation and
// clears what was typed there.
bool ProfilePresenter::RenderUserState(const UserState& state) {
  if (!state.Account) {
    LeaveToSignIn();
    return false;
  }
  // The trimmed e-mail is what the user must type to confirm a deletion; it stays blank for an
  // account without one, and StartDeletion checks for that.
  expected_ = engine::text::Trim(state.Email);
  view_->ShowSignOutButton();
  view_->ShowDeleteAccountButton();
  view_->SetExpectedConfirmationText(expected_);
  view_->ResetDeleteConfirmation();
  view_->SetVoiceOverButtonVisible(HasStaffRole(state.Account));
  view_->SetAccountEmail(state.Email);
  view_->SetDisplayName(state.DisplayName);
  return true;
}

void ProfilePresenter::ShowQuizResultCount() {
  view_->SetQuizResultCount(quizResults_->CountResults());
}

void ProfilePresenter::Open(const ScreenArgs&) { OpenAsync().Forget(); }

void ProfilePresenter::Close() {
  // Lowered first, so that an OpenAsync still waiting for its refresh returns without showing the
  // view again.
  shown_ = false;
  shownFlag_->store(false);
  expected_.clear();
  view_->ResetDeleteConfirmation();
  ReleaseOverlay();
  view_->HideScreenView();
}

engine::Task<void> ProfilePresenter::OpenAsync() {
  // Holds the presenter through the awaits below, as the caller does not wait for this task.
  auto self = engine::KeepAlive(this);
  shown_ = true;
  shownFlag_->store(true);
  ReleaseOverlay();
  bool viewShown = false;
  try {
    // Set only when no account is held yet. A profile that can be shown at once has no overlay and
    // no minimum time to wait for.
    std::optional<engine::Task<void>> minimumTime;
    UserState current;
    if (TryGetCurrentState(current)) {
      RenderUserState(current);
      ShowQuizResultCount();
      // Showing the view binds its elements again and hides the delete button; the render after
      // the refresh brings the button back.
      view_->ShowScreenView();
      viewShown = true;
    } else {
      HoldOverlay(LocalizeOr(kRefreshOverlay, "Loading your profile…"));
      minimumTime.emplace(engine::DelaySeconds(kMinimumOverlaySeconds, DisposalToken()));
    }
    UserState state;
    bool refreshed = false;
    // A failed refresh does not stop the opening: the state the service still holds is used
    // instead. Cancellation is kept apart and ends the whole method.
    try {
      state = co_await userState_->RefreshStateAsync();
      refreshed = true;
    } catch (const engine::OperationCanceledException&) {
      throw;
    } catch (const std::exception&) {
    }
    if (!refreshed) state = userState_->GetState();
    // The screen may have been closed during the refresh, and rendering now would change a hidden
    // view or navigate away from another screen.
    if (!shown_) co_return;
    if (!RenderUserState(state)) co_return;
    ShowQuizResultCount();
    if (!viewShown) {
      view_->ShowScreenView();
      viewShown = true;
      // RenderUserState has shown this button already, but ShowScreenView hid it again while
      // binding, so it is shown once more after the view.
      view_->ShowDeleteAccountButton();
    }
    if (minimumTime) co_await *minimumTime;
    if (shown_) ReleaseOverlay();
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    Log().Error(std::string("The profile could not be opened: ") + e.what());
    ReleaseOverlay();
    if (!shown_) co_return;
    // After an error the held state gets one more try. With an account the profile still appears
    // and the problem goes to the engine log; without one the sign-in opens.
    UserState state;
    if (TryGetCurrentState(state)) {
      if (RenderUserState(state)) {
        ShowQuizResultCount();
        if (!viewShown) {
          view_->ShowScreenView();
          view_->ShowDeleteAccountButton();
        }
        view_->LogEngineWarning(LocalizeOr(kLoadErrorKey, kLoadErrorFallback));
      }
    } else {
      LeaveToSignIn();
    }
  }
}

engine::Task<void> ProfilePresenter::SignOutAsync() {
  auto self = engine::KeepAlive(this);
  try {
    HoldOverlay(LocalizeOr(kSignOutOverlay, "Signing out…"));
    const bool ok = co_await auth_->SignOutAsync();
    ReleaseOverlay();
    // A sign-out that reports false leaves the profile open with its overlay removed.
    if (ok) OpenSignInInstead();
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    Log().Error(std::string("Signing out failed: ") + e.what());
    ReleaseOverlay();
  }
}

void ProfilePresenter::StartDeletion() {
  // With nothing to compare against, no typed text could ever match, so the user gets a message
  // instead of a panel that cannot be completed.
  if (engine::text::IsBlank(expected_)) {
    status_->ShowMessage(LocalizeOr(kNoEmailKey, kNoEmailFallback));
    return;
  }
  view_->SetExpectedConfirmationText(engine::text::Trim(expected_));
  view_->OpenDeleteConfirmation();
}

engine::Task<void> ProfilePresenter::ConfirmDeleteAsync() {
  auto self = engine::KeepAlive(this);
  // Checked again here although the view enables its button only on a match. It must come before
  // the reset below, which clears the typed text.
  if (!view_->IsConfirmationMatch()) {
    view_->ShowConfirmationError();
    co_return;
  }
  view_->ResetDeleteConfirmation();
  HoldOverlay(LocalizeOr(kDeleteOverlay, "Deleting the account…"));
  try {
    const bool ok = co_await auth_->DeleteAccountAsync();
    // The refresh has its own handler so that its failure only adds a warning; the user is still
    // told how the deletion itself ended.
    try {
      co_await userState_->RefreshStateAsync();
    } catch (const engine::OperationCanceledException&) {
      throw;
    } catch (const std::exception& e) {
      Log().Warning(std::string("The user state could not be refreshed after the deletion: ") + e.what());
    }
    ReleaseOverlay();
    if (ok) {
      status_->ShowSuccess(LocalizeOr(kDeletedKey, kDeletedFallback));
      OpenSignInInstead();
    } else {
      status_->ShowError(LocalizeOr(kDeleteFailedKey, kDeleteFailedFallback));
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    Log().Error(std::string("The account could not be deleted: ") + e.what());
    ReleaseOverlay();
    status_->ShowError(LocalizeOr(kDeleteFailedKey, kDeleteFailedFallback));
  }
}

void ProfilePresenter::OpenLink(std::string_view key) {
  // The configuration service is an optional dependency. Without it the address is empty and takes
  // the same path as a link that is not configured.
  std::string address = config_ ? config_->GetLink(key, "") : std::string();
  auto opener = std::make_shared<LinkOpener>(links_, status_, localization_, LogPtr());
  if (engine::text::IsBlank(address)) {
    opener->TellNotConfigured();
    return;
  }
  // The link goes to the desktop's browser without a shell; anything but
  // http and https is refused there. A link the desktop cannot open is
  // offered to copy, while this screen is still shown.
  opener->OpenLinkAsync(address, ShownToken()).Forget();
}

void ProfilePresenter::OpenViewer() {
  std::string selection;
  if (const auto& keyState = scene_->Model().KeyState()) selection = keyState->ContentId();
  // The content of the open scene comes first; the stored selection is used when there is no key
  // state or its id is empty.
  if (selection.empty()) selection = ContentSelectionPrefs::GetContentSelection();
  // The arguments are positional, so their order matters. Each std::any also keeps the exact type
  // put into it, here std::string and bool, and a std::any_cast to another type fails.
  Navigation().Open<LoadingScreenView>({std::any(selection), std::any(), std::any(true), std::any(true),
                                        std::any(false), std::any(false), std::any(true)});
}

void ProfilePresenter::OpenQuizResults() {
  Navigation().OpenByName(AccountScreens::QuizResults, quizResults_->ResultsScreenArguments());
}

}  // namespace velmora
