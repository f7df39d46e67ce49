// The full application in a real window, started offline on the built-in
// content: the home screen it opens and the catalogue the section bar leads
// to, in English and in Russian (a test each, run side by side), looked at
// in the drawn frames. With VELMORA_SCREENSHOT_DIR set, the frames are also
// written there.
#include <gtest/gtest.h>

#include <set>
#include <memory>
#include <string>

#include "backend/BackendAddresses.h"
#include "backend/CountryCodes.h"
#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "engine/desktop/DesktopTest.h"
#include "engine/scene/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextField.h"
#include "home/HomeScreenView.h"
#include "root/AppConfigService.h"
#include "root/FullApplicationScene.h"
#include "support/LocalHttpServer.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/navigation/NavigationService.h"
#include "ui/status/IStatusPanel.h"

namespace velmora {
namespace {

namespace ui = engine::ui;

class FullAppWindowTest : public testing::DesktopTest, public ::testing::WithParamInterface<std::string> {
 protected:
  // Every frame is drawn at the window's size: longer simulated frames pass
  // the start's waits (the busy panel's least time) in fewer of them.
  FullAppWindowTest() {
    options_.frameSeconds = 0.1;
    RestartEngine();
  }
  void SetUp() override {
    SetUpSized(1280, 800);
    if (IsSkipped() || HasFatalFailure()) return;
    auto refused = testing::LocalHttpServer::RefusedUrl("");
    engine::PlayerPrefs::SetString(BackendAddresses::kPrimaryBaseUrlKey, refused);
    engine::PlayerPrefs::SetString(BackendAddresses::kSecondaryBaseUrlKey, refused);
    engine::PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, "DE");
    // An empty cached configuration: no announcements or stories over the home screen.
    engine::files::WriteAtomically(AppConfigService::CachePath(), "{}");
  }
  void TearDown() override {
    app_.reset();
    DesktopTest::TearDown();
  }

  std::shared_ptr<ui::VisualElement> TopDocument() {
    auto navigation = std::dynamic_pointer_cast<NavigationService>(app_->Container().Resolve<INavigationService>());
    return navigation->History().back().record.view->DocumentRoot();
  }
  std::string TextOf(std::string_view name) {
    auto element = TopDocument()->Q<ui::TextElement>(name);
    return element ? element->Text() : "<missing " + std::string(name) + ">";
  }
  std::shared_ptr<engine::Texture2D> Capture(const std::string& name) {
    Seconds(1.0);
    return testing::WindowSession::Capture(name);
  }
  // How many distinct colours (rounded) the frame holds: a drawn screen has
  // many, an empty or covered one few.
  static int Colours(const engine::Texture2D& frame) {
    std::set<int> seen;
    for (int y = 0; y < frame.Height(); y += 7) {
      for (int x = 0; x < frame.Width(); x += 7) {
        auto c = frame.GetPixel(x, y);
        seen.insert(static_cast<int>(c.r * 15) * 256 + static_cast<int>(c.g * 15) * 16 + static_cast<int>(c.b * 15));
      }
    }
    return static_cast<int>(seen.size());
  }

  std::unique_ptr<FullApplicationScene> app_;
};

TEST_P(FullAppWindowTest, TheHomeScreenAndTheCatalogueItLeadsTo) {
  app_ = FullApplicationScene::Load();
  ASSERT_TRUE(Until([&] { return app_->Launcher()->Outcome() != LaunchOutcome::Running; }, 60.0));
  ASSERT_EQ(app_->ShownScreenName(), "HomeScreenView");
  // Offline, the catalogue's remote load tells the user there is no
  // connection; the pictures are taken without that notice.
  Seconds(2.0);
  EXPECT_TRUE(app_->Container().Resolve<IStatusPanel>()->TryHidePanel()) << "the no-connection notice";
  auto localization = app_->Container().Resolve<ILocalizationService>();
  {
    const std::string language = GetParam();
    const bool ru = language == "ru";
    localization->SetLanguage(language);
    Frames(2);
    EXPECT_EQ(TextOf(HomeScreenView::Names::Start),
              std::string(HomeScreenView::kLandscapeStartPrefix) + (ru ? "Открыть 3D-модель" : "Open the 3D model"));
    auto home = Capture("app-home-" + language);
    ASSERT_NE(home, nullptr);
    EXPECT_GT(Colours(*home), 20) << "the home screen is drawn";

    if (ru) {
      // Russian writes е for ё: "лег" finds the lungs, shown as their name writes it.
      auto field = TopDocument()->Q<ui::TextField>(HomeScreenView::Names::SearchField);
      ASSERT_NE(field, nullptr);
      field->SetValue("лег");
      Frames(2);
      auto rows = TopDocument()->Query<ui::Button>({}, HomeScreenView::Classes::ResultRow);
      ASSERT_FALSE(rows.empty()) << "\"лег\" finds a structure";
      EXPECT_NE(rows.front()->PlainText().find("Лёгкое"), std::string::npos) << rows.front()->PlainText();
      Capture("app-home-search-" + language);
      field->SetValue("");
      Frames(2);
    }

    // The section bar's catalogue item leads to the entry list.
    auto catalogue = TopDocument()->Q<ui::Button>(SectionNavBar::CatalogueItem);
    ASSERT_NE(catalogue, nullptr);
    catalogue->Clicked().Invoke();
    Frames(5);
    app_->Container().Resolve<IStatusPanel>()->TryHidePanel();
    ASSERT_EQ(app_->ShownScreenName(), "EntryListView");
    auto list = Capture("app-catalogue-" + language);
    ASSERT_NE(list, nullptr);
    EXPECT_GT(Colours(*list), 10) << "the catalogue is drawn";
    // Its own bar marks the catalogue as the current section.
    auto current = TopDocument()->Q<ui::Button>(SectionNavBar::CatalogueItem);
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->ClassListContains(std::string(SectionNavBar::CurrentClass)));
    // And its home item back to the home screen.
    auto homeItem = TopDocument()->Q<ui::Button>(SectionNavBar::HomeItem);
    ASSERT_NE(homeItem, nullptr);
    homeItem->Clicked().Invoke();
    Frames(5);
    ASSERT_EQ(app_->ShownScreenName(), "HomeScreenView");
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, FullAppWindowTest, ::testing::Values("en", "ru"),
                         [](const auto& info) { return info.param == "ru" ? "InRussian" : "InEnglish"; });

}  // namespace
}  // namespace velmora
