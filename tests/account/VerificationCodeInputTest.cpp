/*
 * Covers the entry of a four-digit code and the wait before another one can be sent. The input
 * filters each typed text and raises the code when it becomes complete; the countdown reports a
 * text and whether the button is enabled through a callback. Time moves only as the tests advance
 * the engine clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/VerificationCodeInput.h"
#include "support/EngineTest.h"

namespace velmora::testing {
namespace {

TEST(VerificationCodeFilter, KeepsTheFirstFourDecimalDigitsOfAnyScript) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // An Arabic-Indic digit takes two bytes in UTF-8, so four of them make eight bytes. Roman
  // numerals, fractions and superscripts have a numeric value but are not decimal digits, so they
  // are dropped.
  const Case cases[] = {
      {"", ""},
      {"12ab34", "1234"},
      {" 1 2-3 ", "123"},
      {"123456", "1234"},
      // Arabic-Indic and Devanagari digits are decimal digits too; the cut
      // counts characters, not bytes.
      {"\u0661\u0662\u0663\u0664\u0665", "\u0661\u0662\u0663\u0664"},
      {"code: 9\u0967x8", "9\u09678"},
      {"Ⅻ½²", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(VerificationCodeInput::Filter(c.typed), c.kept) << c.typed;
}

TEST(VerificationCodeInputEvents, ACompleteCodeIsRaisedOnceUntilADigitIsRemoved) {
  VerificationCodeInput input;
  std::vector<std::string> raised;
  auto sub = input.CodeSubmitted().Subscribe([&](const std::string& code) { raised.push_back(code); });
  EXPECT_EQ(input.OnValueChanged("12a3"), "123");
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(input.OnValueChanged("1234x"), "1234");
  // Writing the filtered text back changes the value once more.
  input.OnValueChanged("1234");
  EXPECT_EQ(raised, std::vector<std::string>{"1234"});
  EXPECT_EQ(input.DigitAt(3), "4");
  // Falling below four digits arms the event again, so the same code is raised a second time
  // afterwards.
  input.OnValueChanged("123");
  EXPECT_EQ(input.DigitAt(3), "");
  input.OnValueChanged("1234");
  EXPECT_EQ(raised.size(), 2u);
}

class ResendCountdownTest : public EngineTest {
 protected:
  std::vector<std::pair<std::string, bool>> shown;
  std::function<void(const std::string&, bool)> Show() {
    return [this](const std::string& text, bool enabled) { shown.emplace_back(text, enabled); };
  }
};

TEST_F(ResendCountdownTest, LocksTheButtonForSixtySecondsOnTheEngineClock) {
  ResendCountdown countdown;
  countdown.Start("Again in {m}:{ss}", "Send again", Show());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), std::make_pair(std::string("Again in 1:00"), false));
  Seconds(1.0);
  EXPECT_EQ(shown.back().first, "Again in 0:59");
  // 59 of the 60 seconds are over, so the button is still locked.
  Seconds(58.0);
  EXPECT_EQ(shown.back().first, "Again in 0:01");
  EXPECT_TRUE(countdown.IsRunning());
  Seconds(1.0);
  EXPECT_EQ(shown.back(), std::make_pair(std::string("Send again"), true));
  EXPECT_FALSE(countdown.IsRunning());
}

TEST_F(ResendCountdownTest, ARestartBeginsAgainAndStopsTheOldCount) {
  ResendCountdown countdown;
  countdown.Start("{m}:{ss}", "Send", Show());
  Seconds(30.0);
  countdown.Start("{m}:{ss}", "Send", Show());
  Seconds(31.0);
  // 60 - 31 leaves 29. The first count, 61 seconds old, would have shown "Send" by now.
  EXPECT_EQ(shown.back().first, "0:29");
  EXPECT_TRUE(countdown.IsRunning());
  countdown.Stop();
  const auto count = shown.size();
  // Longer than the 29 seconds left, so neither a tick nor the final text comes after Stop().
  Seconds(40.0);
  EXPECT_EQ(shown.size(), count);
}

TEST_F(ResendCountdownTest, NewTextsShowFromTheNextSecondAndAtTheEnd) {
  ResendCountdown countdown;
  countdown.Start("Again in {m}:{ss}", "Send again", Show());
  Seconds(1.0);
  // New texts do not redraw by themselves; the old one stays until the next tick.
  countdown.SetTexts("Ещё раз через {m}:{ss}", "Отправить ещё раз");
  EXPECT_EQ(shown.back().first, "Again in 0:59");
  Seconds(1.0);
  EXPECT_EQ(shown.back().first, "Ещё раз через 0:58");
  Seconds(58.0);
  EXPECT_EQ(shown.back(), std::make_pair(std::string("Отправить ещё раз"), true));
}

}  // namespace
}  // namespace velmora::testing
