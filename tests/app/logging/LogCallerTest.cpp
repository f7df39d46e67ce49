/*
 * Checks the parts a log line is built from: the caller's member name cut out of a function
 * signature, the file and line from a source location, the level word and the shortened file path.
 * MemberNameOf works on plain text, so signatures of many shapes can be tested without the
 * functions they describe.
 */
#include "app/logging/LogCaller.h"

#include <gtest/gtest.h>

#include "app/logging/FileLogService.h"
#include "app/logging/LogSeverity.h"

namespace velmora {
namespace {

// Return type, scopes, parameters and a trailing template note are all removed. A lambda is
// credited to the function around it, and a destructor loses its tilde, so it gives the same name
// as the constructor. Text that is no signature comes back unchanged.
TEST(LogCallerTest, MemberNameIsTheBareNameOfTheEnclosingFunction) {
  const std::pair<const char*, const char*> cases[] = {
      {"void velmora::Foo::RunSafeAsync(int, std::function<void (int)>)", "RunSafeAsync"},
      {"auto velmora::Foo::RunSafeAsync(int, std::function<void (int)>)::(anonymous class)::operator()() const",
       "RunSafeAsync"},
      {"std::vector<std::string> velmora::Foo::Items() const", "Items"},
      {"static void velmora::(anonymous namespace)::Box<int>::S() [T = int]", "S"},
      {"T velmora::Foo::Tmpl(T) [T = int]", "Tmpl"},
      {"void (*velmora::Foo::Fp())(int)", "Fp"},
      {"velmora::Foo::Foo()", "Foo"},
      {"velmora::Foo::~Foo()", "Foo"},
      {"bool velmora::Foo::operator==(const Foo &) const", "operator=="},
      {"int main()", "main"},
      {"not a signature", "not a signature"},
  };
  for (const auto& [signature, member] : cases) EXPECT_EQ(MemberNameOf(signature), member) << signature;
}

TEST(LogCallerTest, SourceLocationGivesTheCallersMemberFileAndLine) {
  // The location is taken inside the lambda, yet the member must be the test's own function. The
  // line check at the end counts back four lines to this one, so the lambda must stay on one line
  // and no line may be added or removed in between.
  auto lambda = [] { return LogCaller::From(std::source_location::current()); };
  auto caller = lambda();
  EXPECT_EQ(caller.member, "TestBody");
  EXPECT_EQ(FileLogService::ShortenCallerPath(caller.file), "LogCallerTest");
  EXPECT_EQ(caller.line, __LINE__ - 4);
}

// "warn" and "fatal" are accepted as synonyms, but "err" is not. Blank and unknown words become
// Info, so a mistyped level lowers an error to an ordinary message.
TEST(LogCallerTest, LevelWordsParseTrimmedAndCaseInsensitively) {
  const std::pair<const char*, LogSeverity> cases[] = {
      {"", LogSeverity::Info},         {"   ", LogSeverity::Info},      {"debug", LogSeverity::Debug},
      {" warning ", LogSeverity::Warning}, {"Warn", LogSeverity::Warning}, {"ERROR", LogSeverity::Error},
      {"critical", LogSeverity::Critical}, {"fatal", LogSeverity::Critical}, {"INFO", LogSeverity::Info},
      {"verbose", LogSeverity::Info},   {"err", LogSeverity::Info},
  };
  for (const auto& [word, severity] : cases) EXPECT_EQ(ParseLevelWord(word), severity) << '"' << word << '"';
  EXPECT_EQ(SeverityName(LogSeverity::Warning), "WARNING");
  EXPECT_EQ(SeverityName(LogSeverity::Critical), "CRITICAL");
}

// Both slash styles are cut on any platform. The extension is sought only behind the last
// separator, so the dot in "dir.v2/Name" does no harm. A path that ends in a separator has no file
// name and stays whole, and an empty one gets a placeholder.
TEST(LogCallerTest, CallerPathsShortenToTheFileNameWithoutExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\work\\src\\app\\StartupOrchestrator.cs", "StartupOrchestrator"},
      {"/work/src/app/logging/FileLogService.cpp", "FileLogService"},
      {"Plain", "Plain"},
      {"src/app/", "src/app/"},
      {"dir.v2/Name", "Name"},
      {"", "<unknown>"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(FileLogService::ShortenCallerPath(path), name) << path;
}

}  // namespace
}  // namespace velmora
