/*
 * Runs the desktop opener and file chooser code against small shell scripts and compares what
 * those scripts recorded with what was asked for. The fixture writes an opener script that leaves
 * its arguments in a file, and the tests poll that file because the script runs as a separate
 * process. The chooser test swaps in a second script that also replies, and runs engine frames
 * until the answer arrives. The remaining tests cover refused addresses, absent programs and the
 * argument lists built for two choosers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Files.h"
#include "engine/web/XdgOperatingSystem.h"
#include "support/EngineTest.h"

namespace {

using engine::XdgOperatingSystem;

// The opener is a stand-in script that writes how many arguments it got and
// each of them, one a line.
class XdgOperatingSystemTest : public velmora::testing::EngineTest {
 protected:
  XdgOperatingSystemTest() {
    script_ = DataDir() / "opener.sh";
    output_ = DataDir() / "opened.txt";
    // One argument "u" is recorded as "1\nu\n". The script writes a .tmp file and renames it, so a
    // polling reader sees either no file or the whole text. Both paths sit inside single quotes,
    // so the data folder's path must not contain one.
    engine::files::WriteAtomically(script_, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + output_.string() + ".tmp'\nmv '" +
                                                output_.string() + ".tmp' '" + output_.string() + "'\n");
    ::chmod(script_.c_str(), 0755);
  }

  // What the opener received; empty when it did not run within a second.
  std::string Received() const {
    // Polls every 5 ms for up to five seconds and returns as soon as the file can be read.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      if (auto text = engine::files::ReadAllText(output_)) return *text;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
  }

  std::filesystem::path script_;
  std::filesystem::path output_;
};

TEST_F(XdgOperatingSystemTest, WebAddressReachesTheOpenerAsOneUntouchedArgument) {
  XdgOperatingSystem os(script_.string());
  // If a shell parsed this address, ${IFS} would become a space and create a file named pwned in
  // the working folder. The leading 1 expected below also rules out splitting into several
  // arguments.
  const std::string url = "https://example.com/a%20b?x=1;touch${IFS}pwned&y=$(id)`id`|cat'\"q";
  ASSERT_TRUE(os.OpenUrl(url));
  EXPECT_EQ(Received(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(XdgOperatingSystemTest, AnythingButHttpAndHttpsIsRefusedAndLogged) {
  XdgOperatingSystem os(script_.string());
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "", "-h", "www.example.com",
                          "https://example.com/a b", "https://example.com/\n--help"}) {
    // Without this, the message logged for the previous address would satisfy the check for the
    // next one.
    Console().Clear();
    EXPECT_FALSE(os.OpenUrl(url)) << url;
    EXPECT_TRUE(Console().Contains("Refused to open")) << url;
  }
  // A wrongly started opener would write its file a little later, so absence is checked only after
  // a short wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(std::filesystem::exists(output_));
}

TEST_F(XdgOperatingSystemTest, StartFileHandsOverTheAbsolutePathOfAnExistingFile) {
  XdgOperatingSystem os(script_.string());
  EXPECT_FALSE(os.StartFile(DataDir() / "missing-installer.bin"));
  EXPECT_FALSE(os.StartFile(DataDir()));  // a folder is not a file
  auto installer = DataDir() / "velmora setup;rm -rf.bin";
  ASSERT_TRUE(engine::files::WriteAtomically(installer, "binary"));
  ASSERT_TRUE(os.StartFile(installer));
  EXPECT_EQ(Received(), "1\n" + installer.string() + "\n");
}

TEST_F(XdgOperatingSystemTest, TheFileChooserRunsWithoutAShellAndOnlyAnExistingFileIsAnAnswer) {
  // A stand-in chooser named zenity: records its arguments, prints the
  // answer file and ends with the code of the code file.
  const auto bin = DataDir() / "bin";
  std::filesystem::create_directories(bin);
  const auto chooser = bin / "zenity";
  const auto answer = DataDir() / "answer.txt";
  const auto code = DataDir() / "code.txt";
  ASSERT_TRUE(engine::files::WriteAtomically(chooser, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + output_.string() +
                                                         "'\ncat '" + answer.string() + "'\nexit $(cat '" +
                                                         code.string() + "')\n"));
  ::chmod(chooser.c_str(), 0755);
  const auto picture = DataDir() / "my picture;$(id).png";
  ASSERT_TRUE(engine::files::WriteAtomically(picture, "png"));

  // The first candidate cannot be found, so the second must be picked.
  XdgOperatingSystem os(script_.string(), {"velmora-no-such-chooser", chooser.string()});
  ASSERT_TRUE(os.HasFileChooser());
  struct Case {
    std::string printed;
    std::string exitCode;
    std::optional<std::filesystem::path> expected;
  };
  // Each case pairs the chooser's output with its exit code. The second prints a valid path but
  // exits with 1, so the code outweighs the output; the later ones exit with 0 and are rejected
  // for the path itself.
  for (const auto& [printed, exitCode, expected] : std::vector<Case>{
           {picture.string() + "\n", "0", picture},
           {picture.string() + "\n", "1", std::nullopt},  // cancelled
           {"relative.png\n", "0", std::nullopt},
           {(DataDir() / "gone.png").string() + "\n", "0", std::nullopt},
           {DataDir().string() + "\n", "0", std::nullopt}}) {  // a folder
    SCOPED_TRACE(printed + " / " + exitCode);
    ASSERT_TRUE(engine::files::WriteAtomically(answer, printed));
    ASSERT_TRUE(engine::files::WriteAtomically(code, exitCode));
    auto chosen = os.ChooseFileAsync({"Choose a picture", "Pictures", {"*.png", "*.jpg"}, DataDir()});
    // The chooser runs in real time: frames run while it does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The deadline turns a chooser that never ends into a failed assertion instead of a hung test.
    while (!chosen.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(chosen.IsCompleted());
    EXPECT_EQ(chosen.Result(), expected);
  }
  // Every run overwrites the record, so this reads the arguments of the last case. The start
  // folder gains a trailing slash.
  EXPECT_EQ(Received(), "--file-selection\n--title=Choose a picture\n--filename=" + DataDir().string() +
                            "/\n--file-filter=Pictures | *.png *.jpg\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(XdgOperatingSystemTest, WithoutAChooserNothingOpensAndTheAnswerIsNone) {
  XdgOperatingSystem os(script_.string(), {"velmora-no-such-chooser", (DataDir() / "not-there").string()});
  EXPECT_FALSE(os.HasFileChooser());
  auto chosen = os.ChooseFileAsync({"Choose", "Pictures", {"*.png"}, {}});
  // No frame has run yet, so the task must already be complete when it is returned.
  ASSERT_TRUE(chosen.IsCompleted());
  EXPECT_FALSE(chosen.Result());
}

TEST(XdgChooserArgumentsTest, KdialogIsSpokenToInItsOwnWords) {
  const engine::FileChoice choice{"Choose", "Pictures", {"*.png", "*.jpg"}, "/home/ada/Pictures"};
  // Here the patterns come before the filter's name, the reverse of the zenity form.
  EXPECT_EQ(XdgOperatingSystem::ChooserArguments("/usr/bin/kdialog", choice),
            (std::vector<std::string>{"/usr/bin/kdialog", "--title", "Choose", "--getopenfilename",
                                      "/home/ada/Pictures/", "*.png *.jpg|Pictures"}));
  // An empty filter and an empty folder drop their arguments altogether rather than passing blank
  // ones.
  EXPECT_EQ(XdgOperatingSystem::ChooserArguments("zenity", {"Choose", "", {}, {}}),
            (std::vector<std::string>{"zenity", "--file-selection", "--title=Choose"}));
}

TEST_F(XdgOperatingSystemTest, MissingOpenerIsAnErrorNotACrash) {
  XdgOperatingSystem os("velmora-no-such-opener");
  // The failed start must be known before the call returns, since its result reports it.
  EXPECT_FALSE(os.OpenUrl("https://example.com/"));
  EXPECT_TRUE(Console().Contains("Cannot start velmora-no-such-opener"));
}

}  // namespace
