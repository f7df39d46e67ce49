/*
 * Runs the banner screen: it takes a banner from the screen arguments or fetches one, fills the
 * view, and turns clicks into navigation, links and reported events. Loading is a coroutine that
 * can be overtaken by a later open, a close or disposal, so each load carries a ticket that is
 * compared with loadTicket_ after the wait. The banner shown stays in currentBanner_, which the
 * caption, the click handlers and the event reports all read.
 */
#include "home/BannerPresenter.h"

#include "home/HomeTexts.h"

#include <charconv>

#include "engine/core/Text.h"
#include "home/HomeScreenNames.h"
#include "ui/links/LinkOpener.h"

namespace velmora {

namespace txt = engine::text;

namespace {

bool IsWebAddress(std::string_view text) {
  return txt::StartsWith(text, "http://", txt::StringComparison::OrdinalIgnoreCase) ||
         txt::StartsWith(text, "https://", txt::StringComparison::OrdinalIgnoreCase);
}

}  // namespace

BannerPresenter::BannerPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<BannerView> view,
                                 std::shared_ptr<IBannerApi> banners, std::shared_ptr<engine::IOperatingSystem> urls,
                                 std::shared_ptr<IAnalyticsService> analytics,
                                 std::shared_ptr<IBannerEventApi> events, std::shared_ptr<ILogService> log,
                                 std::shared_ptr<IStatusPanel> status, std::shared_ptr<ILocalizationService> localization)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      banners_(std::move(banners)),
      urls_(std::move(urls)),
      status_(std::move(status)),
      localization_(std::move(localization)),
      analytics_(std::move(analytics)),
      events_(std::move(events)) {
  actionToken_ = view_->ActionClicked.Add([this] { BannerActionHandler(); });
  closeToken_ = view_->CloseClicked.Add([this] { CloseBanner(); });
  // The default caption is the application's own text: it follows a
  // language change; a caption the banner brings is left as it is.
  if (localization_) languageToken_ = localization_->LanguageChanged().Add([this] { ShowActionCaption(); });
}

void BannerPresenter::Open(const ScreenArgs& args) { LoadBanner(args).Forget(); }

void BannerPresenter::Close() {
  // Makes a load that is still waiting stale, so it cannot show the view again after it was
  // hidden.
  ++loadTicket_;
  if (engine::IsAlive(view_)) view_->Hide();
}

void BannerPresenter::OnDispose() {
  ++loadTicket_;
  released_ = true;
  view_->ActionClicked.Remove(actionToken_);
  view_->CloseClicked.Remove(closeToken_);
  if (localization_ && languageToken_) localization_->LanguageChanged().Remove(languageToken_);
  languageToken_ = {};
}

void BannerPresenter::ShowActionCaption() {
  // A language change can arrive before any banner is loaded, or while one without an action is
  // shown; neither has a caption to set.
  if (!currentBanner_ || currentBanner_->ActionUrl.empty() || !engine::IsAlive(view_)) return;
  view_->SetActionCaption(currentBanner_->ActionText.empty()
                              ? HomeTexts(localization_).LocalizeOr(kDefaultCaptionKey, kDefaultCaption)
                              : currentBanner_->ActionText);
}

engine::Task<void> BannerPresenter::LoadBanner(ScreenArgs args) {
  // The caller does not wait for this coroutine, so it keeps the presenter alive itself until it
  // ends.
  auto self = engine::KeepAlive(this);
  // For example, an open takes ticket 1 and a close raises the counter to 2; when the fetch
  // returns, 1 no longer matches and the load ends without touching the screen.
  const int ticket = ++loadTicket_;
  std::optional<BannerResponse> banner = args.Get<BannerResponse>(0);
  if (!banner) {
    try {
      banner = co_await banners_->FetchBannerAsync();
    } catch (const std::exception& error) {
      // Checked here as well, since a late failure of an overtaken load would otherwise leave a
      // screen that now belongs to something else.
      if (released_ || ticket != loadTicket_) co_return;
      Log().Warning(std::string("The banner could not be fetched: ") + error.what());
      LeaveScreen();
      co_return;
    }
  }
  if (released_ || ticket != loadTicket_) co_return;
  if (!banner) {
    Log().Log("No banner to show.", LevelWords::Info);
    LeaveScreen();
    co_return;
  }
  currentBanner_ = std::move(banner);
  if (!engine::IsAlive(view_)) co_return;
  view_->Show();
  view_->SetTitle(currentBanner_->Title);
  view_->SetBody(currentBanner_->Text);
  view_->SetCloseVisible(currentBanner_->Closable);
  if (currentBanner_->ActionUrl.empty()) {
    view_->SetActionVisible(false);
  } else {
    view_->SetActionVisible(true);
    ShowActionCaption();
  }
  ReportBannerEvent(kShownEvent);
}

void BannerPresenter::ReportBannerEvent(std::string_view eventName) {
  if (!currentBanner_ || !events_) return;
  const std::string& id = currentBanner_->Id;
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
  // The whole id must be a number that fits 32 bits: "42" is reported as 42, while "42a" stops
  // before the end and "3000000000" is out of range, so neither is reported.
  if (id.empty() || error != std::errc() || end != id.data() + id.size()) return;
  events_->ReportEventAsync(value, std::string(eventName)).Forget();
}

void BannerPresenter::BannerActionHandler() {
  if (!currentBanner_ || currentBanner_->ActionUrl.empty()) return;
  // A copy, so the text stays valid even if currentBanner_ is replaced while the action is
  // handled.
  const std::string action = currentBanner_->ActionUrl;
  if (txt::StartsWith(action, kLinkPrefix, txt::StringComparison::OrdinalIgnoreCase)) {
    // Counted (and uploaded) before the link takes the user away.
    if (analytics_) analytics_->ReportPromoActionTaken();
    // Only web pages leave the application from a banner.
    if (IsWebAddress(action) && urls_) {
      std::make_shared<LinkOpener>(urls_, status_, localization_, LogPtr())->OpenLinkAsync(action).Forget();
    }
    else if (!IsWebAddress(action)) Log().Warning("A banner link that is no web address was not opened: " + action);
    ReportBannerEvent(kLinkEvent);
    // A banner that cannot be closed stays on screen after its link is used.
    if (currentBanner_->Closable) Navigation().OpenByName(HomeScreenNames::Home);
    return;
  }
  if (txt::EqualsIgnoreCase(action, kSettingsCommand)) {
    Navigation().OpenByName(HomeScreenNames::Settings);
    return;
  }
  Log().Log("A banner action that is not known: " + action, LevelWords::Info);
}

void BannerPresenter::CloseBanner() {
  // Reported before navigating, while currentBanner_ is still the banner being dismissed.
  ReportBannerEvent(kDismissedEvent);
  Navigation().OpenByName(HomeScreenNames::Home);
}

}  // namespace velmora
