/*
 * Drives the page that requests a password reset code inside the application's shell, with a
 * scripted reset service behind it. The tests open the page through navigation, type an address
 * and click send, then judge the outcome by the requests the service recorded, the screen on top
 * and the view's message. OpenResetRequest has to run first, because Type and Send find their
 * widgets through the view it stores.
 */
#include <gtest/gtest.h>

#include "account/support/CodeScreenTest.h"

namespace velmora::testing {
namespace {

using Names = PasswordResetRequestView::Names;

class ResetRequestScreenTest : public CodeScreenTest {
 protected:
  void OpenResetRequest() {
    Navigation().Open<PasswordResetRequestView>();
    view_ = std::static_pointer_cast<PasswordResetRequestView>(History().History().back().record.view);
    Frames(3);
  }
  void Type(std::string text) { view_->DocumentRoot()->Q<engine::ui::TextField>(Names::EmailField)->SetValue(text); }
  std::shared_ptr<engine::ui::Button> Send() { return view_->DocumentRoot()->Q<engine::ui::Button>(Names::SendButton); }
  std::shared_ptr<PasswordResetRequestView> view_;
};

TEST_F(ResetRequestScreenTest, SendIsUsableOnlyForAWellFormedAddressWithoutTheBlanksRoundIt) {
  OpenResetRequest();
  for (auto [typed, usable] : std::initializer_list<std::pair<const char*, bool>>{
           {"", false}, {"ada@", false}, {"  ", false}, {" ada@ example.org", false}, {" ada@example.org", true},
           {"ada@example.org\t ", true}, {"ada@example.org", true}}) {
    Type(typed);
    EXPECT_EQ(Send()->EnabledSelf(), usable) << typed;
  }
  // A pasted address with blanks round it is sent without them.
  Type("  ada@example.org ");
  Send()->Clicked().Invoke();
  Frames(2);
  ASSERT_EQ(reset_->requests.size(), 1u);
  EXPECT_EQ(reset_->requests[0], "ada@example.org");
}

TEST_F(ResetRequestScreenTest, AnAcceptedRequestOpensTheCodeScreenAndRefusalsAreSaid) {
  struct Case {
    ResetRequestResult result;
    const char* screen;
    const char* message;
  };
  const Case cases[] = {
      {{true, ResetRequestFailure::None}, "VerificationCodeView", ""},
      {{false, ResetRequestFailure::NotRegistered}, "PasswordResetRequestView",
       "No account uses this e-mail: ada@example.org"},
      {{false, ResetRequestFailure::SendFailed}, "PasswordResetRequestView",
       "The reset code could not be sent. Please try again."},
  };
  for (const auto& c : cases) {
    reset_->request = c.result;
    OpenResetRequest();
    Type("ada@example.org");
    Send()->Clicked().Invoke();
    Frames(2);
    EXPECT_EQ(Top(), c.screen);
    // view_ still points to the request page after the code screen has covered it, so the empty
    // message of the accepted row can be read too.
    EXPECT_EQ(view_->ErrorText(), c.message);
    Navigation().ResetAndOpen<LoadingScreenView>();
    Frames(2);
  }
  // One request for each of the three rows: a refusal is answered once and not tried again by the
  // page.
  EXPECT_EQ(reset_->requests.size(), 3u);
}

}  // namespace
}  // namespace velmora::testing
