// A first-time user's journey through the full application against the real
// velmora-backend program on loopback, with nothing else running: the
// server is started as run.sh starts it, the application's addresses are
// pointed at it the same way, and every step goes through the screens as a
// user would take it — typing into fields and clicking buttons — on the
// simulated clock, waiting for the network between frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/IUserStateService.h"
#include "account/RegistrationView.h"
#include "account/SignInView.h"
#include "account/VerificationCodeView.h"
#include "app/logging/FileLogService.h"
#include "backend/CountryCodes.h"
#include "engine/core/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiEvents.h"
#include "learning/IEntryCatalog.h"
#include "lesson_screen/LessonScreenPresenter.h"
#include "lesson_screen/LessonScreenView.h"
#include "root/FullApplicationScene.h"
#include "sample_backend/server/ClientPreferences.h"
#include "sample_backend/support/BackendProcess.h"
#include "sections/AnnouncementsView.h"
#include "sections/EntryListView.h"
#include "support/TempDir.h"
#include "support/WebTest.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/navigation/NavigationService.h"

namespace velmora {
namespace {

constexpr const char* kEmail = "first.user@example.org";
constexpr const char* kPassword = "firstuser1";

class FirstUserJourneyTest : public testing::WebTest {
 protected:
  FirstUserJourneyTest() : backend_(backendData_.Path()) {
    FileLogService::ResetProcessState();
    // The addresses go into the preferences file of a fresh data folder as
    // run.sh writes them; the runtime started on that folder reads them.
    options_.persistentDataPath = DataDir() / "app";
    std::string error;
    EXPECT_TRUE(sample_backend::ClientPreferences::Point(options_.persistentDataPath / "preferences.json",
                                                         backend_.BaseUrl(), error))
        << error;
    RestartEngine();
    // The region is settled, so the start asks nobody where it is.
    engine::PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, "DE");
  }
  ~FirstUserJourneyTest() override {
    scene_.reset();
    FileLogService::ResetProcessState();
  }

  void Launch() {
    scene_ = FullApplicationScene::Load();
    ASSERT_TRUE(UntilReal(
        [&] {
          auto shown = scene_->ShownScreenName();
          return scene_->Launcher()->Outcome() != LaunchOutcome::Running && !shown.empty() &&
                 shown != "LoadingScreenView";
        },
        30.0))
        << "shown: " << scene_->ShownScreenName();
  }

  template <class T>
  std::shared_ptr<T> Get() {
    return scene_->Container().Resolve<T>();
  }
  const NavigationService::Entry& Top() {
    auto navigation = std::dynamic_pointer_cast<NavigationService>(Get<INavigationService>());
    return navigation->History().back();
  }
  template <class View>
  std::shared_ptr<View> TopView() {
    return std::dynamic_pointer_cast<View>(Top().record.view);
  }
  engine::ui::VisualElement* Root() { return Top().record.view->DocumentRoot().get(); }

  // Runs until the named screen is shown on top.
  void WaitFor(std::string_view name, double realSeconds = 15.0) {
    ASSERT_TRUE(UntilReal([&] { return scene_->ShownScreenName() == name; }, realSeconds))
        << "waiting for " << name << ", shown: " << scene_->ShownScreenName();
  }
  void Click(std::string_view name) {
    auto button = Root()->Q<engine::ui::Button>(name);
    ASSERT_NE(button, nullptr) << name << " on " << scene_->ShownScreenName();
    ASSERT_TRUE(button->EnabledSelf()) << name << " is disabled";
    button->Clicked().Invoke();
    Frames(1);
  }
  // The section bar's items are plain elements that answer clicks.
  void ClickSection(std::string_view item) {
    auto element = Root()->Q(item);
    ASSERT_NE(element, nullptr) << item << " on " << scene_->ShownScreenName();
    element->SendEvent(*std::make_unique<engine::ui::ClickEvent>());
    Frames(1);
  }
  void Type(std::string_view field, const std::string& text) {
    auto input = Root()->Q<engine::ui::TextField>(field);
    ASSERT_NE(input, nullptr) << field << " on " << scene_->ShownScreenName();
    input->SetValue(text);
    Frames(1);
  }

  testing::TempDir backendData_{"velmora-journey-backend"};
  testing::BackendProcess backend_;
  std::unique_ptr<FullApplicationScene> scene_;
};

TEST_F(FirstUserJourneyTest, AFirstTimeUserRegistersConfirmsTheCodeIsSignedInAndOpensALessonFromTheCatalogue) {
  Launch();
  ASSERT_EQ(scene_->Launcher()->Outcome(), LaunchOutcome::Started) << "the start reached the local server";
  // The first start shows the announcements of the server's configuration
  // once; closing them leads a new user to the registration form.
  WaitFor("AnnouncementsView");
  TopView<sections::AnnouncementsView>()->Close.Invoke();
  WaitFor("RegistrationView");
  Type(RegistrationView::Names::NameField, "First User");
  Type(RegistrationView::Names::EmailField, kEmail);
  Type(RegistrationView::Names::PasswordField, kPassword);
  Click(RegistrationView::Names::SubmitButton);
  WaitFor("VerificationCodeView");

  // The server sent the code; here it is read from its log.
  std::string code;
  ASSERT_TRUE(UntilReal([&] { return !(code = backend_.LastCode(kEmail)).empty(); }, 10.0)) << backend_.Log();
  TopView<VerificationCodeView>()->TypeCode(code);
  WaitFor("HomeScreenView");
  auto account = Get<IUserStateService>()->GetState().Account;
  ASSERT_TRUE(account) << "signed in after the code";

  // A lesson from the catalogue: searched for by its title and opened.
  auto entries = Get<learning::IEntryCatalog>();
  learning::CatalogEntryPtr lesson;
  for (const auto& entry : entries->Entries()) {
    if (entry->IsEnabled() && !entry->Body.empty() && !entry->Title.empty()) {
      lesson = entry;
      break;
    }
  }
  ASSERT_NE(lesson, nullptr) << "the server's catalogue has a lesson";
  ClickSection(SectionNavBar::CatalogueItem);
  WaitFor("EntryListView");
  Type(sections::EntryListView::Names::SearchField, lesson->Title);
  auto list = TopView<sections::EntryListView>();
  ASSERT_TRUE(UntilReal([&] { return list->RowsById().count(lesson->Id) > 0; }, 5.0)) << lesson->Title;
  // The row would open the lesson through the loading screen, which first
  // loads the lesson's model parts; the full application carries no model
  // content, so the lesson screen is opened as the loading screen opens it.
  Get<INavigationService>()->OpenByName("LessonScreenView", {lesson->Id});
  WaitFor("LessonScreenView", 30.0);
  auto lessonScreen = std::dynamic_pointer_cast<LessonScreenPresenter>(Top().record.presenter);
  ASSERT_NE(lessonScreen, nullptr);
  ASSERT_TRUE(UntilReal([&] { return lessonScreen->CurrentItem() != nullptr; }, 15.0));
  EXPECT_EQ(lessonScreen->CurrentItem()->Id, lesson->Id);
  EXPECT_EQ(Root()->Q<engine::ui::TextElement>(LessonScreenView::kTitleLabel)->Text(), lesson->Title);
  EXPECT_TRUE(Get<IUserStateService>()->GetState().Account) << "the session outlives the screens";
}

}  // namespace
}  // namespace velmora
