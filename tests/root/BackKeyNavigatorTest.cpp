/*
 * Drives BackKeyNavigator with simulated Escape presses and reads the effect from the navigation
 * history and the status panel. The fixture registers three empty screens and hands the navigator
 * the same container services the test uses, so both act on one shell. The single test is one
 * continuous sequence in which each press starts from the state the previous one left, so its
 * steps cannot be reordered.
 */
#include "root/BackKeyNavigator.h"

#include <gtest/gtest.h>

#include "engine/core/InputSimulator.h"
#include "ui/ShellTest.h"

namespace velmora {
namespace {

// The class names matter: the history lists screens by them, and the expectations below spell them
// out.
class HomeScreenView : public testing::TestView {};
class RegistrationView : public testing::TestView {};
class SignInView : public testing::TestView {};

// The shell with a home screen and two account screens; Escape is pressed
// as the keyboard would press it.
class BackKeyNavigatorTest : public testing::ShellTest {
 protected:
  BackKeyNavigatorTest() {
    registry_->Add(ScreenRegistration::RegisterScreenPair<HomeScreenView, testing::PresenterOf<HomeScreenView>>("Test"));
    registry_->Add(
        ScreenRegistration::RegisterScreenPair<RegistrationView, testing::PresenterOf<RegistrationView>>("Test"));
    registry_->Add(ScreenRegistration::RegisterScreenPair<SignInView, testing::PresenterOf<SignInView>>("Test"));
    keys_ = std::make_unique<BackKeyNavigator>(container_.Resolve<INavigationService>(), registry_,
                                               container_.Resolve<IStatusPanel>(), log_);
  }
  ~BackKeyNavigatorTest() override { keys_.reset(); }

  // Key down and key up each get a frame of their own, so every call counts as one complete press.
  void PressEscape() {
    engine::InputSimulator::PressKey(engine::KeyCode::Escape);
    Frames(1);
    engine::InputSimulator::ReleaseKey(engine::KeyCode::Escape);
    Frames(1);
  }
  // Oldest screen first, the one on top last.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : History().History()) names.push_back(entry.record.registration->Name());
    return names;
  }

  std::unique_ptr<BackKeyNavigator> keys_;
};

TEST_F(BackKeyNavigatorTest, EscapeClosesANoticeThenStepsBackThenLeavesARootScreenForHome) {
  Navigation().Open<RegistrationView>();
  Navigation().Open<SignInView>();
  Status().ShowNoConnection();

  PressEscape();
  EXPECT_FALSE(Status().StatusPanel()->Object()->ActiveSelf()) << "the notice goes first";
  EXPECT_EQ(Names(), (std::vector<std::string>{"RegistrationView", "SignInView"}));

  auto question = Status().ConfirmAsync();
  PressEscape();
  ASSERT_TRUE(question.IsCompleted());
  EXPECT_FALSE(question.Result()) << "an open question is answered no";
  EXPECT_EQ(Names().size(), 2u);

  // With the notice and the question gone, the press now reaches the history and takes SignInView
  // off the top.
  PressEscape();
  EXPECT_EQ(Names(), (std::vector<std::string>{"RegistrationView"}));
  // Nothing below the registration: the home screen, with a cleared history.
  PressEscape();
  EXPECT_EQ(Names(), (std::vector<std::string>{"HomeScreenView"}));
  PressEscape();
  EXPECT_EQ(Names(), (std::vector<std::string>{"HomeScreenView"})) << "the home screen stays";
  // The names alone would look the same if the last press had opened the home screen afresh, so
  // the number of openings is checked too.
  EXPECT_EQ(PresenterAt(0).opens, 1);
}

}  // namespace
}  // namespace velmora
