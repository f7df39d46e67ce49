#include <gtest/gtest.h>

#include <tuple>

#include "backend/CountryCodeService.h"
#include "backend/CountryCodes.h"
#include "backend/CountryLookup.h"
#include "backend/ServerChoice.h"
#include "backend/support/BackendTest.h"
#include "engine/core/Application.h"
#include "engine/core/PreferencesStore.h"

namespace velmora::testing {
namespace {

using engine::PlayerPrefs;

class RegionTest : public BackendTest {
 protected:
  RegionTest() {
    engine::CultureInfo::SetLocaleOverride("en_US.UTF-8");
    addresses_->PrimaryBaseUrl = Server().Url("/primary");
    addresses_->SecondaryBaseUrl = Server().Url("/secondary");
    addresses_->CountryLookupUrls = {Server().Url("/lookup1"), Server().Url("/lookup2"), Server().Url("/lookup3")};
  }

  std::vector<std::string> PathsAsked() const {
    std::vector<std::string> paths;
    for (const auto& request : Server().Requests()) paths.push_back(request.path);
    return paths;
  }
  void AnswerFirstService(std::string code) {
    Server().On("GET", "/lookup1", ScriptedReply::Json(R"({"country_code":")" + code + R"("})"));
  }
  std::string StoredCode() const { return PlayerPrefs::GetString(CountryCodes::kCountryCodeKey, "<none>"); }
  std::string StoredSource() const { return PlayerPrefs::GetString(CountryCodes::kCountrySourceKey, "<none>"); }

  LocalHttpServer& Server() const { return const_cast<RegionTest*>(this)->WebTest::Server(); }

  std::shared_ptr<BackendAddresses> addresses_ = std::make_shared<BackendAddresses>();
  std::shared_ptr<CountryLookup> lookup_ = std::make_shared<CountryLookup>(log_, addresses_);
  std::shared_ptr<CountryCodeService> region_ = std::make_shared<CountryCodeService>(status_, log_, lookup_);
  std::shared_ptr<ServerChoice> servers_ = std::make_shared<ServerChoice>(addresses_, lookup_);
};

TEST_F(RegionTest, TheServicesAreAskedInOrderUntilOneNamesACountry) {
  Server().On("GET", "/lookup1", ScriptedReply::Status(500, R"({"country_code":"FR"})"));
  Server().On("GET", "/lookup2", ScriptedReply::Json(R"({"success":false,"country_code":"FR"})"));
  Server().On("GET", "/lookup3", ScriptedReply::Json(R"({"country":"de"})"));
  EXPECT_EQ(Run(lookup_->GetCountryCodeAsync()), "de") << "returned as the service sent it";
  EXPECT_EQ(PathsAsked(), (std::vector<std::string>{"/lookup1", "/lookup2", "/lookup3"}));

  EXPECT_EQ(Run(lookup_->GetCountryCodeAsync()), "de");
  EXPECT_EQ(Server().RequestCount(), 3u) << "the first answer is kept for the process";
}

TEST_F(RegionTest, OnlyConfiguredServicesAreAskedAndWithNoneTheCultureDecides) {
  addresses_->CountryLookupUrls[0].clear();
  Server().On("GET", "/lookup2", ScriptedReply::Json(R"({"success":true,"country_code":"FR"})"));
  EXPECT_EQ(Run(lookup_->GetCountryCodeAsync()), "FR");
  EXPECT_EQ(PathsAsked(), (std::vector<std::string>{"/lookup2"}));

  Server().ClearLog();
  addresses_->CountryLookupUrls = {};
  lookup_ = std::make_shared<CountryLookup>(log_, addresses_);
  region_ = std::make_shared<CountryCodeService>(status_, log_, lookup_);
  engine::CultureInfo::SetLocaleOverride("de_DE.UTF-8");
  Run(region_->DetectAsync());
  EXPECT_EQ(Server().RequestCount(), 0u);
  EXPECT_EQ(region_->CountryCode(), "DE");
  EXPECT_EQ(StoredSource(), CountryCodeService::kSourceCulture);
}

TEST_F(RegionTest, WithoutABackendNoServerIsProbedOrPinned) {
  *addresses_ = BackendAddresses{};
  Run(servers_->SelectBaseUrlAsync());
  EXPECT_FALSE(servers_->IsBaseUrlPinned());
  EXPECT_EQ(servers_->BuildUrl("/api/app/config"), "/api/app/config") << "a path, which is never sent";
  EXPECT_EQ(Server().RequestCount(), 0u);
}

TEST_F(RegionTest, AReplyThatIsNotJsonOrTimesOutMovesOnToTheNextService) {
  EXPECT_EQ(lookup_->TimeoutSeconds(), 5);
  lookup_->SetTimeoutSeconds(1);
  Server().On("GET", "/lookup1", ScriptedReply::Text("<html>Sign in to the hotel Wi-Fi</html>"));
  Server().On("GET", "/lookup2", ScriptedReply::Json(R"({"success":true,"country_code":"FR"})")
                                     .WithDelay(std::chrono::milliseconds(2500)));
  Server().On("GET", "/lookup3", ScriptedReply::Json(R"({"country":"it"})"));
  Run(region_->DetectAsync());
  EXPECT_EQ(PathsAsked(), (std::vector<std::string>{"/lookup1", "/lookup2", "/lookup3"}));
  EXPECT_EQ(region_->CountryCode(), "IT");
  EXPECT_EQ(StoredCode(), "IT");
  EXPECT_EQ(StoredSource(), CountryCodeService::kSourceLookup);
}

TEST_F(RegionTest, TheSecondServiceCountsOnlyWithItsSuccessStatus) {
  Server().On("GET", "/lookup1", ScriptedReply::Json(R"({"country_code":""})"));
  Server().On("GET", "/lookup2", ScriptedReply::Json(R"({"success":true,"country_code":"fr"})"));
  EXPECT_EQ(Run(lookup_->GetCountryCodeAsync()), "fr");
  EXPECT_EQ(PathsAsked(), (std::vector<std::string>{"/lookup1", "/lookup2"}));
}

TEST_F(RegionTest, AStoredCodeIsReadBackWithoutAskingAndAnInvalidOneIsDeleted) {
  PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, " de");
  Run(region_->DetectAsync());
  EXPECT_EQ(region_->CountryCode(), "DE");
  EXPECT_EQ(Server().RequestCount(), 0u);
  EXPECT_EQ(StoredCode(), " de") << "reading back writes nothing";

  region_->ResetDetection();
  PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, "DEU");
  PlayerPrefs::SetString(CountryCodes::kCountrySourceKey, "lookup");
  engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
  engine::CultureInfo::SetLocaleOverride("C");
  Run(region_->DetectAsync());
  EXPECT_FALSE(PlayerPrefs::HasKey(CountryCodes::kCountryCodeKey));
  EXPECT_FALSE(PlayerPrefs::HasKey(CountryCodes::kCountrySourceKey));
  EXPECT_EQ(region_->CountryCode(), std::nullopt);
  EXPECT_TRUE(region_->IsDetected());
}

TEST_F(RegionTest, OfflineTheCultureRegionDecidesAndIsStored) {
  engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
  engine::CultureInfo::SetLocaleOverride("ru_RU.UTF-8");
  Run(region_->DetectAsync());
  EXPECT_EQ(Server().RequestCount(), 0u);
  EXPECT_EQ(region_->CountryCode(), "RU");
  EXPECT_TRUE(region_->IsPrimaryCountry());
  EXPECT_EQ(StoredSource(), CountryCodeService::kSourceCulture);
}

TEST_F(RegionTest, ALookedUpCountryAgainstAPrimaryCultureAsksTheUserAfterTheDetection) {
  struct Case {
    const char* name;
    bool withPanel;
    bool answer;
    bool fails;
    const char* settled;
  };
  const Case cases[] = {
      {"yes", true, true, false, "RU"},
      {"no", true, false, false, "DE"},
      {"no panel", false, false, false, "RU"},
      {"dialog fails", true, false, true, "RU"},
  };
  engine::CultureInfo::SetLocaleOverride("ru_RU.UTF-8");
  AnswerFirstService("DE");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CountryCodes::ClearCountryCode();
    auto panel = std::make_shared<RecordingStatusPanel>();
    panel->confirmAnswer = c.answer;
    panel->confirmFails = c.fails;
    auto region = std::make_shared<CountryCodeService>(c.withPanel ? panel : nullptr, log_, lookup_);
    // The detection never waits for the user: the primary country holds
    // for now and nothing is stored, so an ended start asks again.
    Run(region->DetectAsync());
    EXPECT_EQ(region->CountryCode(), "RU");
    EXPECT_EQ(region->PendingCountry(), "DE");
    EXPECT_EQ(StoredCode(), "<none>");
    EXPECT_EQ(panel->questions, 0);

    Run(region->AskPendingQuestionAsync());
    EXPECT_EQ(region->CountryCode(), std::optional<std::string>(c.settled));
    EXPECT_EQ(StoredCode(), c.settled);
    EXPECT_EQ(StoredSource(), CountryCodeService::kSourceUserChoice);
    EXPECT_EQ(panel->questions, c.withPanel ? 1 : 0);
    // Asked once.
    Run(region->AskPendingQuestionAsync());
    EXPECT_EQ(panel->questions, c.withPanel ? 1 : 0);
  }
}

TEST_F(RegionTest, TheQuestionNamesBothCountriesInTheInterfaceLanguage) {
  auto localization = std::make_shared<FakeLocalization>();
  CountryCodeService region(status_, log_, lookup_, localization);
  for (const auto& [language, primary, other] :
       {std::tuple{"ru", "Россия", "Германия"}, std::tuple{"en", "Russia", "Germany"}}) {
    SCOPED_TRACE(language);
    localization->code = language;
    auto question = region.BuildQuestion("DE");
    EXPECT_EQ(question.Yes, primary) << "confirming takes the primary country's server";
    EXPECT_EQ(question.No, other);
    EXPECT_NE(question.Text.find(primary), std::string::npos) << question.Text;
    EXPECT_NE(question.Text.find(other), std::string::npos) << question.Text;
    EXPECT_EQ(question.Text.find("{"), std::string::npos) << question.Text;
    EXPECT_FALSE(question.Title.empty());
  }
  // A translation of the key is used as it stands.
  localization->texts["en"][std::string(CountryCodeService::kQuestionTextKey)] = "Server for {0} or for {1}?";
  EXPECT_EQ(region.BuildQuestion("US").Text, "Server for Russia or for United States?");
}

TEST_F(RegionTest, TheLookedUpPrimaryCountryIsTakenWithoutAQuestion) {
  AnswerFirstService("ru");
  Run(region_->DetectAsync());
  EXPECT_EQ(region_->CountryCode(), "RU");
  EXPECT_EQ(StoredSource(), CountryCodeService::kSourceLookupPrimary);
  EXPECT_EQ(status_->questions, 0);
}

TEST_F(RegionTest, TheStoredCodeDecidesTheRegionAloneThenTheLookupOrTheCulture) {
  AnswerFirstService("RU");
  Run(lookup_->GetCountryCodeAsync());
  engine::CultureInfo::SetLocaleOverride("ru_RU.UTF-8");
  struct Case {
    std::optional<std::string> stored;
    bool primary;
  };
  const Case cases[] = {{"ru", true}, {"DE", false}, {"  ", false}, {std::nullopt, true}};
  for (const auto& c : cases) {
    if (c.stored) {
      PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, *c.stored);
    } else {
      PlayerPrefs::DeleteKey(CountryCodes::kCountryCodeKey);
    }
    EXPECT_EQ(servers_->IsInPrimaryRegion(), c.primary) << c.stored.value_or("<none>");
  }
  // No stored code and another looked-up country: the culture still decides.
  lookup_->ClearLookedUpCountry();
  AnswerFirstService("DE");
  Run(lookup_->GetCountryCodeAsync());
  EXPECT_TRUE(servers_->IsInPrimaryRegion());
  engine::CultureInfo::SetLocaleOverride("de_DE.UTF-8");
  EXPECT_FALSE(servers_->IsInPrimaryRegion());
  EXPECT_EQ(servers_->GetApiBaseUrl(), addresses_->SecondaryBaseUrl);
  EXPECT_EQ(servers_->BuildUrl(""), addresses_->SecondaryBaseUrl);
}

TEST_F(RegionTest, TheFirstServerThatAnswersIsPinnedForTheProcess) {
  PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, "RU");
  Server().On("GET", "/primary", ScriptedReply::Status(500));
  Run(servers_->SelectBaseUrlAsync());
  EXPECT_EQ(PathsAsked(), std::vector<std::string>{"/primary"}) << "an error status still counts as an answer";
  EXPECT_EQ(Server().LastRequest().method, "HEAD");
  EXPECT_EQ(servers_->BuildUrl("/api/app/config?lang=ru"), addresses_->PrimaryBaseUrl + "/api/app/config?lang=ru");

  PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, "DE");
  Run(servers_->SelectBaseUrlAsync());
  EXPECT_EQ(Server().RequestCount(), 1u) << "a pinned choice sends nothing";
  EXPECT_EQ(servers_->GetApiBaseUrl(), addresses_->SecondaryBaseUrl);
  EXPECT_EQ(servers_->BaseUrl(), addresses_->PrimaryBaseUrl);
}

TEST_F(RegionTest, WithThePreferredServerDownTheOtherIsPinnedOrThePreferredWhenBothAre) {
  PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, "RU");
  addresses_->PrimaryBaseUrl = LocalHttpServer::RefusedUrl("/primary");
  Run(servers_->SelectBaseUrlAsync());
  EXPECT_EQ(servers_->BaseUrl(), addresses_->SecondaryBaseUrl);
  EXPECT_EQ(servers_->GetApiBaseUrl(), addresses_->PrimaryBaseUrl);

  auto both = std::make_shared<ServerChoice>(addresses_, lookup_);
  addresses_->SecondaryBaseUrl = LocalHttpServer::RefusedUrl("/secondary");
  Run(both->SelectBaseUrlAsync());
  EXPECT_TRUE(both->IsBaseUrlPinned());
  EXPECT_EQ(both->BuildUrl("/x"), addresses_->PrimaryBaseUrl + "/x");
  EXPECT_EQ(both->ProbeTimeoutSeconds(), 5);
}

}  // namespace
}  // namespace velmora::testing
