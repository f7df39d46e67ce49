/*
 * Checks that the console logger picks the console stream from the level word and writes that word
 * into the line.
 */
#include "app/logging/ConsoleLogService.h"

#include <gtest/gtest.h>

#include "support/ConsoleCapture.h"

namespace velmora {
namespace {

using engine::LogType;

// Case is ignored, but there are no synonyms: WARN and FATAL land in the plain stream, although
// FileLogService treats them as warning and error. The word is printed exactly as passed, so an
// empty one gives "[viewer] : message".
TEST(ConsoleLogServiceTest, TheLevelWordAsPassedChoosesTheConsoleStream) {
  testing::ConsoleCapture console;
  ConsoleLogService log;
  const std::pair<const char*, LogType> cases[] = {
      {"WARNING", LogType::Warning}, {"warning", LogType::Warning}, {"WARN", LogType::Log},
      {"error", LogType::Error},     {"CRITICAL", LogType::Error},  {"FATAL", LogType::Log},
      {"", LogType::Log},            {"DEBUG", LogType::Log},
  };
  for (const auto& [word, type] : cases) {
    console.Clear();
    log.Log("message", word);
    ASSERT_EQ(console.Messages().size(), 1u) << word;
    EXPECT_EQ(console.Messages()[0].type, type) << word;
    EXPECT_EQ(console.Messages()[0].text, std::string("[viewer] ") + word + ": message");
  }
  console.Clear();
  log.Warning("careful");
  EXPECT_EQ(console.Messages().at(0).text, "[viewer] WARNING: careful");
}

}  // namespace
}  // namespace velmora
