/*
 * Runs the banner clients against a sample service and checks which offered banners are shown,
 * which id is remembered and which events are sent. A test sets the offer in the service's state,
 * then a fetch goes over HTTP and compares the answer with the id kept in the settings. That id
 * lasts from one fetch to the next within a test, so the order of the fetches decides their
 * results.
 */
#include <gtest/gtest.h>

#include "app/host/AppConstants.h"
#include "app/host/Device.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "backend/BannerApiClient.h"
#include "backend/BannerEventClient.h"
#include "backend/BackendRoutes.h"
#include "backend/support/BackendTest.h"
#include "backend/support/SampleRoutes.h"

namespace velmora::testing {
namespace {

// The id is text, which lets a test offer one that is not a number.
BannerResponse Banner(std::string id, bool closable) {
  BannerResponse banner;
  banner.Id = std::move(id);
  banner.Title = "Spring course";
  banner.Closable = closable;
  return banner;
}

class BannerClientsTest : public BackendTest {
 protected:
  BannerClientsTest() {
    // The clients were built by the member initialisers before this body runs. They share the
    // addresses object, so these writes, and later ones in a test, still reach them.
    addresses_->BannerUrl = Server().Url(routes::kBannerPath);
    addresses_->BannerEventUrl = Server().Url(routes::kBannerEventPath);
    ServeSampleRoutes(Server(), backend_);
  }

  // The banner a start-up gets while the service offers `offered`.
  std::optional<BannerResponse> StartWith(std::optional<BannerResponse> offered) {
    backend_.SetBanner(std::move(offered));
    return Run(banners_->FetchBannerAsync());
  }
  // Reduces the banner to its id, so one comparison covers both a shown banner and none.
  std::optional<std::string> ShownId(std::optional<BannerResponse> offered) {
    auto shown = StartWith(std::move(offered));
    return shown ? std::optional<std::string>(shown->Id) : std::nullopt;
  }

  // Members are initialised in the order of declaration, so the settings, addresses and tokens
  // have to stay above the clients that take them.
  sample_backend::SampleBackendState backend_;
  std::shared_ptr<BackendAddresses> addresses_ = std::make_shared<BackendAddresses>();
  std::shared_ptr<SettingsService> settings_ = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  std::shared_ptr<BannerApiClient> banners_ = std::make_shared<BannerApiClient>(log_, http_, settings_, addresses_);
  std::shared_ptr<FixedTokenProvider> tokens_ = std::make_shared<FixedTokenProvider>();
  std::shared_ptr<BannerEventClient> events_ = std::make_shared<BannerEventClient>(http_, tokens_, log_, addresses_);
};

TEST_F(BannerClientsTest, AClosableBannerIsShownOnceAndNotAtTheFirstStart) {
  // The remembered id starts at 0, and 7 is stored without being shown. A second 7 is not newer, 8
  // is newer and is shown and stored, and 5 is older, so it is hidden and 8 stays.
  EXPECT_EQ(ShownId(Banner("7", true)), std::nullopt) << "first start: recorded as seen";
  EXPECT_EQ(settings_->GetNumberA(), 7);
  EXPECT_EQ(ShownId(Banner("7", true)), std::nullopt);
  EXPECT_EQ(ShownId(Banner("8", true)), "8");
  EXPECT_EQ(settings_->GetNumberA(), 8);
  EXPECT_EQ(ShownId(Banner("5", true)), std::nullopt);
  EXPECT_EQ(settings_->GetNumberA(), 8);

  const auto queries = backend_.BannerQueries();
  ASSERT_EQ(queries.size(), 4u);
  // A query carries the id remembered before it was sent: 0 in the first, 8 in the fourth.
  EXPECT_EQ(queries[0], (BannerRequest{"linux", AppConstants::GetAppVersionNumber(), 0, device::GetDeviceId()}));
  EXPECT_EQ(queries[3].LastBannerId, 8);
  EXPECT_TRUE(Server().LastRequest().Header("Authorization").empty());
}

TEST_F(BannerClientsTest, ABannerThatCannotBeClosedIsShownOnEveryStart) {
  // A banner that cannot be closed skips the comparison and stores nothing, so 4 comes back twice
  // and the number stays 0.
  EXPECT_EQ(ShownId(Banner("4", false)), "4");
  EXPECT_EQ(ShownId(Banner("4", false)), "4");
  EXPECT_EQ(settings_->GetNumberA(), 0);
}

TEST_F(BannerClientsTest, UnusableAnswersGiveNoBanner) {
  EXPECT_EQ(ShownId(Banner("spring", false)), std::nullopt);
  EXPECT_EQ(log_->Warnings().size(), 1u);
  EXPECT_EQ(ShownId(Banner("", false)), std::nullopt);
  EXPECT_EQ(ShownId(std::nullopt), std::nullopt) << "204: no banner today";
  EXPECT_EQ(log_->Warnings().size(), 1u) << "an empty id and no banner are not failures";

  // Takes the place of the sample route for the rest of this test.
  Server().On("POST", std::string(routes::kBannerPath), ScriptedReply::Status(502));
  EXPECT_EQ(ShownId(Banner("9", false)), std::nullopt);
  EXPECT_EQ(log_->Errors().size(), 0u);
  EXPECT_EQ(settings_->GetNumberA(), 0);
}

TEST_F(BannerClientsTest, EventsGoToTheirOwnAddressWithTheUsersToken) {
  Run(events_->ReportEventAsync(3, "closed"));
  EXPECT_EQ(Server().RequestCount(), 0u) << "no signed-in user";

  tokens_->token = "access-9";
  Run(events_->ReportEventAsync(3, "action"));
  const auto received = backend_.BannerEvents();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].event, (BannerEvent{3, "action", "linux"}));
  EXPECT_EQ(received[0].bearerToken, "access-9");
  EXPECT_EQ(Server().LastRequest().path, routes::kBannerEventPath);

  // Reporting must not disturb its caller: a failing token and a refused request both leave a task
  // that completed successfully.
  tokens_->fails = true;
  auto failing = events_->ReportEventAsync(3, "action");
  Await(failing);
  EXPECT_TRUE(failing.IsCompletedSuccessfully());
  // Reset so that the next event gets past the token and reaches the server's 500.
  tokens_->fails = false;
  Server().On("POST", std::string(routes::kBannerEventPath), ScriptedReply::Status(500));
  auto refused = events_->ReportEventAsync(3, "action");
  Await(refused);
  EXPECT_TRUE(refused.IsCompletedSuccessfully());
  EXPECT_EQ(log_->Warnings().size(), 3u) << "the token failure, the 500 of the request layer and the event's own";
}

TEST_F(BannerClientsTest, WithoutABannerServiceNothingIsAskedOrSent) {
  addresses_->BannerUrl.clear();
  addresses_->BannerEventUrl.clear();
  // With a token present, the missing address is what keeps the event from being sent.
  tokens_->token = "access-9";
  EXPECT_FALSE(StartWith(Banner("5", true)));
  Run(events_->ReportEventAsync(5, "action"));
  EXPECT_EQ(Server().RequestCount(), 0u);
  EXPECT_TRUE(status_->notices.empty());
}

}  // namespace
}  // namespace velmora::testing
