/*
 * Compares the registry built by ApplicationScreens::CreateRegistry with a table written out by
 * hand, position by position. The table covers the leading entries, the screen pairs and panels;
 * the entries after them are compared with RouteNames::All, which supplies its own expectations.
 * Because entries are matched by index, adding, removing or moving a screen in the registry fails
 * the test until the table is changed in the same place. Names, presenters, flags and layout keys
 * are read from the registered entries alone, and no screen is opened.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "root/ApplicationScreens.h"
#include "ui/navigation/RouteNames.h"
#include "ui/screens/ScreenRegistration.h"

namespace velmora {
namespace {

// The application's screen list, entry by entry: the screen pairs in their
// order with their presenters, marks and portrait layouts, the three
// stand-alone panels, then the route names, and nothing else.
TEST(ApplicationScreensTest, TheListHoldsExactlyTheApplicationsScreensInOrderWithTheirMarks) {
  struct Expected {
    const char* view;
    const char* presenter;  // empty: a panel
    int flags;
    bool alternateIsPrimary;  // false: no alternate layout
  };
  // Flags are compared as whole values, so a mark that is missing from a row fails just as an
  // extra one does.
  constexpr int kPair = ScreenFlags::Pair;
  constexpr int kPanel = ScreenFlags::Panel;
  const Expected expected[] = {
      {"HomeScreenView", "HomeScreenPresenter", kPair | ScreenFlags::Mark32, true},
      {"SettingsScreenView", "SettingsScreenPresenter", kPair, true},
      {"ProfileView", "ProfilePresenter", kPair, true},
      {"VoiceOverToolView", "VoiceOverToolPresenter", kPair, false},
      {"LoadingScreenView", "ItemOpenerPresenter", kPair, false},
      {"MainViewerView", "MainViewerPresenter", kPair | ScreenFlags::Mark32, true},
      {"GalleryView", "GalleryPresenter", kPair, false},
      {"QuizScreenView", "QuizScreenPresenter", kPair, false},
      {"QuizResultsView", "QuizResultsPresenter", kPair, false},
      {"QuizHistoryView", "QuizHistoryPresenter", kPair, false},
      {"SignInView", "SignInPresenter", kPair, false},
      {"RegistrationView", "RegistrationPresenter", kPair, false},
      {"AnnouncementsView", "AnnouncementsPresenter", kPair, false},
      {"VerificationCodeView", "VerificationCodePresenter", kPair, false},
      {"NewPasswordView", "NewPasswordPresenter", kPair, false},
      {"PasswordChangedView", "PasswordChangedPresenter", kPair, false},
      {"SearchScreenView", "SearchScreenPresenter", kPair, false},
      {"PasswordResetRequestView", "PasswordResetRequestPresenter", kPair, false},
      {"StoriesView", "StoriesPresenter", kPair, false},
      {"BannerView", "BannerPresenter", kPair, false},
      {"TutorialView", "TutorialFlow", kPair, false},
      {"EntryListView", "EntryListPresenter", kPair, false},
      {"LessonScreenView", "LessonScreenPresenter", kPair, false},
      {"NarrationPlayerView", "NarratedLessonPresenter", kPair, false},
      {"SectionPanelView", "SectionPanelPresenter", kPair, false},
      {"SectionInfoView", "SectionInfoPresenter", kPair, false},
      {"SelfUpdateView", "SelfUpdatePresenter", kPair | ScreenFlags::Mark16, false},
      {"TipsView", "", kPanel, false},
      {"StatusPanelView", "", kPanel, false},
      {"ConfirmDialogView", "", kPanel, false},
  };
  const auto registry = ApplicationScreens::CreateRegistry();
  const auto& entries = registry->Entries();
  constexpr std::size_t kScreens = std::size(expected);
  // The total pins the end of the list, so a surplus entry cannot go unnoticed. It is an ASSERT
  // because both loops index by these sizes and would run past the end of a shorter list.
  ASSERT_EQ(entries.size(), kScreens + RouteNames::All.size());
  std::set<std::string> layouts;
  // The table has 27 pairs and 3 panels, so this loop covers entries 0 to 29.
  for (std::size_t i = 0; i < kScreens; ++i) {
    const auto& entry = *entries[i];
    const auto& want = expected[i];
    EXPECT_EQ(entry.Name(), want.view) << i;
    EXPECT_EQ(entry.PresenterTypeName(), want.presenter) << want.view;
    EXPECT_EQ(entry.Flags(), want.flags) << want.view;
    // A row with true needs an alternate key equal to the entry's own primary key; a row with
    // false needs no key at all, and an empty string would not pass for that.
    EXPECT_EQ(entry.AlternateLayoutKey(),
              want.alternateIsPrimary ? std::optional<std::string>(entry.PrimaryLayoutKey()) : std::nullopt)
        << want.view;
    // insert() returns false in second when the key is already in the set, so the later of two
    // screens sharing a layout is the one reported.
    EXPECT_TRUE(layouts.insert(entry.PrimaryLayoutKey()).second) << "every screen has a layout of its own: "
                                                                  << entry.PrimaryLayoutKey();
  }
  // Routes start right after the screens: route 0 is entry 30. Their layout keys stay out of the
  // uniqueness check above.
  for (std::size_t i = 0; i < RouteNames::All.size(); ++i) {
    const auto& route = *entries[kScreens + i];
    EXPECT_EQ(route.Name(), RouteNames::All[i]);
    EXPECT_EQ(route.Flags(), ScreenFlags::NameOnly) << route.Name();
    EXPECT_EQ(route.AlternateLayoutKey(), std::optional<std::string>(route.PrimaryLayoutKey())) << route.Name();
  }
}

}  // namespace
}  // namespace velmora
