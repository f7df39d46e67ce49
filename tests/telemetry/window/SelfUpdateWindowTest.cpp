// The self-update screen drawn in a window, in English and in Russian.
#include <gtest/gtest.h>

#include "DesktopTest.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/ui/Label.h"
#include "support/RecordingOperatingSystem.h"
#include "telemetry/update/SelfUpdatePresenter.h"
#include "telemetry/update/SelfUpdateView.h"
#include "ui/ShellTest.h"
#include "ui/localization/LocalizationService.h"

namespace velmora::testing {
namespace {

// Show fills view_ and presenter_, and Text, PixelOf and InkIn dereference view_, so Show has to
// run before them.
class SelfUpdateWindowTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // A skip or a fatal failure in the base SetUp ends only that function, so this one has to
    // check for it and stop before binding anything.
    if (IsSkipped() || HasFatalFailure()) return;
    // Show opens the screen by this same string, so the two must change together.
    registry_->Add(ScreenRegistration::RegisterScreenPair<SelfUpdateView, SelfUpdatePresenter>("SelfUpdateView"));
    container_.Bind<ILogService>().FromInstance(log_);
    container_.Bind<IAnalyticsService>().FromInstance(analytics_);
    container_.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
    container_.Bind<ISettingsService>().To<SettingsService>().AsSingle();
    container_.Bind<ILocalizationService>().To<LocalizationService>().AsSingle();
    container_.Bind<ScreenRegistry>().FromInstance(registry_);
    container_.Bind<IScreenLayoutProvider>().To<ScreenLayoutProvider>().AsSingle();
    BindShellServices(container_);
    container_.Bind<engine::IOperatingSystem>().FromInstance(std::make_shared<RecordingOperatingSystem>());
  }

  // Opens the screen in the language, half-way through a download that
  // failed, and returns the drawn frame.
  std::shared_ptr<engine::Texture2D> Show(std::string_view language, std::string_view shotName) {
    // The language is set before the screen opens and before the error text is resolved, so that
    // both are asked for in the same language.
    container_.Resolve<ILocalizationService>()->SetLanguage(language);
    auto& navigation = *container_.Resolve<INavigationService>();
    navigation.OpenByName("SelfUpdateView");
    // The history is reached by an unchecked downcast, which holds only while INavigationService
    // resolves to NavigationService. Its last record is taken as the screen just opened.
    auto& history = static_cast<NavigationService&>(navigation).History();
    view_ = std::static_pointer_cast<SelfUpdateView>(history.back().record.view);
    presenter_ = std::static_pointer_cast<SelfUpdatePresenter>(history.back().record.presenter);
    Frames(20);
    // Progress and error go straight into the view, so no download has to run or fail. Three more
    // frames pass before the capture so that it shows them.
    view_->SetProgress(0.5f);
    view_->ShowError(presenter_->ResolveText(SelfUpdatePresenter::kErrorKey, SelfUpdatePresenter::kErrorFallback));
    Frames(3);
    return WindowSession::Capture(std::string(shotName));
  }
  std::string Text(std::string_view name) {
    auto element = view_->DocumentRoot()->Q<engine::ui::TextElement>(name);
    // An absent element gives a text that fails the comparison readably instead of a null
    // dereference.
    return element ? element->Text() : "(missing)";
  }
  // The frame's pixel at the middle of an element, or at a share of its width.
  engine::Color PixelOf(const engine::Texture2D& frame, std::string_view name, float share = 0.5f) {
    auto root = view_->DocumentRoot();
    // Layout units become frame pixels by the ratio of the widths, used for both axes. With a root
    // 400 wide and a frame of 800 the scale is 2, so an element at x 100, 200 wide, read at share
    // 0.25, gives pixel (100 + 50) * 2 = 300.
    float scale = static_cast<float>(frame.Width()) / root->WorldBound().width;
    auto bound = root->Q(name)->WorldBound();
    int x = static_cast<int>((bound.x + bound.width * share) * scale);
    int y = static_cast<int>((bound.y + bound.height * 0.5f) * scale);
    return WindowSession::At(frame, x, y);
  }
  int InkIn(const engine::Texture2D& frame, std::string_view name) { return DesktopTest::InkIn(frame, *view_->DocumentRoot(), name); }

  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<RecordingAnalytics> analytics_ = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<ScreenRegistry> registry_ = std::make_shared<ScreenRegistry>();
  engine::Container container_;
  std::shared_ptr<SelfUpdateView> view_;
  std::shared_ptr<SelfUpdatePresenter> presenter_;
};

TEST_F(SelfUpdateWindowTest, TheScreenShowsItsTextsProgressAndErrorInEnglishAndRussian) {
  struct Case {
    const char* language;
    const char* title;
    const char* button;
    const char* error;
  };
  const Case cases[] = {
      {"en", "Update Velmora", "Update", "The update could not be downloaded. Please try again later."},
      {"ru", "Обновление Velmora", "Обновить", "Не удалось скачать обновление. Попробуйте позже."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    auto frame = Show(c.language, std::string("self-update-") + c.language);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Text(SelfUpdateView::kTitleLabel), c.title);
    EXPECT_EQ(Text(SelfUpdateView::kUpdateButton), c.button);
    EXPECT_EQ(Text(SelfUpdateView::kErrorLabel), c.error);
    // The bar is filled half-way: the fill's colour on the left, the track's on the right.
    auto filled = PixelOf(*frame, "update-progress", 0.25f);
    auto empty = PixelOf(*frame, "update-progress", 0.75f);
    // At progress 0.5 the fill covers the left half, so its own middle lies at about 0.25 of the
    // bar, while 0.75 falls on the bare track.
    EXPECT_TRUE(Near(filled, PixelOf(*frame, SelfUpdateView::kProgressFill)));
    EXPECT_FALSE(Near(filled, empty, 24));
    // Texts are drawn: the title, both buttons and the error line carry ink.
    for (auto name : {SelfUpdateView::kTitleLabel, SelfUpdateView::kErrorLabel, SelfUpdateView::kUpdateButton,
                      SelfUpdateView::kLaterButton}) {
      EXPECT_GT(InkIn(*frame, name), 20) << name;
    }
    // Both passes share one log, so an error logged in the English pass would fail the Russian one
    // too.
    EXPECT_TRUE(log_->Errors().empty());
  }
}

}  // namespace
}  // namespace velmora::testing
