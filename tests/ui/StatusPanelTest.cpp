#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/VisualElement.h"
#include "ui/ShellTest.h"
#include "ui/loading/ILoadingTips.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/status/ConfirmDialogView.h"
#include "ui/status/StatusPanelView.h"
#include "ui/status/TipsView.h"
#include "engine/core/Clipboard.h"
#include "support/RecordingOperatingSystem.h"
#include "ui/links/LinkOpener.h"

namespace velmora::testing {
namespace {

using engine::ui::Button;
using engine::ui::Label;

class StatusPanelTest : public ShellTest {
 protected:
  std::shared_ptr<engine::ui::VisualElement> PanelRoot(const std::shared_ptr<PanelHandle>& handle) {
    return handle->View()->DocumentRoot();
  }
  std::string StatusText(std::string_view name) {
    return PanelRoot(Status().StatusPanel())->Q<Label>(name)->Text();
  }
  bool HasErrorClasses() {
    auto root = PanelRoot(Status().StatusPanel());
    return root->Q("status-card")->ClassListContains(StatusPanelView::CardErrorClass) &&
           root->Q("status-icon")->ClassListContains(StatusPanelView::IconErrorClass);
  }
  bool StatusUp() { return Status().StatusPanel()->Object()->ActiveSelf(); }
};

TEST_F(StatusPanelTest, TheThreeModesShowTheirOwnTextsUnlessTheCallerGivesSome) {
  Status().ShowNoConnection();
  ASSERT_NE(Status().StatusPanel(), nullptr);
  EXPECT_TRUE(StatusUp());
  EXPECT_EQ(StatusText("status-title"), "No connection");
  EXPECT_EQ(StatusText("status-text"), "Check your internet connection and try again.");
  EXPECT_EQ(PanelRoot(Status().StatusPanel())->Q<Button>("status-button")->Text(), "OK");
  EXPECT_FALSE(HasErrorClasses());

  Status().ShowMessage("Saved.");
  EXPECT_EQ(StatusText("status-title"), "Message");
  EXPECT_EQ(StatusText("status-text"), "Saved.");

  Status().ShowError("The upload failed.");
  EXPECT_EQ(StatusText("status-title"), "Error");
  EXPECT_EQ(StatusText("status-text"), "The upload failed.");
  EXPECT_TRUE(HasErrorClasses());
  localization_->SetLanguage("ru");
  EXPECT_EQ(StatusText("status-title"), "Ошибка") << "the mode's title follows the language";
  EXPECT_EQ(StatusText("status-text"), "The upload failed.") << "the caller's text stays";

  Status().ShowError("Нет доступа", std::string("Вход"));
  EXPECT_EQ(StatusText("status-title"), "Вход");
  Status().ShowMessage(" ");
  EXPECT_EQ(StatusText("status-text"), "Готово.");
  EXPECT_FALSE(HasErrorClasses());
  localization_->SetLanguage("en");
  EXPECT_EQ(StatusText("status-title"), "Message");
  EXPECT_EQ(StatusText("status-text"), "Готово.") << "a default text filled in for a blank one stays";

  // A translation wins over the built-in text; a language without one gets English.
  localization_->texts["de"]["status.button"] = "Verstanden";
  localization_->SetLanguage("de");
  EXPECT_EQ(PanelRoot(Status().StatusPanel())->Q<Button>("status-button")->Text(), "Verstanden");
  EXPECT_EQ(StatusText("status-title"), "Message");
}

TEST_F(StatusPanelTest, TryHidePanelHidesOnlyAPanelThatIsStillUp) {
  EXPECT_FALSE(Status().TryHidePanel());
  Status().ShowNoConnection();
  EXPECT_TRUE(Status().TryHidePanel());
  EXPECT_FALSE(StatusUp());
  EXPECT_FALSE(Status().TryHidePanel());

  Status().ShowMessage("Hello");
  PanelRoot(Status().StatusPanel())->Q<Button>("status-button")->Clicked().Invoke();
  EXPECT_FALSE(StatusUp()) << "its own button closes it";
  EXPECT_FALSE(Status().TryHidePanel());

  // A destroyed panel is made again on the next show.
  auto first = Status().StatusPanel()->Object();
  engine::Object::Destroy(first);
  Frames(1);
  Status().ShowMessage("Again");
  EXPECT_NE(Status().StatusPanel()->Object(), first);
  EXPECT_TRUE(StatusUp());
  Status().HideStatus();
  EXPECT_FALSE(StatusUp());
}

TEST_F(StatusPanelTest, TheQuestionIsAnsweredAsATask) {
  auto yes = Status().ConfirmAsync();
  EXPECT_FALSE(yes.IsCompleted());
  auto root = PanelRoot(Status().ConfirmDialog());
  EXPECT_EQ(root->Q<Label>("confirm-title")->Text(), "Are you sure?");
  EXPECT_EQ(root->Q<Button>("confirm-yes")->Text(), "Yes");
  root->Q<Button>("confirm-yes")->Clicked().Invoke();
  ASSERT_TRUE(yes.IsCompleted());
  EXPECT_TRUE(yes.Result());
  EXPECT_FALSE(Status().ConfirmDialog()->Object()->ActiveSelf());

  auto replaced = Status().ConfirmAsync();
  auto no = Status().ConfirmAsync();
  ASSERT_TRUE(replaced.IsCompleted()) << "a new question answers the open one";
  EXPECT_FALSE(replaced.Result());
  PanelRoot(Status().ConfirmDialog())->Q<Button>("confirm-no")->Clicked().Invoke();
  ASSERT_TRUE(no.IsCompleted());
  EXPECT_FALSE(no.Result());

  // A back step answers an open question as its other button would.
  auto backed = Status().ConfirmAsync();
  EXPECT_TRUE(Status().TryHidePanel());
  ASSERT_TRUE(backed.IsCompleted());
  EXPECT_FALSE(backed.Result());
  EXPECT_FALSE(Status().ConfirmDialog()->Object()->ActiveSelf());
  EXPECT_FALSE(Status().TryHidePanel()) << "nothing left to close";

  auto unanswered = Status().ConfirmAsync();
  engine::Object::Destroy(Status().ConfirmDialog()->Object());
  Frames(1);
  ASSERT_TRUE(unanswered.IsCompleted());
  EXPECT_FALSE(unanswered.Result()) << "a dialog that goes away answers no";
}

TEST_F(StatusPanelTest, AQuestionInTheCallersWordsKeepsThemUntilTheNextQuestion) {
  auto chosen = Status().AskAsync({"Which server?", "Russia or Germany?", "Russia", " "});
  auto texts = [&] {
    // The dialog's tree is built again on every show.
    auto root = PanelRoot(Status().ConfirmDialog());
    return std::vector<std::string>{root->Q<Label>("confirm-title")->Text(), root->Q<Label>("confirm-text")->Text(),
                                    root->Q<Button>("confirm-yes")->Text(), root->Q<Button>("confirm-no")->Text()};
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"Which server?", "Russia or Germany?", "Russia", "No"}))
      << "a blank caption keeps the dialog's own";
  localization_->SetLanguage("ru");
  EXPECT_EQ(texts(), (std::vector<std::string>{"Which server?", "Russia or Germany?", "Russia", "Нет"}));
  PanelRoot(Status().ConfirmDialog())->Q<Button>("confirm-yes")->Clicked().Invoke();
  ASSERT_TRUE(chosen.IsCompleted());
  EXPECT_TRUE(chosen.Result());

  auto plain = Status().ConfirmAsync();
  EXPECT_EQ(texts(), (std::vector<std::string>{"Вы уверены?", "Подтвердите действие.", "Да", "Нет"}));
}

class FixedTips final : public ILoadingTips {
 public:
  std::vector<std::string> GetTips() override { return {"Tip one", "Tip two"}; }
};

TEST_F(StatusPanelTest, TheBusyPanelShowsRotatingTips) {
  container_.Bind<ILoadingTips>().FromInstance(std::make_shared<FixedTips>());
  Status().ShowBusy("ignored text");
  auto busy = Status().BusyPanel();
  ASSERT_NE(busy, nullptr);
  EXPECT_TRUE(busy->Object()->ActiveSelf());
  auto view = busy->ViewAs<TipsView>();
  EXPECT_TRUE(view->TipsShown());
  auto tip = PanelRoot(busy)->Q<Label>("tips-label")->Text();
  EXPECT_TRUE(tip == "Tip one" || tip == "Tip two") << tip;
  EXPECT_EQ(PanelRoot(busy)->Q<Label>("busy-label")->Text(), "Loading…");
  // Shown before the start settles the language, it follows the change.
  localization_->SetLanguage("ru");
  EXPECT_EQ(PanelRoot(busy)->Q<Label>("busy-label")->Text(), "Загрузка…");
  Status().ShowBusy("again");
  EXPECT_EQ(Status().BusyPanel(), busy) << "the same panel";
  Status().HideBusy();
  EXPECT_FALSE(busy->Object()->ActiveSelf());
}

// The tips tell how to work the 3D model: they go with the start's busy
// panel, before any screen is shown, not over a screen's own work.
TEST_F(StatusPanelTest, TheBusyPanelOverAShownScreenShowsNoTips) {
  container_.Bind<ILoadingTips>().FromInstance(std::make_shared<FixedTips>());
  Navigation().Open<TestView>();
  Frames(1);
  Status().ShowBusy("Signing in…");
  auto view = Status().BusyPanel()->ViewAs<TipsView>();
  EXPECT_FALSE(view->TipsShown());
  EXPECT_FALSE(PanelRoot(Status().BusyPanel())->Q(TipsView::TipsBlockName)->IsDisplayedInHierarchy());
  EXPECT_EQ(PanelRoot(Status().BusyPanel())->Q<Label>("busy-label")->Text(), "Loading…");
}

// Over the loading screen the busy card is the 3D model's own load: it keeps
// its tips.
TEST_F(StatusPanelTest, TheBusyPanelOverTheLoadingScreenShowsTips) {
  container_.Bind<ILoadingTips>().FromInstance(std::make_shared<FixedTips>());
  auto record = container_.Resolve<IScreenFactory>()->Create(registry_->Find<LoadingScreenView>());
  Frames(1);
  Status().ShowBusy("Loading the model");
  EXPECT_TRUE(Status().BusyPanel()->ViewAs<TipsView>()->TipsShown());
}

// Each kind of notice has its own title, icon glyph and colour class: a
// success is never shown under the error title.
TEST_F(StatusPanelTest, NoticesShowTheirKind) {
  auto root = [&] { return PanelRoot(Status().StatusPanel()); };
  auto icon = [&] { return root()->Q("status-icon"); };
  auto glyph = [&] { return root()->Q<Label>(StatusPanelView::IconGlyphName)->Text(); };
  struct Case {
    const char* name;
    std::function<void()> show;
    const char* title;
    const char* glyph;
    std::string_view iconClass;
  };
  const Case cases[] = {
      {"success", [&] { Status().ShowSuccess("Copied."); }, "Done", "✓", StatusPanelView::IconSuccessClass},
      {"information", [&] { Status().ShowMessage("Sign in first."); }, "Message", "i", ""},
      {"error", [&] { Status().ShowError("Not sent."); }, "Error", "!", StatusPanelView::IconErrorClass},
      {"no connection", [&] { Status().ShowNoConnection(); }, "No connection", "!",
       StatusPanelView::IconNoConnectionClass},
  };
  for (const auto& c : cases) {
    c.show();
    EXPECT_EQ(StatusText("status-title"), c.title) << c.name;
    EXPECT_EQ(glyph(), c.glyph) << c.name;
    for (auto kind : {StatusPanelView::IconSuccessClass, StatusPanelView::IconErrorClass,
                      StatusPanelView::IconNoConnectionClass}) {
      EXPECT_EQ(icon()->ClassListContains(kind), kind == c.iconClass) << c.name << " " << kind;
    }
    EXPECT_FALSE(root()->Q(StatusPanelView::ActionButtonName)->GetComputedStyle().display ==
                 engine::ui::DisplayStyle::Flex) << c.name << ": no second button";
  }
}

// A link the desktop cannot open: the user reads why and the address, and
// one button copies it.
TEST_F(StatusPanelTest, ALinkThatCannotBeOpenedIsOfferedToCopy) {
  auto os = std::make_shared<RecordingOperatingSystem>();
  os->openUrlSucceeds = false;
  auto opener = std::make_shared<LinkOpener>(os, container_.Resolve<IStatusPanel>(), localization_, log_);
  auto opening = opener->OpenLinkAsync(" https://velmora.app/terms ");
  ASSERT_TRUE(opening.IsCompleted());
  EXPECT_FALSE(opening.Result());
  EXPECT_EQ(os->openedUrls, (std::vector<std::string>{"https://velmora.app/terms"}));
  ASSERT_TRUE(StatusUp());
  EXPECT_EQ(StatusText("status-title"), "Error");
  EXPECT_EQ(StatusText("status-text"), "The link could not be opened. Its address:\nhttps://velmora.app/terms");
  auto copy = PanelRoot(Status().StatusPanel())->Q<Button>(StatusPanelView::ActionButtonName);
  ASSERT_EQ(copy->GetComputedStyle().display, engine::ui::DisplayStyle::Flex);
  EXPECT_EQ(copy->Text(), "Copy the address");
  engine::Clipboard::SetText("");
  copy->Clicked().Invoke();
  EXPECT_EQ(engine::Clipboard::GetText(), "https://velmora.app/terms");
  EXPECT_EQ(StatusText("status-title"), "Done") << "the copy is confirmed as a success";

  os->openUrlSucceeds = true;
  Status().HideStatus();
  auto opened = opener->OpenLinkAsync("https://velmora.app/privacy");
  EXPECT_TRUE(opened.IsCompleted() && opened.Result());
  EXPECT_FALSE(StatusUp()) << "an opened link needs no notice";
}

// A desktop whose answer to opening a link comes when the test gives it, as
// an opener that fails after some seconds would.
class LateOperatingSystem final : public RecordingOperatingSystem {
 public:
  engine::Task<bool> OpenUrlAsync(const std::string& url) override {
    openedUrls.push_back(url);
    answer = std::make_shared<engine::TaskCompletionSource<bool>>();
    auto pending = answer;
    co_return co_await pending->GetTask();
  }
  std::shared_ptr<engine::TaskCompletionSource<bool>> answer;
};

// The screen that opened a link is told that it could not be opened while
// it is up; once the user has left it, the late answer is only logged.
TEST_F(StatusPanelTest, ALateLinkFailureIsShownOnlyWhileItsScreenIsUp) {
  auto os = std::make_shared<LateOperatingSystem>();
  auto opener = std::make_shared<LinkOpener>(os, container_.Resolve<IStatusPanel>(), localization_, log_);
  auto statusUp = [&] { return Status().StatusPanel() && StatusUp(); };
  Navigation().OpenScreen(typeid(TestView), {});
  auto& screen = PresenterAt(0);
  auto left = opener->OpenLinkAsync("https://example.org/left", screen.ShownToken());
  Navigation().OpenScreen(typeid(OtherView), {});
  os->answer->SetResult(false);
  ASSERT_TRUE(left.IsCompleted());
  EXPECT_FALSE(statusUp()) << "nothing over the screen the user went on to";

  // Back on it, the next failure is shown there.
  Navigation().NavigateBack();
  auto shown = opener->OpenLinkAsync("https://example.org/shown", screen.ShownToken());
  os->answer->SetResult(false);
  ASSERT_TRUE(statusUp());
  EXPECT_EQ(StatusText("status-text"), "The link could not be opened. Its address:\nhttps://example.org/shown");

  // A screen that is closed for good drops it as well.
  Status().HideStatus();
  auto closed = opener->OpenLinkAsync("https://example.org/closed", screen.ShownToken());
  Navigation().ResetAndOpenScreen(typeid(OtherView), {});
  os->answer->SetResult(false);
  EXPECT_FALSE(statusUp());
}

// The user sees the address as it is; the log keeps it without user
// information, query or token.
TEST_F(StatusPanelTest, ALinkThatCannotBeOpenedIsLoggedWithoutItsSecrets) {
  auto os = std::make_shared<RecordingOperatingSystem>();
  os->openUrlSucceeds = false;
  auto opener = std::make_shared<LinkOpener>(os, container_.Resolve<IStatusPanel>(), localization_, log_);
  const std::string address = "https://jane:hunter2@velmora.app/reset/7f3c9a2b41d84e6f?email=jane%40example.org";
  auto opening = opener->OpenLinkAsync(address);
  ASSERT_TRUE(opening.IsCompleted());
  EXPECT_EQ(StatusText("status-text"), "The link could not be opened. Its address:\n" + address);
  ASSERT_EQ(log_->Warnings().size(), 1u);
  EXPECT_EQ(log_->Warnings()[0].message, "The link could not be opened: https://velmora.app/reset/<token>?<query>");
}

// Tips in the language of the moment they are read.
class LanguageTips final : public ILoadingTips {
 public:
  explicit LanguageTips(std::shared_ptr<FakeLocalization> localization) : localization_(std::move(localization)) {}
  std::vector<std::string> GetTips() override { return {"Tip in " + localization_->code}; }

 private:
  std::shared_ptr<FakeLocalization> localization_;
};

TEST_F(StatusPanelTest, TheBusyPanelUpDuringALanguageChangeShowsTheNewLanguage) {
  container_.Bind<ILoadingTips>().FromInstance(std::make_shared<LanguageTips>(localization_));
  Status().ShowBusy("");
  auto root = PanelRoot(Status().BusyPanel());
  ASSERT_EQ(root->Q<Label>("tips-label")->Text(), "Tip in en");
  localization_->SetLanguage("ru");
  EXPECT_EQ(root->Q<Label>("busy-label")->Text(), "Загрузка…");
  EXPECT_EQ(root->Q<Label>("tips-label")->Text(), "Tip in ru");
}

}  // namespace
}  // namespace velmora::testing
