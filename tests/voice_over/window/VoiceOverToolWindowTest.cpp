// The voice-over tool drawn in a window, in English and in Russian, over the
// local speech backend. With VELMORA_SCREENSHOT_DIR set, the frames are also
// written there as voice-over-en.png and voice-over-ru.png.
#include <gtest/gtest.h>

#include "DesktopTest.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "backend/ApiHttpClient.h"
#include "backend/support/BackendDoubles.h"
#include "backend/support/PinnedServerChoice.h"
#include "engine/ui/DropdownField.h"
#include "engine/ui/TextElement.h"
#include "support/WebTest.h"
#include "ui/ShellTest.h"
#include "ui/localization/LocalizationService.h"
#include "voice_over/TextToSpeechClient.h"
#include "voice_over/VoiceOverToolPresenter.h"
#include "voice_over/VoiceOverToolView.h"
#include "voice_over/support/VoiceOverDoubles.h"

namespace velmora::testing {
namespace {

using Names = VoiceOverToolView::Names;

// Runs the tool in a 1280 by 800 window with its own container, where the localization service is
// the real one, because the test compares words on screen in two languages. The speech backend,
// catalogue and overlay are the doubles the screen tests use.
class VoiceOverToolWindowTest : public DesktopTest {
 protected:
  void SetUp() override {
    SetUpSized(1280, 800);
    // SetUpSized can end in a skip or a fatal failure, and neither leaves this function by itself,
    // so both are checked before the rest is set up.
    if (IsSkipped() || HasFatalFailure()) return;
    catalog_->items = {Item("bone_humerus__name__en", "Humerus", "bone", "upperlimb"),
                       Item("muscle_biceps__name__en", "Biceps", "muscle", "upperlimb")};
    // With this one approved, the To do list holds Humerus alone and the summary reads 1 of 2.
    backend_.Store("muscle_biceps__name__en", tts::kApproved);
    registry_->Add(ScreenRegistration::RegisterScreenPair<VoiceOverToolView, VoiceOverToolPresenter>("VoiceOverToolView"));
    container_.Bind<ILogService>().FromInstance(log_);
    container_.Bind<IAnalyticsService>().FromInstance(analytics_);
    container_.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
    container_.Bind<ISettingsService>().To<SettingsService>().AsSingle();
    container_.Bind<ILocalizationService>().To<LocalizationService>().AsSingle();
    container_.Bind<ScreenRegistry>().FromInstance(registry_);
    container_.Bind<IScreenLayoutProvider>().To<ScreenLayoutProvider>().AsSingle();
    BindShellServices(container_);
    container_.Bind<IApiHttpClient>().FromInstance(
        std::make_shared<ApiHttpClient>(log_, std::make_shared<RecordingStatusPanel>(), nullptr));
    container_.Bind<IAuthTokenProvider>().FromInstance(std::make_shared<FixedTokenProvider>("token-1"));
    container_.Bind<IServerChoice>().FromInstance(std::make_shared<PinnedServerChoice>(server_.BaseUrl()));
    container_.Bind<ITextToSpeechClient>().To<TextToSpeechClient>().AsSingle();
    container_.Bind<IVoiceOverKeyCatalog>().FromInstance(catalog_);
    container_.Bind<IAssetLoader>().FromInstance(std::make_shared<BuiltInClips>());
    container_.Bind<ILoadingOverlay>().FromInstance(overlay_);
  }

  // Sets the language before the screen opens, so its texts are made in that language, then
  // captures the frame once loading has ended. The caller has to check the result for null.
  std::shared_ptr<engine::Texture2D> Show(std::string_view language) {
    container_.Resolve<ILocalizationService>()->SetLanguage(language);
    auto& navigation = *container_.Resolve<INavigationService>();
    navigation.OpenByName("VoiceOverToolView");
    // The downcasts are unchecked: they rely on the shell binding NavigationService and on the
    // tool being the screen opened last.
    view_ = std::static_pointer_cast<VoiceOverToolView>(
        static_cast<NavigationService&>(navigation).History().back().record.view);
    // EXPECT, because ASSERT returns without a value and does not compile in a function that
    // returns one.
    EXPECT_TRUE(RunFramesUntil(Engine(), [&] { return overlay_->holders == 0 && !view_->IsBusy(); }));
    Frames(10);
    return WindowSession::Capture("voice-over-" + std::string(language));
  }
  // An element that is not found gives a readable text, so the comparison fails with a message
  // instead of a null access.
  std::string Text(std::string_view name) {
    auto element = view_->DocumentRoot()->Q<engine::ui::TextElement>(name);
    return element ? element->Text() : "(missing)";
  }
  // The base call is qualified because this name hides the base's.
  int InkIn(const engine::Texture2D& frame, std::string_view name) { return DesktopTest::InkIn(frame, *view_->DocumentRoot(), name); }

  LocalHttpServer server_;
  SpeechBackend backend_{server_};
  std::shared_ptr<FixedCatalog> catalog_ = std::make_shared<FixedCatalog>();
  std::shared_ptr<CountingOverlay> overlay_ = std::make_shared<CountingOverlay>();
  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<RecordingAnalytics> analytics_ = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<ScreenRegistry> registry_ = std::make_shared<ScreenRegistry>();
  engine::Container container_;
  std::shared_ptr<VoiceOverToolView> view_;
};

TEST_F(VoiceOverToolWindowTest, TheToolShowsTheOpenItemItsServiceAndProgressInEnglishAndRussian) {
  struct Case {
    const char* language;
    const char* generate;
    const char* summary;
    const char* status;
  };
  const Case cases[] = {
      {"en", "Generate", "Approved 1 of 2 (50%), to do 1: missing 1, pending 0; rejected 0; shown 1",
       "Not generated yet"},
      {"ru", "Озвучить", "Принято 1 из 2 (50%), к работе 1: без озвучки 1, на проверке 0; отклонено 0; показано 1",
       "Ещё не озвучено"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    auto frame = Show(c.language);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Text(Names::Generate), c.generate);
    EXPECT_EQ(Text(Names::Summary), c.summary);
    EXPECT_EQ(Text(Names::Message), c.status);
    EXPECT_EQ(Text(Names::Title), "Humerus");
    for (auto name : {Names::Title, Names::Summary, Names::Generate, Names::Approve, Names::Service}) {
      // Text can be right in the element tree and still not be drawn; counting ink in the captured
      // frame tells the two apart.
      EXPECT_GT(InkIn(*frame, name), 20) << name;
    }
    // The log is shared by both passes, so an error in the first also fails the second.
    EXPECT_TRUE(log_->Errors().empty());
    // Leaves the screen so that the next pass opens it anew in the other language.
    container_.Resolve<INavigationService>()->NavigateBack();
    Frames(3);
  }
}

}  // namespace
}  // namespace velmora::testing
