/*
 * Checks the logger that writes to the console and to a log file: which levels reach which target,
 * what is redacted, when the file is reset or trimmed, and how engine messages are appended. Its
 * switch and reset bookkeeping are static and last for the process, while the reset marker and
 * date lie in the player preferences and survive a restart. Tests of the file's content therefore
 * start with MarkResetDone, unless the first reset is what they check. Time is simulated, so
 * stamps and ages are exact.
 */
#include "app/logging/FileLogService.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace velmora {
namespace {

using engine::LogType;

// 6.9 times 86,400 seconds. Together with the tenth of a day below it makes 604,800 seconds,
// exactly seven days.
constexpr double kSixPointNineDays = 596160.0;
constexpr double kTenthOfADay = 8640.0;

// Starts each test as a fresh process would: before the logger below is built.
struct FreshLoggerState {
  FreshLoggerState() { FileLogService::ResetProcessState(); }
  ~FreshLoggerState() { FileLogService::ResetProcessState(); }
};

class FileLogServiceTest : public testing::EngineTest {
 protected:

  // The path is asked for on each call because a test can restart the engine with another data
  // folder.
  std::filesystem::path LogFile() const { return FileLogService::GetLogFilePath(); }
  // The marker text keeps a missing file apart from an empty one in failure output.
  std::string LogText() const { return engine::files::ReadAllText(LogFile()).value_or("<no file>"); }

  // As if this installation had reset its log just now.
  void MarkResetDone() {
    // Both keys are needed: without the marker the first write deletes the file, and without a
    // readable date the file is reset as well.
    engine::PlayerPrefs::SetInt(FileLogService::kResetMarkerKey, FileLogService::kResetMarkerDone);
    engine::PlayerPrefs::SetString(FileLogService::kResetDateKey,
                                   FileLogService::FormatResetDate(engine::Time::LocalNow()));
  }

  void WriteLogFile(std::string_view content) { ASSERT_TRUE(engine::files::WriteAtomically(LogFile(), content)); }

  // Simulated time passes in hour-long frames (whole seconds, so that the
  // sums stay exact).
  void PassSeconds(double seconds) { Engine().AdvanceSeconds(seconds, 3600.0); }

  static std::size_t Occurrences(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    // The search goes on one character after each hit, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }

  // Must stay declared before the logger. Members are destroyed in reverse order, so the state is
  // also reset after the logger is gone.
  FreshLoggerState freshState;
  FileLogService log;
};

// Level words are trimmed, case is ignored and unknown words count as plain messages. Critical has
// its own word in the line but shares the console's error stream.
TEST_F(FileLogServiceTest, EachLevelReachesTheConsoleAtItsSeverityWithTheCaller) {
  const std::pair<const char*, LogType> cases[] = {
      {"debug", LogType::Log},     {"INFO", LogType::Log},    {"", LogType::Log},        {"warn", LogType::Warning},
      {" Warning", LogType::Warning}, {"error", LogType::Error}, {"FATAL", LogType::Error}, {"nonsense", LogType::Log},
  };
  for (const auto& [word, type] : cases) {
    Console().Clear();
    log.Log("hello", word);
    ASSERT_EQ(Console().Messages().size(), 1u) << word;
    EXPECT_EQ(Console().Messages()[0].type, type) << word;
  }
  Console().Clear();
  // The next line computes this call's line number as its own minus one, so nothing may be put
  // between the two. The caller is shown as file name without extension, then member and line.
  log.Warning("Disk is slow");
  int line = __LINE__ - 1;
  ASSERT_EQ(Console().Messages().size(), 1u);
  EXPECT_EQ(Console().Messages()[0].text, "[WARNING] Disk is slow (FileLogServiceTest.TestBody:" + std::to_string(line) +
                                              ") " + std::string(FileLogService::kTag));
  log.Critical("Gone");
  EXPECT_EQ(Console().Messages().back().type, LogType::Error);
  EXPECT_TRUE(Console().Messages().back().text.starts_with("[CRITICAL] Gone"));
}

TEST_F(FileLogServiceTest, WithFileLoggingOffOnlyErrorsAndCriticalsReachTheFile) {
  MarkResetDone();
  log.Debug("debug line");
  log.Info("info line");
  log.Warning("warning line");
  // Not even an empty file may appear: lines below error level must not touch the disk while the
  // switch is off.
  EXPECT_FALSE(std::filesystem::exists(LogFile()));
  log.Error("error line");
  log.Critical("critical line");
  std::string text = LogText();
  EXPECT_EQ(text.find("info line"), std::string::npos);
  EXPECT_NE(text.find("[ERROR] error line"), std::string::npos);
  EXPECT_NE(text.find("[CRITICAL] critical line"), std::string::npos);
  // Every line starts with the local time stamp of the simulated clock.
  EXPECT_TRUE(text.starts_with("2026-01-01 09:00:00.000 [ERROR] error line")) << text;

  // The switch is static, so it also reaches the logger that already exists.
  FileLogService::SetFileLoggingEnabled(true);
  log.Info("info after switch");
  EXPECT_NE(LogText().find("[INFO] info after switch"), std::string::npos);
  // The logger's console line passes through the engine's log, where the hook hears it too.
  // Without a filter the file would hold the text twice.
  EXPECT_EQ(Occurrences(LogText(), "info after switch"), 1u) << "the hook must not append the logger's own line";
}

TEST_F(FileLogServiceTest, LinesAreRedactedBeforeTheyReachTheFileTheConsoleOrTheEngineHook) {
  MarkResetDone();
  FileLogService::SetFileLoggingEnabled(true);
  log.Warning("HTTP 404 from GET https://api.example/check?email=anna@mail.org: HTTP/1.1 404 | Body: {\"a\":1}");
  // This message does not pass through the logger; it reaches the file by the engine hook, which
  // has to redact it as well.
  engine::Debug::LogError("engine saw password=hunter22 for anna@mail.org");
  const std::string text = LogText();
  // The whole query after the question mark is replaced, and the answer's body goes together with
  // the separator before it. The address and the status stay readable.
  EXPECT_NE(text.find("[WARNING] HTTP 404 from GET https://api.example/check?<query>: HTTP/1.1 404 [answer withheld]"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("engine saw password=<withheld> for <e-mail>"), std::string::npos) << text;
  for (auto secret : {"anna", "hunter22", "\"a\":1"}) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  EXPECT_EQ(Console().Messages()[0].text.find("anna"), std::string::npos) << "the console line is the same line";
}

TEST_F(FileLogServiceTest, TheFirstWriteOfAnInstallationDeletesTheOldFileOnce) {
  // MarkResetDone is left out on purpose, so this file counts as left over and the next write is
  // the installation's first.
  WriteLogFile("left from an earlier installation\n");
  log.Error("first");
  EXPECT_EQ(LogText().find("earlier installation"), std::string::npos);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(FileLogService::kResetMarkerKey), FileLogService::kResetMarkerDone);
  auto stored = FileLogService::ParseResetDate(engine::PlayerPrefs::GetString(FileLogService::kResetDateKey));
  ASSERT_TRUE(stored.has_value());
  // Equality holds because the simulated clock has not moved since the write.
  EXPECT_EQ(*stored, engine::Time::LocalNow());
  EXPECT_EQ(FileLogService::FormatResetDate(*stored), "2026-01-01T09:00:00.000");

  // A later process of the same installation keeps the file.
  RestartEngine();
  // Clears what the logger remembers in memory, so that only the stored marker can tell it to keep
  // the file.
  FileLogService::ResetProcessState();
  log.Error("second");
  EXPECT_NE(LogText().find("first"), std::string::npos);
  EXPECT_NE(LogText().find("second"), std::string::npos);
}

TEST_F(FileLogServiceTest, TheFileIsResetWhenItsResetDateIsSevenDaysOldOrUnreadable) {
  MarkResetDone();
  log.Error("day zero");
  // The date was stored at the start, and the write after this step finds it 6.9 days old. A write
  // does not renew the date; otherwise the 0.1 day added below would not reach the limit.
  PassSeconds(kSixPointNineDays);
  log.Error("day six");
  EXPECT_NE(LogText().find("day zero"), std::string::npos) << "6.9 days keep the file";

  PassSeconds(kTenthOfADay);
  log.Error("day seven");
  // 596,160 + 8,640 = 604,800 seconds: the limit itself already resets the file. The reset also
  // stores the new date, from which the next seven days count.
  EXPECT_EQ(LogText().find("day zero"), std::string::npos) << "7.0 days reset it";
  EXPECT_NE(LogText().find("day seven"), std::string::npos);
  auto stored = FileLogService::ParseResetDate(engine::PlayerPrefs::GetString(FileLogService::kResetDateKey));
  ASSERT_TRUE(stored.has_value());
  // The stored text has milliseconds only, so the clock is rounded down to the same precision
  // before comparing.
  EXPECT_EQ(*stored, std::chrono::floor<std::chrono::milliseconds>(engine::Time::LocalNow()));

  // The samples are an empty text, another date format, a thirteenth month and a valid date with
  // one character too many: the whole text has to parse.
  for (const char* unreadable : {"", "31/12/2025 10:00", "2026-13-01T00:00:00.000", "2026-01-01T09:00:00.000x"}) {
    log.Error("before");
    // Spoiling the date between two writes of one process shows that the date is read again when
    // writing, not just at the start.
    engine::PlayerPrefs::SetString(FileLogService::kResetDateKey, unreadable);
    log.Error("after");
    EXPECT_NE(LogText().find("after"), std::string::npos) << unreadable;
    EXPECT_EQ(LogText().find("before"), std::string::npos) << unreadable;
  }
}

TEST_F(FileLogServiceTest, AFileOfOneMebibyteIsCutToItsLastHalfMebibyteBehindAHeader) {
  MarkResetDone();
  std::string content;
  for (int i = 0; content.size() < FileLogService::kMaxLogFileBytes; ++i) {
    content += "line " + std::to_string(i) + " of the old log, padded to be long enough\n";
  }
  // The loop may overshoot by part of a line, and this cuts the text to the largest size that is
  // still kept.
  content.resize(FileLogService::kMaxLogFileBytes);  // 1,048,575 bytes: kept as it is
  WriteLogFile(content);
  log.Error("kept");
  // The size is measured before the new line is appended, so this write may push the file beyond
  // the limit and still leave the old content whole.
  EXPECT_TRUE(LogText().starts_with(content));

  content += "x";  // 1,048,576 bytes: trimmed
  WriteLogFile(content);
  log.Error("trimmed");
  std::string tail = content.substr(content.size() - FileLogService::kTrimmedLogFileBytes);
  // The cut usually falls inside a line. The rest of that line is dropped up to its newline, so
  // the kept part begins with a whole line.
  tail.erase(0, tail.find('\n') + 1);
  std::string text = LogText();
  auto headerEnd = text.find('\n');
  ASSERT_NE(headerEnd, std::string::npos);
  EXPECT_NE(text.substr(0, headerEnd).find(FileLogService::kTag), std::string::npos);
  EXPECT_EQ(text.substr(headerEnd + 1, tail.size()), tail);
  EXPECT_NE(text.substr(headerEnd + 1 + tail.size()).find("[ERROR] trimmed"), std::string::npos);
  // The 300 bytes leave room for the header line and the new message.
  EXPECT_LT(text.size(), FileLogService::kTrimmedLogFileBytes + 300);
}

TEST_F(FileLogServiceTest, AnUnwritableDataFolderNeverFailsTheCaller) {
  // A plain file takes the place of the data folder's parent, so the folder cannot be created and
  // writing to the log file must fail.
  ASSERT_TRUE(engine::files::WriteAtomically(DataDir() / "blocker", "a file where a folder should be"));
  options_.persistentDataPath = DataDir() / "blocker" / "data";
  // The changed path takes effect with the restart; the console is then cleared so that only the
  // following lines are looked at.
  RestartEngine();
  Console().Clear();
  EXPECT_NO_THROW(log.Error("still logged"));
  EXPECT_NO_THROW(FileLogService::SetFileLoggingEnabled(true));
  EXPECT_NO_THROW(log.Info("and this"));
  EXPECT_TRUE(Console().Contains("[ERROR] still logged"));
  EXPECT_TRUE(Console().Contains("[INFO] and this"));
  // The failures are reported, marked as the logger's own.
  bool reported = false;
  for (const auto& error : Console().Errors()) {
    // The logger's ordinary lines end with the tag, whereas its reports about itself begin with
    // it, hence the test for position 0.
    reported = reported || (error.find("log file") != std::string::npos && error.find(FileLogService::kTag) == 0);
  }
  EXPECT_TRUE(reported);
  EXPECT_FALSE(std::filesystem::exists(LogFile()));
}

TEST_F(FileLogServiceTest, EngineMessagesAreAppendedOnlyWhileFileLoggingIsOn) {
  MarkResetDone();
  // The fixture's logger has already been built and has put its hook in place, so the count must
  // not grow with another instance.
  auto handlers = engine::Debug::LogMessageReceived().Count();
  FileLogService second;
  EXPECT_EQ(engine::Debug::LogMessageReceived().Count(), handlers) << "a second instance adds no second hook";
  // The hook is in place but writes nothing while the switch is off.
  engine::Debug::LogWarning("engine warning while off");
  EXPECT_FALSE(std::filesystem::exists(LogFile()));

  FileLogService::SetFileLoggingEnabled(true);
  engine::Debug::LogWarning("engine warning while on");
  engine::Debug::Log("engine plain message");
  engine::Debug::LogException(std::runtime_error("engine failure"));
  engine::Debug::Log("   ");
  std::string text = LogText();
  EXPECT_EQ(Occurrences(text, "[engine] WARNING: engine warning while on"), 1u);
  EXPECT_EQ(text.find("while off"), std::string::npos);

  auto plain = text.find("[engine] INFO: engine plain message\n");
  ASSERT_NE(plain, std::string::npos);
  auto afterPlain = text.substr(plain + std::string_view("[engine] INFO: engine plain message\n").size());
  // The next entry's time stamp follows at once, here that of the exception logged afterwards. Any
  // trace in between would push it away.
  EXPECT_TRUE(afterPlain.starts_with("2026-")) << "a plain message carries no stack trace";

  auto exception = text.find("[engine] CRITICAL: std::runtime_error: engine failure\n");
  ASSERT_NE(exception, std::string::npos) << text;
  auto trace = text.substr(exception + std::string_view("[engine] CRITICAL: std::runtime_error: engine failure\n").size());
  // Without a stamp this text still belongs to the exception's entry, so it is the trace.
  EXPECT_FALSE(trace.starts_with("2026-")) << "an exception carries its stack trace";
  EXPECT_FALSE(trace.empty());
  EXPECT_EQ(Occurrences(text, "[engine] INFO:    "), 0u) << "blank messages are skipped";

  FileLogService::SetFileLoggingEnabled(false);
  // Engine errors follow the switch without exception, unlike errors logged through the logger
  // itself, which are written even while it is off.
  engine::Debug::LogError("engine error after off");
  EXPECT_EQ(LogText().find("after off"), std::string::npos);
}

}  // namespace
}  // namespace velmora
