// The profile screen's presenter with its real view: opening with and
// without an account, the deletion confirmation, sign-out and the rows.
#include <gtest/gtest.h>

#include "account/support/ProfileScreenTest.h"
#include "engine/core/Clipboard.h"

namespace velmora::testing {
namespace {

using Names = ProfileView::Names;

class ProfilePresenterTest : public ProfileScreenTest {};

// Holding the refresh open lets the test look at the screen twice: first with what was known
// before, then with the answer. The address is shown with its blanks, as the state holds it.
TEST_F(ProfilePresenterTest, AKnownAccountShowsAtOnceAndIsUpdatedByTheRefresh) {
  userState_->state = FakeUserState::SignedIn(" Ada@Example.org ", "Ada");
  userState_->holdRefresh = true;
  quiz_->count = 4;
  OpenProfile();
  EXPECT_EQ(overlay_->texts.size(), 0u) << "no overlay for a known account";
  EXPECT_EQ(TextAt(Names::HeaderName), "Ada");
  EXPECT_EQ(TextAt(Names::EmailValue), " Ada@Example.org ");
  EXPECT_EQ(TextAt(Names::QuizCount), "Results: 4");
  EXPECT_FALSE(Shown(Names::DeleteAccountButton)) << "the view's show hides it until the refresh is rendered";
  EXPECT_TRUE(Shown(Names::SignOutButton));

  // Completes the held refresh. The new name replaces the old one, and the address the user must
  // type for a deletion is now the refreshed one.
  userState_->pending->SetResult(FakeUserState::SignedIn("ada@example.org", "Ada Lovelace"));
  Frames(2);
  EXPECT_EQ(TextAt(Names::NameValue), "Ada Lovelace");
  EXPECT_TRUE(Shown(Names::DeleteAccountButton));
  EXPECT_EQ(presenter_->ExpectedConfirmationText(), "ada@example.org");
}

// The state starts without an account, so there is nothing to show until the refresh answers. The
// view appears right after the answer at one second, while the overlay stays for its full time.
TEST_F(ProfilePresenterTest, WithoutAnAccountTheOverlayHoldsAtLeastThreeSecondsAndTheViewWaitsForTheRefresh) {
  userState_->holdRefresh = true;
  OpenProfile();
  EXPECT_EQ(overlay_->holders, 1);
  EXPECT_FALSE(profile_->GetGameObject()->ActiveSelf());
  Seconds(1.0);
  userState_->pending->SetResult(FakeUserState::SignedIn("ada@example.org"));
  Frames(2);
  EXPECT_TRUE(profile_->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(Shown(Names::DeleteAccountButton));
  EXPECT_TRUE(Shown(Names::SignOutButton));
  // 1.0 and 1.5 seconds make 2.5, still under the three; the next 0.6 makes 3.1, just past them. A
  // shorter last step could end before the overlay is released.
  Seconds(1.5);
  EXPECT_EQ(overlay_->holders, 1) << "2.5 s after it was taken";
  Seconds(0.6);
  EXPECT_EQ(overlay_->holders, 0);
}

// A failed refresh is no reason to leave while an account is known: the current state is rendered,
// and nothing is logged as an error.
TEST_F(ProfilePresenterTest, AFailedRefreshFallsBackToTheCurrentStateAndNoAccountLeavesForSignIn) {
  userState_->state = FakeUserState::SignedIn("ada@example.org");
  userState_->refreshFailure = "timed out";
  OpenProfile();
  EXPECT_TRUE(Shown(Names::DeleteAccountButton));
  EXPECT_EQ(Screens(), (std::vector<std::string>{"ProfileView"}));
  EXPECT_TRUE(log_->Errors().empty());

  // Signed out elsewhere: the change event (from another thread) leads to sign-in.
  userState_->state = UserState{};
  // Joining the thread before the next frames means that the event has been fully raised by then,
  // and that the captured references outlive their use. The screens are compared only after frames
  // have run on the test's own thread.
  std::thread([&] { userState_->changed.Invoke(userState_->state); }).join();
  Frames(2);
  EXPECT_EQ(Screens(), (std::vector<std::string>{"SignInView"}));
  // Gone now: the same event does nothing.
  userState_->changed.Invoke(userState_->state);
  // A second sign-in screen would show up here as a second entry in the history.
  Frames(2);
  EXPECT_EQ(Screens().size(), 1u);
}

// The sign-in replaces the profile's entry in the history. Were it put on top instead, going back
// would reach the profile, which has no account and would send the user to the sign-in again.
TEST_F(ProfilePresenterTest, TheSignInThatTakesThePlaceOfAProfileWithoutAccountGoesBackToTheScreenBefore) {
  Navigation().Open<SettingsScreenView>();
  // Without an account the profile gives way to the sign-in at once.
  Navigation().Open<ProfileView>();
  // Longer than the overlay's three seconds, so that its release is over before the history is
  // read.
  Seconds(3.5);
  EXPECT_EQ(Screens(), (std::vector<std::string>{"SettingsScreenView", "SignInView"}));
  // Back leads out of the account screens, not into the profile again.
  Navigation().NavigateBack();
  Frames(3);
  EXPECT_EQ(Screens(), (std::vector<std::string>{"SettingsScreenView"}));
  EXPECT_EQ(userState_->refreshes, 1) << "the profile did not open again";
  EXPECT_EQ(overlay_->holders, 0);
}

// Closing has to release the overlay by itself, at once and without waiting for the three seconds
// or for the refresh, which is still open when the holders are checked.
TEST_F(ProfilePresenterTest, ClosingDuringTheRefreshRendersNothingAndReleasesTheOverlay) {
  userState_->holdRefresh = true;
  OpenProfile();
  Navigation().Open<SettingsScreenView>();
  Frames(2);
  EXPECT_EQ(overlay_->holders, 0);
  // The answer comes after the screen was left. It may neither fill in the expected address nor
  // change the screens; the profile is still in the history, below the settings.
  userState_->pending->SetResult(FakeUserState::SignedIn("late@example.org", "Late"));
  Frames(2);
  EXPECT_EQ(presenter_->ExpectedConfirmationText(), "") << "nothing rendered";
  EXPECT_EQ(Screens(), (std::vector<std::string>{"ProfileView", "SettingsScreenView"}));
}

// The role is found among several and in capitals. The screen is closed and opened anew for each
// row, so that a row shown for the first one would be caught if it stayed for the next.
TEST_F(ProfilePresenterTest, TheVoiceOverRowIsForStaffInAnyLetterCase) {
  struct Case {
    std::vector<std::string> roles;
    bool shown;
  };
  for (const Case& c : {Case{{"student", "STAFF"}, true}, Case{{"student"}, false}, Case{{}, false}}) {
    userState_->state = FakeUserState::SignedIn("ada@example.org", "Ada", c.roles);
    OpenProfile();
    EXPECT_EQ(Shown(Names::VoiceOverButton), c.shown) << c.roles.size();
    Navigation().NavigateBack();
    Frames(2);
  }
  // Before the refresh answers, the first show of the screen does not flash
  // the row either.
  userState_->state = FakeUserState::SignedIn("ada@example.org", "Ada", {});
  userState_->holdRefresh = true;
  OpenProfile(1);
  EXPECT_FALSE(Shown(Names::VoiceOverButton));
  // The answer equals the state already known, so nothing about the row may change.
  userState_->pending->SetResult(userState_->state);
  Frames(2);
  EXPECT_FALSE(Shown(Names::VoiceOverButton));
}

TEST_F(ProfilePresenterTest, DeletionNeedsTheTypedAddressAndLeadsToSignInEvenWhenTheRefreshFails) {
  userState_->state = FakeUserState::SignedIn("Ada@Example.org");
  OpenProfile();
  ClickButton(Names::DeleteAccountButton);
  EXPECT_TRUE(Shown(Names::ConfirmationPanel));
  Type("bob@example.org");
  ClickButton(Names::ConfirmDeleteButton);
  EXPECT_TRUE(auth_->calls.empty()) << "nothing is sent for another address";
  EXPECT_TRUE(Shown(Names::ConfirmationError));

  Type("  ada@EXAMPLE.org ");
  // Set only now, so that the failure hits the refresh after the deletion and not the one at the
  // opening. The account is gone by then, so the failure costs only a warning and the user still
  // leaves for the sign-in.
  userState_->refreshFailure = "offline";
  ClickButton(Names::ConfirmDeleteButton);
  EXPECT_EQ(auth_->calls, (std::vector<std::string>{"delete"}));
  EXPECT_EQ(status_->notices, (std::vector<std::string>{"The account was deleted."}));
  EXPECT_EQ(Screens(), (std::vector<std::string>{"SignInView"}));
  EXPECT_EQ(log_->Warnings().size(), 1u);
  EXPECT_EQ(overlay_->holders, 0);
}

// Goes through a refused deletion, a refused sign-out and a sign-out that throws, on the same open
// screen. Each has to leave the profile in place.
TEST_F(ProfilePresenterTest, ARefusedDeletionOrSignOutKeepsTheProfile) {
  userState_->state = FakeUserState::SignedIn("ada@example.org");
  OpenProfile();
  auth_->deleteResult = false;
  ClickButton(Names::DeleteAccountButton);
  Type("ada@example.org");
  ClickButton(Names::ConfirmDeleteButton);
  EXPECT_EQ(status_->notices.back(), "The account could not be deleted. Please try again later.");
  auth_->signOutResult = false;
  ClickButton(Names::SignOutButton);
  auth_->failure = "no session is held";
  ClickButton(Names::SignOutButton);
  EXPECT_EQ(Screens(), (std::vector<std::string>{"ProfileView"}));
  // Only the thrown failure is logged as an error, with its own text; the two plain refusals are
  // not.
  ASSERT_EQ(log_->Errors().size(), 1u);
  EXPECT_NE(log_->Errors()[0].message.find("no session is held"), std::string::npos);
  // After three failed tries the button still has to work, so none of them may leave the screen
  // blocked or the overlay held.
  auth_->signOutResult = true;
  ClickButton(Names::SignOutButton);
  EXPECT_EQ(Screens(), (std::vector<std::string>{"SignInView"}));
  EXPECT_EQ(overlay_->holders, 0);
}

// With a blank address there is nothing the user could type to confirm, so a notice is shown in
// place of the panel.
TEST_F(ProfilePresenterTest, AnAccountWithoutAnAddressCannotOpenTheConfirmation) {
  userState_->state = FakeUserState::SignedIn("  ");
  OpenProfile();
  ClickButton(Names::DeleteAccountButton);
  EXPECT_FALSE(Shown(Names::ConfirmationPanel));
  EXPECT_EQ(status_->notices.size(), 1u);
}

// The terms and the privacy notice are where the configuration says; a
// configuration without them says the link is not configured and opens
// nothing.
TEST_F(ProfilePresenterTest, TheTermsAndPrivacyLinksComeOnlyFromTheConfiguration) {
  userState_->state = FakeUserState::SignedIn("ada@example.org");
  OpenProfile();
  ClickButton(Names::FirstLinkButton);
  ClickButton(Names::SecondLinkButton);
  EXPECT_TRUE(links_->openedUrls.empty());
  EXPECT_EQ(status_->kinds, (std::vector<std::string>{"information", "information"}));
  EXPECT_EQ(status_->notices.back(), "This link has no address configured.");
  // The configuration changes while the screen is open, so the address has to be looked up at the
  // click, not at the opening. The first button follows "terms", the second "privacy".
  config_->links["terms"] = "http://127.0.0.1:8080/pages/terms";
  config_->links["privacy"] = " ";
  ClickButton(Names::FirstLinkButton);
  ClickButton(Names::SecondLinkButton);
  EXPECT_EQ(links_->openedUrls, (std::vector<std::string>{"http://127.0.0.1:8080/pages/terms"}));
  EXPECT_EQ(status_->kinds.size(), 3u) << "a blank address is not configured either";
}

// The second button is clicked first, so its opened link and the refused one cannot be mixed up by
// order. The file address is configured, so it does get passed on, and the refusal is then
// reported as an error, not as a missing address.
TEST_F(ProfilePresenterTest, RowsOpenTheirScreensLinksAndTheCopiedContact) {
  userState_->state = FakeUserState::SignedIn("ada@example.org");
  config_->links["privacy"] = "https://example.org/privacy";
  config_->links["terms"] = "file:///etc/passwd";
  OpenProfile();
  ClickButton(Names::SecondLinkButton);
  ClickButton(Names::FirstLinkButton);
  EXPECT_EQ(links_->openedUrls, (std::vector<std::string>{"https://example.org/privacy"}));
  EXPECT_EQ(links_->refusedUrls, (std::vector<std::string>{"file:///etc/passwd"}));
  EXPECT_EQ(status_->kinds, (std::vector<std::string>{"error"})) << "the refused link is said so";
  ClickButton(Names::CopyButton);
  EXPECT_EQ(engine::Clipboard::GetText(), ProfilePresenter::kContactText);
  EXPECT_EQ(status_->kinds.back(), "success") << "a copy is a success, never under the error title";
  ClickButton(Names::SupportButton);
  EXPECT_EQ(support_->reports, 1);
  // Changed after the screen opened: the results screen has to be handed the current count.
  quiz_->count = 2;
  ClickButton(Names::QuizResultsButton);
  ASSERT_EQ(Screens().back(), "QuizResultsView");
  // The unchecked cast relies on the assertion above, which ends the test if another screen is on
  // top. The any_cast also fixes the argument's type: anything but an int would throw.
  auto* results = static_cast<TestPresenterBase*>(History().History().back().record.presenter.get());
  EXPECT_EQ(std::any_cast<int>(results->lastArgs.At(0)), 2);
}

}  // namespace
}  // namespace velmora::testing
