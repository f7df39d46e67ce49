/*
 * Drives the announcements screen through its view and presenter, with test objects for pictures,
 * configuration, overlay and log. The fixture holds back the first picture, so a test can act
 * while the first card is still waiting and then let it go with Complete. The tests check when the
 * hold on the start-up overlay is released, which card shows in which language, and where the user
 * ends up afterwards. The hidden flag lives in the preferences and outlasts a screen, so the tests
 * that open the screen in a loop clear the preferences on each pass.
 */
#include <gtest/gtest.h>

#include "engine/core/PreferencesStore.h"
#include "engine/ui/UiEvents.h"
#include "sections/AnnouncementsFlag.h"
#include "sections/AnnouncementsPresenter.h"
#include "sections/AnnouncementsView.h"
#include "sections/StorySeenFlags.h"
#include "sections/support/SectionsTest.h"

namespace velmora::testing {
namespace {

using sections::AnnouncementsArgs;
using sections::AnnouncementsFlag;
using sections::AnnouncementsPresenter;
using sections::AnnouncementsView;
using Names = AnnouncementsView::Names;
using Classes = AnnouncementsView::Classes;

// Has to equal the first entry's imageUrl in kAnnouncements, or no request of the first card is
// held back.
constexpr std::string_view kHeld = "https://img.example/first.png";

// Two announcements (the first with a picture the test holds back, the second
// with a picture of its own) and one story to prefetch.
constexpr std::string_view kAnnouncements = R"({
  "announcements": {"enabled": true, "entries": [
    {"id": "a1", "imageUrl": "https://img.example/first.png",
     "ru": {"title": "Новое", "text": ""}, "en": {"title": "New", "text": "Lessons arrived"}},
    {"id": "a2", "style": "news", "en": {"title": "More", "text": "Quizzes", "imageUrl": "/second.png"}}]},
  "stories": {"entries": [{"id": "s", "imageUrl": "/story.png", "en": {"title": "T", "body": "B"}}]}})";

class AnnouncementsScreenTest : public SectionsTest {
 protected:
  AnnouncementsScreenTest() {
    images_->Add(std::string(kHeld));
    images_->Add("/second.png");
    images_->Add("/story.png");
    // A held picture stays loading until the test calls Complete with its name.
    images_->held.insert(std::string(kHeld));
    Configure(kAnnouncements);
  }
  void OpenHeld() {
    // The argument true hands the screen the duty to release the overlay.
    view_ = Open<AnnouncementsView, AnnouncementsPresenter>("AnnouncementsView", {AnnouncementsArgs{true}});
  }
  AnnouncementsPresenter& Announcements() { return *Presenter<AnnouncementsPresenter>(); }
  std::string CardTitle() { return TextOf(view_->DocumentRoot()->Q(Names::CardHost)->Q({}, Classes::Title)); }

  std::shared_ptr<AnnouncementsView> view_;
};

// The configuration fails while the first card is built.
class BrokenConfig final : public sections::ISectionsConfig {
 public:
  engine::Event<>& ConfigChanged() override { return changed; }
  sections::StoriesConfig GetStoriesConfig() const override { return {}; }
  sections::AnnouncementsConfig GetAnnouncementsConfig() const override {
    throw std::runtime_error("configuration broken");
  }
  bool IsEnabled(std::string_view, bool fallback) const override { return fallback; }
  std::string GetString(std::string_view, std::string_view fallback) const override { return std::string(fallback); }
  std::optional<sections::ActionDefinition> TryGetAction(std::string_view) const override { return {}; }
  engine::Event<> changed;
};

// Every way the screen ends releases the start-up overlay's hold exactly once.
TEST_F(AnnouncementsScreenTest, TheOverlayHoldIsReleasedOnceOnEveryPath) {
  const std::string held(kHeld);
  // run is called while the first picture is still loading, except on the broken path. hidden
  // tells the paths where the user saw the cards out from those where the screen was interrupted
  // and the announcements may show again.
  struct Path {
    const char* name;
    std::function<void()> run;
    bool hidden;  // the hidden flag is set
    bool broken = false;
  } paths[] = {
      {"first card shown, then closed",
       [&] {
         images_->Complete(held);
         EXPECT_EQ(overlay_->releases, 1) << "released as the first card shows";
         view_->Close.Invoke();
       },
       true},
      {"next past the last card",
       [&] {
         images_->Complete(held);
         view_->Next.Invoke();
         view_->Next.Invoke();
       },
       true},
      {"covered by another screen while the first picture loads",
       [&] {
         Navigation().Open<TestView>();
         images_->Complete(held);
       },
       false},
      {"disposed while the first picture loads",
       [&] {
         Navigation().ResetAndOpen<TestView>();
         images_->Complete(held);
       },
       false},
      {"opened again without a hold while the first picture loads",
       [&] {
         // Opening again with false must not drop the duty taken on with true; it is met when the
         // picture arrives.
         Announcements().Open({AnnouncementsArgs{false}});
         EXPECT_TRUE(Announcements().OverlayHeld()) << "the owed hold is kept";
         images_->Complete(held);
       },
       false},
      {"the configuration fails", [] {}, false, true},
  };
  // The paths share one fixture, so the preferences, the release count, the configuration and the
  // screens are set back first.
  for (auto& path : paths) {
    SCOPED_TRACE(path.name);
    engine::PlayerPrefs::DeleteAll();
    overlay_->releases = 0;
    // Must be set before the screen opens. Both branches are converted to the interface pointer
    // because ?: needs one common type.
    configBinding_ = path.broken ? std::shared_ptr<sections::ISectionsConfig>(std::make_shared<BrokenConfig>())
                                 : std::shared_ptr<sections::ISectionsConfig>(config_);
    Navigation().ResetAndOpen<TestView>();
    Frames(1);
    OpenHeld();
    // The broken configuration may have led to the release during the opening already, so that
    // path is left out here.
    if (!path.broken) EXPECT_EQ(overlay_->releases, 0) << "held while the first picture loads";
    path.run();
    Frames(2);
    EXPECT_EQ(overlay_->releases, 1);
    EXPECT_EQ(AnnouncementsFlag::IsAnnouncementsHidden(), path.hidden);
    // The presenter may be gone by now. Where it is left, closing it once more tries to provoke a
    // second release.
    if (auto* presenter = Presenter<AnnouncementsPresenter>()) presenter->Close();
    Navigation().ResetAndOpen<TestView>();
    Frames(1);
    EXPECT_EQ(overlay_->releases, 1) << "never a second time";
  }
  // The log is not reset between paths; the last one, with the broken configuration, is the one
  // that throws.
  EXPECT_FALSE(log_->Errors().empty()) << "the failure was logged";
}

TEST_F(AnnouncementsScreenTest, CardsPageInTheUsersLanguageAndTheLastNextLeavesToRegistrationOverHome) {
  localization_->code = "ru";
  images_->held.clear();
  Navigation().Open<TestView>();
  OpenHeld();
  ASSERT_EQ(view_->CardCount(), 2);
  // The first entry has a Russian title but an empty text, so the card falls back to English
  // although the language is "ru".
  EXPECT_EQ(CardTitle(), "New") << "the Russian variant lacks its text";
  EXPECT_FALSE(ElementDisplay::IsShown(view_->DocumentRoot()->Q(Names::Previous).get()));
  EXPECT_TRUE(ElementDisplay::IsShown(view_->DocumentRoot()->Q(Names::Next).get()));
  Frames(2);
  EXPECT_EQ(images_->requests.front(), kHeld) << "the first picture comes first";
  EXPECT_NE(std::find(images_->requests.begin(), images_->requests.end(), "/story.png"), images_->requests.end())
      << "the unseen story's picture is prefetched in the background";

  view_->Previous.Invoke();
  EXPECT_EQ(view_->CurrentIndex(), 0) << "previous on the first card stays";
  view_->Next.Invoke();
  EXPECT_EQ(CardTitle(), "More");
  auto picture = view_->DocumentRoot()->Q(Names::CardHost)->Q({}, Classes::Picture);
  EXPECT_EQ(picture->Style().backgroundImage.value().texture, images_->pictures["/second.png"])
      << "the second picture replaced its card";
  EXPECT_TRUE(ElementDisplay::IsShown(view_->DocumentRoot()->Q(Names::Previous).get()));
  view_->Next.Invoke();
  Frames(1);
  EXPECT_TRUE(AnnouncementsFlag::IsAnnouncementsHidden());
  // Home and registration are left; the TestView opened at the start is gone.
  ASSERT_EQ(History().History().size(), 2u) << "the history was cleared";
  EXPECT_EQ(TopName(), "RegistrationView");
  // The user who wants no account goes back to the application.
  EXPECT_TRUE(Navigation().CanGoBack());
  Navigation().NavigateBack();
  EXPECT_EQ(TopName(), "HomeScreenView");
}

// Cards drawn before a language change are drawn again in the new language,
// on the page the user was reading.
TEST_F(AnnouncementsScreenTest, ALanguageChangeRedrawsTheCardsOnTheSamePage) {
  // Both entries are complete in both languages here, unlike in kAnnouncements, so a switch
  // changes both titles.
  Configure(R"({"announcements": {"enabled": true, "entries": [
    {"id": "a1", "ru": {"title": "Новое", "text": "Уроки"}, "en": {"title": "New", "text": "Lessons"}},
    {"id": "a2", "ru": {"title": "Ещё", "text": "Тесты"}, "en": {"title": "More", "text": "Quizzes"}}]}})");
  Navigation().Open<TestView>();
  OpenHeld();
  view_->Next.Invoke();
  ASSERT_EQ(CardTitle(), "More");
  localization_->SetLanguage("ru");
  Frames(2);
  EXPECT_EQ(CardTitle(), "Ещё");
  EXPECT_EQ(view_->CurrentIndex(), 1) << "the same page";
  EXPECT_EQ(view_->CardCount(), 2);
  // Going back shows that the card out of sight was redrawn too, not just the current one.
  view_->Previous.Invoke();
  EXPECT_EQ(CardTitle(), "Новое");
}

// Nothing to show means going straight on to registration, and the hidden flag is set even for an
// empty or disabled block. An entry with a title but no text is not usable.
TEST_F(AnnouncementsScreenTest, HiddenOrEmptyAnnouncementsLeaveAtOnceWithoutACard) {
  struct Case {
    const char* name;
    std::string_view config;
    bool hiddenBefore;
  } cases[] = {
      {"hidden", kAnnouncements, true},
      {"no usable entry", R"({"announcements": {"entries": [{"en": {"title": "T"}}]}})", false},
      {"disabled", R"({"announcements": {"enabled": false, "entries": [{"en": {"title": "T", "text": "X"}}]}})",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The pass before has left the hidden flag set, which would mask the reason the next one
    // tests.
    engine::PlayerPrefs::DeleteAll();
    if (c.hiddenBefore) AnnouncementsFlag::HideAnnouncements();
    Configure(c.config);
    images_->requests.clear();
    OpenHeld();
    EXPECT_EQ(TopName(), "RegistrationView");
    EXPECT_TRUE(AnnouncementsFlag::IsAnnouncementsHidden());
    // The hidden case has pictures and a story in its configuration, and even those are not
    // requested.
    EXPECT_TRUE(images_->requests.empty());
  }
  engine::PlayerPrefs::DeleteAll();
  Configure(kAnnouncements);
  auto block = config_->GetAnnouncementsConfig();
  // The same block answers differently before and after the flag is set; a null pointer is
  // accepted and answers false.
  EXPECT_TRUE(AnnouncementsFlag::ShouldShowAnnouncements(&block));
  AnnouncementsFlag::HideAnnouncements();
  EXPECT_FALSE(AnnouncementsFlag::ShouldShowAnnouncements(&block));
  EXPECT_FALSE(AnnouncementsFlag::ShouldShowAnnouncements(nullptr));
}

TEST_F(AnnouncementsScreenTest, APlaceholderClassStandsInForAMissingPicture) {
  sections::AnnouncementsConfig block;
  block.Entries.resize(3);
  for (auto& entry : block.Entries) entry.English = {"T", "X", ""};
  // A key of blanks counts as no key and gives the default class.
  block.Entries[0].StyleKey = " ";
  block.Entries[1].StyleKey = "news";
  block.Entries[2].StyleKey = "announcement-style--news";
  // "Wide" as the kind selects the alternate layout.
  block.Entries[2].Kind = "Wide";
  auto items = AnnouncementsPresenter::BuildAnnouncementItems(block, "en");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].PlaceholderClass, "announcement-style--default");
  EXPECT_EQ(items[1].PlaceholderClass, "announcement-style--news");
  EXPECT_EQ(items[2].PlaceholderClass, "announcement-style--news") << "the prefix is added only when missing";
  EXPECT_TRUE(items[2].AlternateLayout);
  // Once there is a texture the card needs no placeholder, so the class comes out empty.
  EXPECT_TRUE(items[0].ToCard(std::make_shared<engine::Texture2D>(1, 1)).PlaceholderClass.empty());
}

}  // namespace
}  // namespace velmora::testing
