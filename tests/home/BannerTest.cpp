#include <gtest/gtest.h>

#include "home/BannerFollowUp.h"
#include "home/BannerPresenter.h"
#include "home/support/HomeShellTest.h"
#include "support/RecordingOperatingSystem.h"

namespace velmora {
namespace {

using testing::HomeShellTest;

// A banner service whose answer the test gives when it likes.
class PendingBannerApi : public IBannerApi {
 public:
  engine::Task<std::optional<BannerResponse>> FetchBannerAsync() override {
    ++fetches;
    // Every fetch gets its own source, so a test can keep an earlier one and answer it after a
    // later fetch has begun.
    pending = std::make_shared<engine::TaskCompletionSource<std::optional<BannerResponse>>>();
    // The coroutine waits on its own reference: the next fetch replaces the member, and the source
    // must outlive that.
    auto wait = pending;
    co_return co_await wait->GetTask();
  }
  int fetches = 0;
  std::shared_ptr<engine::TaskCompletionSource<std::optional<BannerResponse>>> pending;
};

class RecordingBannerEvents : public IBannerEventApi {
 public:
  engine::Task<void> ReportEventAsync(std::int32_t id, std::string name) override {
    events.push_back(std::to_string(id) + ":" + name);
    co_return;
  }
  std::vector<std::string> events;
};

class HomeView : public ScreenView {};

// The desktop, noting how many promo actions analytics had counted when each
// link opened.
class PromoCheckingOs final : public testing::RecordingOperatingSystem {
 public:
  bool OpenUrl(const std::string& url) override {
    // Read before the base call, so the number is the count at the moment of opening; -1 means no
    // analytics was attached, which differs from a count of 0.
    promoActionsAtOpen.push_back(analytics ? analytics->promoActions : -1);
    return RecordingOperatingSystem::OpenUrl(url);
  }
  std::shared_ptr<testing::ViewerAnalytics> analytics;
  std::vector<int> promoActionsAtOpen;
};

class BannerTest : public HomeShellTest {
 protected:
  BannerTest() {
    container_.Bind<IBannerApi>().FromInstance(api_);
    container_.Bind<IBannerEventApi>().FromInstance(events_);
    // The desktop reads the same analytics object the tests check; without this line each opened
    // link would note -1.
    os_->analytics = viewerAnalytics_;
    container_.Bind<engine::IOperatingSystem>().FromInstance(os_);
    AddStandIn<SettingsScreenView>("SettingsScreenView");
    UseItemOpener();
  }
  // An empty action leaves the banner without an action button, and an empty caption gives the
  // button its default text.
  static BannerResponse Banner(std::string id, bool closable, std::string action, std::string caption = {}) {
    BannerResponse banner;
    banner.Id = std::move(id);
    banner.Title = "New lessons";
    banner.Text = "The hand has its own lessons now.";
    banner.Closable = closable;
    banner.ActionUrl = std::move(action);
    banner.ActionText = std::move(caption);
    return banner;
  }
  void OpenBanner(ScreenArgs args) {
    Navigation().OpenByName("BannerView", std::move(args));
    Frames(1);
    // The newest entry is last, so with several banners in the history the last match, the one
    // just opened, is kept.
    for (const auto& entry : History().History()) {
      if (auto view = std::dynamic_pointer_cast<BannerView>(entry.record.view)) view_ = view;
    }
  }
  std::string Text(std::string_view name) { return view_->DocumentRoot()->Q<engine::ui::TextElement>(name)->Text(); }
  bool Shown(std::string_view name) {
    return view_->DocumentRoot()->Q(name)->GetComputedStyle().display != engine::ui::DisplayStyle::None;
  }
  // Raises the click event directly, so it works whether or not the button is visible; visibility
  // is checked with Shown.
  void Press(std::string_view name) { view_->DocumentRoot()->Q<engine::ui::Button>(name)->Clicked().Invoke(); }

  // The constructor above can already name this type, because member function bodies see the whole
  // class.
  class SettingsScreenView : public ScreenView {};
  std::shared_ptr<PendingBannerApi> api_ = std::make_shared<PendingBannerApi>();
  std::shared_ptr<RecordingBannerEvents> events_ = std::make_shared<RecordingBannerEvents>();
  std::shared_ptr<PromoCheckingOs> os_ = std::make_shared<PromoCheckingOs>();
  std::shared_ptr<BannerView> view_;
};

TEST_F(BannerTest, AGivenBannerShowsWithoutAFetchAndItsLinkOpensOnlyWebAddresses) {
  OpenBanner({Banner("12", false, "HTTPS://example.org/news")});
  EXPECT_EQ(api_->fetches, 0);
  EXPECT_EQ(Text(BannerView::TitleName), "New lessons");
  EXPECT_FALSE(Shown(BannerView::CloseName));
  EXPECT_TRUE(Shown(BannerView::ActionName));
  EXPECT_EQ(Text(BannerView::ActionName), BannerPresenter::kDefaultCaption);
  EXPECT_EQ(events_->events, std::vector<std::string>{"12:shown"});
  Press(BannerView::ActionName);
  // The scheme is matched without regard to case, but the address is passed on as it was written.
  EXPECT_EQ(os_->openedUrls, std::vector<std::string>{"HTTPS://example.org/news"});
  // Not closable: the banner stays after its link.
  EXPECT_EQ(TopScreen(), "BannerView");
  EXPECT_EQ(events_->events.back(), "12:link_clicked");

  // A text that only starts like a link is never handed to the desktop.
  OpenBanner({Banner("13", true, "httpfoo:run")});
  Press(BannerView::ActionName);
  // Still the one address from banner 12.
  EXPECT_TRUE(os_->openedUrls.size() == 1);
  // A closable banner goes away after its action even when nothing was opened, and lands on the
  // home screen, not on banner 12 beneath it.
  EXPECT_EQ(TopScreen(), "HomeScreenView");
}

TEST_F(BannerTest, ALinkIsCountedAsAPromoActionBeforeItOpens) {
  OpenBanner({Banner("12", false, "https://example.org/news")});
  Press(BannerView::ActionName);
  // A 1 here means the action was counted first; counting after the opening would have noted 0.
  EXPECT_EQ(os_->promoActionsAtOpen, std::vector<int>{1});
  // A text that only starts like a link is counted too, though never opened.
  OpenBanner({Banner("13", true, "httpfoo:run")});
  Press(BannerView::ActionName);
  EXPECT_EQ(viewerAnalytics_->promoActions, 2);
  // The settings command and the close button are no promo actions.
  OpenBanner({Banner("14", true, "app:settings")});
  Press(BannerView::ActionName);
  OpenBanner({Banner("15", true, "")});
  Press(BannerView::CloseName);
  // The two are the links of banners 12 and 13.
  EXPECT_EQ(viewerAnalytics_->promoActions, 2);
  EXPECT_EQ(os_->promoActionsAtOpen.size(), 1u);
}

TEST_F(BannerTest, ActionsCloseAndIdsThatAreNoNumbers) {
  OpenBanner({Banner("x7", true, "APP:SETTINGS", "Settings")});
  EXPECT_EQ(Text(BannerView::ActionName), "Settings");
  // Events carry a 32-bit number as id, so for "x7" even the "shown" event is left out.
  EXPECT_TRUE(events_->events.empty());
  Press(BannerView::ActionName);
  EXPECT_EQ(TopScreen(), "SettingsScreenView");

  OpenBanner({Banner("5", true, "")});
  EXPECT_FALSE(Shown(BannerView::ActionName));
  EXPECT_TRUE(Shown(BannerView::CloseName));
  Press(BannerView::CloseName);
  EXPECT_EQ(events_->events.back(), "5:dismissed");
  EXPECT_EQ(TopScreen(), "HomeScreenView");

  // The settings command must be the whole text.
  OpenBanner({Banner("6", true, "app:settings/more")});
  Press(BannerView::ActionName);
  EXPECT_EQ(TopScreen(), "BannerView");
}

TEST_F(BannerTest, AFetchThatEndsAfterTheScreenClosedChangesNothing) {
  OpenBanner({});
  ASSERT_EQ(api_->fetches, 1);
  // Kept here because the fetch after coming back puts a new source in the member.
  auto pending = api_->pending;
  Navigation().OpenByName("GalleryView");
  Frames(1);
  // The answer arrives while the gallery is on top: it must neither report "9:shown" nor move the
  // user.
  pending->TrySetResult(Banner("9", true, ""));
  Frames(1);
  EXPECT_EQ(TopScreen(), "GalleryView");
  EXPECT_TRUE(events_->events.empty());

  // Coming back fetches again; no banner at all goes back to where it was opened from.
  Navigation().NavigateBack();
  Frames(1);
  ASSERT_EQ(api_->fetches, 2);
  api_->pending->TrySetResult(std::nullopt);
  Frames(1);
  EXPECT_EQ(TopScreen(), "StartView");
}

TEST_F(BannerTest, TheStartUpBannerFollowsAfterThreeSecondsExceptOnSignInAndRegistration) {
  auto navigation = container_.Resolve<INavigationService>();
  for (std::string route : {"sign-in", "Registration"}) {
    BannerFollowUp::ShowAfterDelayAsync(navigation, Banner("1", true, ""), route, {}).Forget();
  }
  // Four seconds is past the delay, so a banner that was only late would have appeared by now.
  Seconds(4);
  EXPECT_EQ(TopScreen(), "StartView");
  BannerFollowUp::ShowAfterDelayAsync(navigation, Banner("1", true, ""), "home", {}).Forget();
  // 2.9 and then 0.2 seconds bracket the delay: nothing at 2.9, the banner by 3.1.
  Seconds(2.9);
  EXPECT_EQ(TopScreen(), "StartView");
  Seconds(0.2);
  EXPECT_EQ(TopScreen(), "BannerView");
  // The banner travels as the screen's argument, so following up costs no second request.
  EXPECT_EQ(api_->fetches, 0);
}

}  // namespace
}  // namespace velmora
