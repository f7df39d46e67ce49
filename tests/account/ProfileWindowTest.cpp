// The profile and sign-in screens in a window with the application's texts,
// in English and in Russian. With VELMORA_SCREENSHOT_DIR set, the frames are
// also written there (profile-en.png, sign-in-ru.png, ...).
#include "WindowSession.h"
#include "account/SignInPresenter.h"
#include "account/support/ProfileScreenTest.h"
#include "ui/loading/LoadingScreenView.h"

namespace velmora::testing {
namespace {

class AccountWindowTest : public WindowShellTest<ProfileScreenTest, LoadingScreenView> {
 protected:
  AccountWindowTest() : WindowShellTest(true) {
    container_.Bind<IAccountFacade>().FromInstance(std::make_shared<FakeAccountFacade>());
    // The real sign-in screen with its own layout, beside the fixture's stand-in.
    layouts_->layouts.erase("SignInView");
    registry_->Add(ScreenRegistration::RegisterScreenPair<velmora::SignInView, SignInPresenter>("SignInView"));
  }
  std::shared_ptr<engine::Texture2D> Capture(const std::string& name) {
    Frames(10);
    return WindowSession::Capture(name + "-" + Language().LanguageCode());
  }
  ILocalizationService& Language() { return *container_.Resolve<ILocalizationService>(); }
  // The frame's colour at a panel point (the frame is stored bottom row first).
  engine::Color At(const engine::Texture2D& frame, engine::Vector2 point) {
    return WindowSession::At(frame, point.x, point.y);
  }
  engine::Vector2 Centre(std::string_view name) {
    auto bound = Q(name)->WorldBound();
    return {bound.x + bound.width / 2, bound.y + bound.height / 2};
  }

};

TEST_F(AccountWindowTest, TheProfileShowsTheAccountAndItsRowsInEnglishAndRussian) {
  userState_->state = FakeUserState::SignedIn("ada@example.org", "Ada Lovelace");
  quiz_->count = 3;
  for (std::string language : {"en", "ru"}) {
    Language().SetLanguage(language);
    OpenProfile(5);
    auto frame = Capture("profile");
    ASSERT_TRUE(frame);
    const bool ru = language == "ru";
    EXPECT_EQ(TextAt(ProfileView::Names::HeaderName), "Ada Lovelace");
    EXPECT_EQ(TextAt("profile-caption-sign-out"), ru ? "Выйти" : "Sign out");
    EXPECT_EQ(TextAt(ProfileView::Names::QuizCount), ru ? "Результатов: 3" : "Results: 3");
    EXPECT_EQ(TextAt("profile-caption-delete-account"), ru ? "Удалить аккаунт" : "Delete the account");
    // Landscape: the account block sits left of the application block.
    EXPECT_LT(Q(ProfileView::Names::BlockA)->WorldBound().x, Q(ProfileView::Names::BlockB)->WorldBound().x);
    // The cards are drawn on the lighter surface over the screen's background.
    auto card = At(*frame, Centre("profile-caption-name"));
    auto page = At(*frame, {4, 400});
    EXPECT_NE(card, page);
    Navigation().NavigateBack();
    Frames(3);
  }
}

TEST_F(AccountWindowTest, TheSignInScreenShowsItsCaptionsInEnglishAndRussian) {
  for (std::string language : {"en", "ru"}) {
    Language().SetLanguage(language);
    Navigation().Open<velmora::SignInView>();
    auto view = History().History().back().record.view;
    auto frame = Capture("sign-in");
    ASSERT_TRUE(frame);
    auto submit = view->DocumentRoot()->Q<engine::ui::Button>(velmora::SignInView::Names::SubmitButton);
    ASSERT_TRUE(submit);
    EXPECT_EQ(submit->Text(), language == "ru" ? "Войти" : "Sign in");
    auto bound = submit->WorldBound();
    auto colour = At(*frame, {bound.x + 6, bound.y + bound.height / 2});
    EXPECT_GT(colour.b, colour.r) << "the main button is drawn in the accent colour";
    Navigation().NavigateBack();
    Frames(3);
  }
}

}  // namespace
}  // namespace velmora::testing
