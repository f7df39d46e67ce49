// The account prompt: its two buttons open the sign-in and the registration
// screen through the navigation, once per click, whatever its layout holds.
#include <gtest/gtest.h>

#include "account/AccountPromptView.h"
#include "account/AccountScreens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/VisualTreeAsset.h"
#include "support/EngineTest.h"

namespace velmora::testing {
namespace {

// Records each way of opening a screen under its own mark: an open by name keeps the name, while
// the other routes leave "<type>", "<reset>" or "<back>". A comparison with the exact list
// therefore fails if the prompt reaches the right screen by the wrong call.
class NamedNavigation final : public INavigationService {
 public:
  bool CanGoBack() const override { return false; }
  void OpenScreen(std::type_index, ScreenArgs) override { opened.push_back("<type>"); }
  void OpenScreenByName(std::string_view name, ScreenArgs) override { opened.emplace_back(name); }
  void ResetAndOpenScreen(std::type_index, ScreenArgs) override { opened.push_back("<reset>"); }
  void NavigateBack() override { opened.push_back("<back>"); }
  bool LeaveScreen(const ScreenPresenter&) override { return false; }
  std::vector<std::string> opened;
};

class AccountPromptViewTest : public EngineTest {
 protected:
  // A prompt on a new object; with a layout its document shows it.
  std::shared_ptr<AccountPromptView> Prompt(std::optional<std::string> layout) {
    // The object stays inactive until the document, the layout and the navigation are in place, so
    // that enabling the view finds what it needs. Activating it earlier would enable the view
    // before Construct has run.
    object_ = engine::GameObject::Create("prompt");
    object_->SetActive(false);
    if (layout) {
      auto document = object_->AddComponent<engine::ui::UIDocument>();
      document->SetVisualTreeAsset(engine::ui::VisualTreeAsset::Parse(*layout, "prompt"));
    }
    auto view = object_->AddComponent<AccountPromptView>();
    view->Construct(navigation_);
    object_->SetActive(true);
    Frames(2);
    return view;
  }
  // The ASSERT ends only this helper, not the test that called it; a button that is not found is
  // reported by name and the test goes on.
  void Click(std::string_view name) {
    auto button = object_->GetComponent<engine::ui::UIDocument>()->RootVisualElement()->Q<engine::ui::Button>(name);
    ASSERT_TRUE(button) << name;
    button->Clicked().Invoke();
  }
  static std::string Layout(bool withRegister) {
    std::string xml = R"(<ui:UXML xmlns:ui="velmora.ui"><ui:Button name="account-prompt-sign-in" text="In" />)";
    if (withRegister) xml += R"(<ui:Button name="account-prompt-register" text="New" />)";
    return xml + "</ui:UXML>";
  }

  std::shared_ptr<NamedNavigation> navigation_ = std::make_shared<NamedNavigation>();
  std::shared_ptr<engine::GameObject> object_;
};

// The prompt is enabled twice before the clicks. A handler added again by the second enabling
// would put a screen into the list twice, and the list must hold exactly two entries.
TEST_F(AccountPromptViewTest, EachButtonOpensItsScreenOnceAlsoAfterAReEnable) {
  Prompt(Layout(true));
  object_->SetActive(false);
  object_->SetActive(true);
  Frames(1);
  Click(AccountPromptView::kSignInButton);
  Click(AccountPromptView::kRegisterButton);
  EXPECT_EQ(navigation_->opened, (std::vector<std::string>{std::string(AccountScreens::SignIn),
                                                           std::string(AccountScreens::Registration)}));
}

TEST_F(AccountPromptViewTest, AMissingButtonOrDocumentLeavesTheRestWorking) {
  Prompt(Layout(false));
  Click(AccountPromptView::kSignInButton);
  EXPECT_EQ(navigation_->opened, (std::vector<std::string>{std::string(AccountScreens::SignIn)}));

  // A new object without a document replaces the first, but the navigation is kept. The count of 1
  // below is the click from the first half, so the prompt without a document must get through its
  // enabling and re-enabling without opening anything.
  Prompt(std::nullopt);
  object_->SetActive(false);
  object_->SetActive(true);
  EXPECT_EQ(navigation_->opened.size(), 1u);
}

}  // namespace
}  // namespace velmora::testing
