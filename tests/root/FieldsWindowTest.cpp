// The application's text fields in a real window, worked through SDL's
// event queue as a desktop user works them: a long paste into the search
// field stays one line inside the field's box, and the sign-in form is
// filled from the clipboard, walked with Tab and sent with Return. The
// backend is a local server that records the sign-in it receives. With
// VELMORA_SCREENSHOT_DIR set, the frames are also written there.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/AccountScreens.h"
#include "account/SignInView.h"
#include "backend/BackendAddresses.h"
#include "backend/BackendRoutes.h"
#include "backend/CountryCodes.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/PreferencesStore.h"
#include "engine/desktop/DesktopTest.h"
#include "engine/scene/Texture2D.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextField.h"
#include "root/AppConfigService.h"
#include "root/FullApplicationScene.h"
#include "settings_tools/search/SearchScreenView.h"
#include "support/LocalHttpServer.h"
#include "support/WebTest.h"
#include "ui/navigation/NavigationService.h"
#include "ui/status/IStatusPanel.h"

namespace velmora {
namespace {

namespace ui = engine::ui;

class FieldsWindowTest : public testing::DesktopTest {
 protected:
  FieldsWindowTest() {
    options_.frameSeconds = 0.1;
    RestartEngine();
  }
  void SetUp() override {
    SetUpSized(1280, 800);
    if (IsSkipped() || HasFatalFailure()) return;
    server_.On("POST", std::string(routes::kSignInPath),
               testing::ScriptedReply::Json(R"({"message":"Wrong e-mail or password"})", 401));
    engine::PlayerPrefs::SetString(BackendAddresses::kPrimaryBaseUrlKey, server_.BaseUrl());
    engine::PlayerPrefs::SetString(BackendAddresses::kSecondaryBaseUrlKey, server_.BaseUrl());
    engine::PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, "DE");
    // An empty cached configuration: no announcements or stories over the screens.
    engine::files::WriteAtomically(AppConfigService::CachePath(), "{}");
    app_ = FullApplicationScene::Load();
    ASSERT_TRUE(Until([&] { return app_->Launcher()->Outcome() != LaunchOutcome::Running; }, 60.0));
  }
  void TearDown() override {
    app_.reset();
    engine::Clipboard::SetText("");
    DesktopTest::TearDown();
  }

  void Show(std::string_view screen) {
    app_->Container().Resolve<INavigationService>()->OpenByName(screen);
    Frames(5);
    // Notices of the start (the configuration the local server lacks) go.
    while (app_->Container().Resolve<IStatusPanel>()->TryHidePanel()) Frames(2);
    Frames(3);
    ASSERT_EQ(app_->ShownScreenName(), screen);
  }
  std::shared_ptr<ui::VisualElement> Top() {
    auto navigation = std::dynamic_pointer_cast<NavigationService>(app_->Container().Resolve<INavigationService>());
    return navigation->History().back().record.view->DocumentRoot();
  }
  std::shared_ptr<ui::TextField> FieldOf(std::string_view name) {
    auto field = Top()->Q<ui::TextField>(name);
    EXPECT_NE(field, nullptr) << name;
    return field;
  }
  // The element's box in window pixels.
  static engine::Rect Pixels(const ui::VisualElement& element) {
    float scale = element.GetPanel()->ScaleFactor();
    auto box = element.WorldBound();
    return {box.x * scale, box.y * scale, box.width * scale, box.height * scale};
  }
  void ClickOn(const ui::VisualElement& element) {
    auto box = Pixels(element);
    int x = static_cast<int>(box.x + box.width / 2), y = static_cast<int>(box.y + box.height / 2);
    PushMouseButton(x, y, true);
    Frames(1);
    PushMouseButton(x, y, false);
    Frames(1);
  }
  void Chord(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    PushKey(key, true, false, modifiers);
    PushKey(key, false, false, modifiers);
    Frames(2);
  }
  // How many pixels of a window rectangle differ between two frames.
  static int Changed(const engine::Texture2D& a, const engine::Texture2D& b, engine::Rect area) {
    int changed = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
      for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
        changed += !testing::ColoursNear(testing::WindowSession::At(a, x, y), testing::WindowSession::At(b, x, y), 24);
      }
    }
    return changed;
  }

  testing::LocalHttpServer server_;
  std::unique_ptr<FullApplicationScene> app_;
};

TEST_F(FieldsWindowTest, ALongPasteStaysOneLineInsideTheSearchFieldsBox) {
  Show("SearchScreenView");
  auto field = FieldOf(SearchScreenView::Names::Field);
  ASSERT_NE(field, nullptr);
  ClickOn(*field);
  ASSERT_TRUE(field->HasFocus());
  const float height = field->Layout().height;
  auto before = testing::WindowSession::Capture();
  ASSERT_NE(before, nullptr);
  const engine::Rect box = Pixels(*field);
  // Under the box, down to where the field's card ends.
  const engine::Rect below{box.x, box.y + box.height + 1, box.width, 8};

  engine::Clipboard::SetText(std::string(10000, 'W'));
  Chord(SDLK_v, KMOD_LCTRL);
  EXPECT_EQ(field->Value(), std::string(100, 'W')) << "cut to the search field's limit";
  auto pasted = testing::WindowSession::Capture("fields-search-paste");
  ASSERT_NE(pasted, nullptr);
  EXPECT_FLOAT_EQ(field->Layout().height, height);
  EXPECT_GT(field->ScrollOffset(), 0.0f) << "scrolled to the caret at the end";
  EXPECT_GT(Changed(*before, *pasted, box), 100) << "the text is drawn in the box";
  EXPECT_EQ(Changed(*before, *pasted, below), 0) << "and nothing under it";

  // Without its limit, 10,000 characters stay on that line too.
  field->SetMaxLength(-1);
  field->SetValue(std::string(10000, 'W'));
  Frames(2);
  auto unlimited = testing::WindowSession::Capture("fields-search-unlimited");
  ASSERT_NE(unlimited, nullptr);
  EXPECT_EQ(field->Value().size(), 10000u);
  EXPECT_FLOAT_EQ(field->Layout().height, height);
  EXPECT_EQ(Changed(*before, *unlimited, below), 0);
  EXPECT_EQ(Changed(*pasted, *unlimited, {0, 0, box.x - 1, static_cast<float>(kHeight)}), 0)
      << "nothing left of the box";
}

TEST_F(FieldsWindowTest, TheSignInFormIsFilledFromTheClipboardWalkedWithTabAndSentWithReturn) {
  Show(AccountScreens::SignIn);
  auto email = FieldOf(SignInView::Names::EmailField);
  auto password = FieldOf(SignInView::Names::PasswordField);
  ASSERT_TRUE(email && password);
  ClickOn(*email);
  ASSERT_TRUE(email->HasFocus());
  engine::Clipboard::SetText("ada@example.org\n");
  Chord(SDLK_v, KMOD_LCTRL);
  EXPECT_EQ(email->Value(), "ada@example.org");

  Chord(SDLK_TAB);
  ASSERT_TRUE(password->HasFocus()) << "Tab goes on to the password";
  engine::Clipboard::SetText("Secret 123");
  Chord(SDLK_INSERT, KMOD_LSHIFT);
  EXPECT_EQ(password->Value(), "Secret 123");
  Chord(SDLK_a, KMOD_LCTRL);
  Chord(SDLK_c, KMOD_LCTRL);
  EXPECT_EQ(engine::Clipboard::GetText(), "Secret 123") << "the clipboard as it was: nothing copied";
  engine::Clipboard::SetText("");
  Chord(SDLK_c, KMOD_LCTRL);
  EXPECT_EQ(engine::Clipboard::GetText(), "") << "a password is never copied";
  testing::WindowSession::Capture("fields-sign-in-pasted");

  Chord(SDLK_RETURN);
  // The answer comes over the network, in real time.
  ASSERT_TRUE(testing::RunFramesUntil(Engine(), [&] { return !server_.RequestsTo(routes::kSignInPath).empty(); }));
  auto sent = engine::json::Parse(server_.RequestsTo(routes::kSignInPath).front().body);
  EXPECT_EQ(sent.value(std::string(routes::json::account::kEmail), ""), "ada@example.org");
  EXPECT_EQ(sent.value(std::string(routes::json::account::kPassword), ""), "Secret 123");
}

}  // namespace
}  // namespace velmora
